#pragma once

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

class MeshRenderer final : public Renderer {
public:
    static void Describe(Description<MeshRenderer>& d);

    Bounds bounds() override;

    /// Shared with the template and its other copies.
    Ref<Mesh> mesh;
    /// Unlike a material of their own, a colour of their own lets copies be drawn together.
    Color color;

private:
    void Prepare(const Camera& camera, DrawCall& call) override;
};

/// A mesh that follows its bones, whatever its own transform does.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void Describe(Description<SkinnedMeshRenderer>& d);

    /// Generous: it holds the whole mesh as each bone would carry it.
    Bounds bounds() override;
    /// The mesh as it is posed now, in the world.
    void Bake(MeshData& posed);

    Ref<Mesh> mesh;
    /// In the order of the mesh's bind poses. What a missing one moves stays with the object.
    std::vector<Handle<Transform>> bones;
    Color color;

private:
    void Prepare(const Camera& camera, DrawCall& call) override;
    void UpdatePose();

    /// From the mesh into the world: for each bone, and last for none.
    std::vector<Mat4> pose_;
    Ref<Mesh> posed_;
};

enum class SpriteDrawMode { Simple, Sliced };
constexpr auto EnumNames(SpriteDrawMode) { return NumberedNames("Simple", "Sliced"); }

/// A sprite in the object's x-y plane.
class SpriteRenderer final : public Renderer {
public:
    static void Describe(Description<SpriteRenderer>& d);

    Bounds bounds() override;

    Ref<Sprite> sprite;
    Color color;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// Of a sliced sprite, in world units.
    Vec2 size{1, 1};

private:
    BuiltinShader defaultShader() const override { return BuiltinShader::Sprite; }
    void Prepare(const Camera& camera, DrawCall& call) override;
    Bounds LocalBounds() const;
    void BuildMesh();

    Ref<Mesh> mesh_;
};
