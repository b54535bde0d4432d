/*
 * Keeps a list of the enabled lights and chooses from it those that light a camera's view. Lights
 * enter and leave the list as they are enabled and disabled; `Gather` filters it with `Shines`,
 * ranks what is left and fills the arrays for the shaders.
 */
#include "engine/render/light.h"

#include "engine/scene/scene_object.h"

namespace {

struct EnabledLights {
    std::vector<const Light*> all;
};

bool Shines(const Light& light, const CullingParameters& culling) {
    if (light.intensity <= 0 || !culling.mask.Has(light.sceneObject()->layer())) return false;
    // The box takes a full size, so a range of 10 needs a box 20 wide. Directional lights reach
    // everywhere and skip this test.
    return light.type == LightType::Directional ||
           (light.range > 0 && culling.Sees({light.transform()->position(), Vec3(2 * light.range)}));
}

}  // namespace

void Light::Describe(Description<Light>& d) {
    d.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

ViewLights Light::Gather(const Camera& camera, const CullingParameters& culling, int maxAdditional) {
    // Directional lights rank below 0, by brightness; point lights above it, by distance.
    std::vector<std::pair<float, const Light*>> ranked;
    for (const Light* light : Service<EnabledLights>().all) {
        if (!Shines(*light, culling)) continue;
        const float distance = Distance(light->transform()->position(), camera.transform()->position());
        // `Shines` has dropped intensities of 0 and less, so directional ranks are strictly
        // negative. Suns of intensity 1 and 3 and a point light 5 away rank -1, -3 and 5.
        ranked.emplace_back(light->type == LightType::Directional ? -light->intensity : distance, light);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a.first < b.first; });

    ViewLights lights{.ambient = {camera.ambientLight.r, camera.ambientLight.g, camera.ambientLight.b}};
    for (const auto& [rank, light] : ranked) {
        const Transform& place = *light->transform();
        const bool isPoint = light->type == LightType::Point;
        // If there is any directional light, the front one is the brightest. The others take
        // additional places ahead of all point lights.
        if (!isPoint && light == ranked.front().second) {
            lights.sunDirection = -place.forward();
            lights.sunColor = light->Radiance();
        } else if (lights.additional < std::min(maxAdditional, ViewLights::kMaxAdditional)) {
            lights.places[lights.additional] = isPoint ? Vec4(place.position(), 1) : Vec4(-place.forward(), 0);
            // The index moves on only here, after both arrays are written. A range of 10 gives
            // 0.01; `Shines` has ruled out a range of 0.
            lights.colors[lights.additional++] = {light->Radiance(), isPoint ? 1 / (light->range * light->range) : 0};
        }
    }
    return lights;
}

void Light::OnEnable() { Service<EnabledLights>().all.push_back(this); }

// The list holds plain pointers that `Gather` follows, so a light must leave it before it goes
// away.
void Light::OnDisable() { std::erase(Service<EnabledLights>().all, this); }
