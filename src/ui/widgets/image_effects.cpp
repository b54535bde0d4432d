/*
 * Writes shader properties to the material of the image beside the component: the atlas data once
 * per enabling, on a fresh copy, and the intensity in each update.
 */
#include "ui/widgets/image_effects.h"

#include "engine/widgets/image.h"

void UIImageAltasEffect::OnEnable() {
    const Handle<Image> image = sceneObject()->Get<Image>();
    if (!image) return;
    const Ref<Material> material = MakeRef<Material>(*image->material());
    material->SetFloat("_UseInAltas", 1);
    // Without a sprite the rectangle covers the whole texture, from 0 to 1 both ways.
    material->SetVector("_UVRect", image->sprite() ? image->sprite()->outerUv() : Vec4(0, 0, 1, 1));
    image->SetMaterial(material);
}

void WidgetImageExposureMatAnimaFields::Describe(Description<WidgetImageExposureMatAnimaFields>& d) {
    d.Field("intensity", &WidgetImageExposureMatAnimaFields::intensity);
}

void WidgetImageExposureMatAnimaFields::Start() { mat = sceneObject()->Get<Image>()->material(); }

void WidgetImageExposureMatAnimaFields::Update() {
    if (mat) mat->SetFloat(_Intensity, intensity);
}
