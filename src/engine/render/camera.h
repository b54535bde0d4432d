#pragma once

#include "engine/base/description.h"
#include "engine/scene/component.h"
#include "engine/scene/layer_names.h"

enum class ClearMode { Skybox, SolidColor, Depth, Nothing };
constexpr auto EnumNames(ClearMode) { return NumberedNames("Skybox", "SolidColor", "Depth", "Nothing"); }

/// What a camera can see.
struct CullingParameters {
    bool Sees(const Bounds& worldBounds) const;

    LayerMask mask;
    /// The sides of the view, facing inward.
    std::array<Vec4, 6> planes;
};

/// Looks along its forward axis and fills the screen. A screen point is in pixels from the bottom
/// left, a viewport point in fractions of the screen; the z of both is the distance along that axis.
class Camera final : public Component {
public:
    static void Describe(Description<Camera>& d);

    /// The oldest enabled camera whose object is tagged "MainCamera", or none.
    static Handle<Camera> Main();
    /// The enabled cameras in the order of drawing: by rising `depth`.
    static std::vector<Handle<Camera>> All();

    float aspect() const;
    /// From the world into the camera's space. The transform's scale plays no part.
    Mat4 View() const;
    Mat4 Projection() const;
    /// None when the settings enclose no space.
    std::optional<CullingParameters> Culling() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Half the height of the view, in world units, at that distance.
    float HalfHeightAt(float distance) const;

    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    /// From the bottom edge to the top one.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    ClearMode clearMode = ClearMode::SolidColor;
    Color backgroundColor = kBlack;
    /// The skybox runs from `backgroundColor` at the horizon to this overhead.
    Color skyColor = Color::FromRgb(0x3C6EB4);
    /// What lit surfaces get without any light.
    Color ambientLight{0.45f, 0.47f, 0.52f};
    LayerMask cullingMask = LayerMask::All();

private:
    void OnEnable() override;
    void OnDisable() override;
};
