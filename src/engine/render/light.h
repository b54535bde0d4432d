#pragma once

#include "engine/render/camera.h"

enum class LightType { Directional, Point };
constexpr auto EnumNames(LightType) { return NumberedNames("Directional", "Point"); }

/// The lights of one view, as the shaders take them.
struct ViewLights {
    static constexpr int kMaxAdditional = 8;

    Vec3 ambient;
    /// Toward the sun, which is the brightest directional light.
    Vec3 sunDirection = kUp;
    Vec3 sunColor;
    int additional = 0;
    /// A position with w = 1, or a direction toward the light with w = 0.
    std::array<Vec4, kMaxAdditional> places;
    /// w is 1 over the square of the range.
    std::array<Vec4, kMaxAdditional> colors;
};

/// A directional light shines along its forward axis; a point light fades to nothing at `range`.
class Light final : public Component {
public:
    static void Describe(Description<Light>& d);
    /// The sun, and at most `maxAdditional` further lights that reach into the view, the nearest first.
    static ViewLights Gather(const Camera& camera, const CullingParameters& culling, int maxAdditional);

    LightType type = LightType::Directional;
    Color color;
    float intensity = 1;
    float range = 10;

private:
    void OnEnable() override;
    void OnDisable() override;

    Vec3 Radiance() const { return Vec3(color.r, color.g, color.b) * intensity; }
};
