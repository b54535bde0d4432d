#pragma once

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"

/// Beside an image: gives it a copy of its material that knows where in the atlas its sprite lies.
class UIImageAltasEffect final : public Component {
private:
    void OnEnable() override;
};

/// Beside an image: hands an animated `intensity` on to its material, and so to all who share that.
class WidgetImageExposureMatAnimaFields final : public Component {
public:
    static void Describe(Description<WidgetImageExposureMatAnimaFields>& d);

    float intensity = 0;

private:
    void Start() override;
    void Update() override;

    const PropertyId _Intensity = "_Intensity";
    Ref<Material> mat;
};
