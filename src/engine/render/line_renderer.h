#pragma once

#include "engine/render/renderer.h"

/// A band through a row of points that turns its face to the camera. Its texture runs along it in u.
class RibbonRenderer : public Renderer {
public:
    static void Describe(Description<RibbonRenderer>& d);

    Bounds bounds() override;

    /// In world units, whatever the object's scale.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;

protected:
    /// Adds the points, in the world and from the start on.
    virtual void ListPoints(std::vector<Vec3>& points) const = 0;

private:
    BuiltinShader defaultShader() const override { return BuiltinShader::Sprite; }
    void Prepare(const Camera& camera, DrawCall& call) override;
    void RefreshPoints();

    std::vector<Vec3> points_;
    Ref<Mesh> mesh_;
};

class LineRenderer final : public RibbonRenderer {
public:
    static constexpr int kMaxPositions = 1 << 16;

    static void Describe(Description<LineRenderer>& d);

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// New points are at the origin. Throws for a count outside 0 to `kMaxPositions`.
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const { return positions[CheckedIndex(index, positions.size())]; }
    void SetPosition(int index, Vec3 position) { positions[CheckedIndex(index, positions.size())] = position; }

    std::vector<Vec3> positions;
    bool useWorldSpace = true;

private:
    void ListPoints(std::vector<Vec3>& points) const override;
};

/// The way that the object has come. It starts at the object, and begins anew each time it is enabled.
class TrailRenderer final : public RibbonRenderer {
public:
    static void Describe(Description<TrailRenderer>& d);

    void Clear() { marks_.clear(); }
    int positionCount() const { return static_cast<int>(marks_.size()); }

    /// How long a point lasts, in scaled time.
    Seconds time = 0.5f;
    float minVertexDistance = 0.1f;

private:
    struct Mark {
        Vec3 position;
        double time;
    };

    void OnDisable() override;
    void LateUpdate() override;
    void ListPoints(std::vector<Vec3>& points) const override;

    /// The oldest first.
    std::vector<Mark> marks_;
};
