#include "battle/global_manager.h"
#include "battle/roles/role_control_base.h"
#include "engine/base/random.h"
#include "engine/render/mesh_renderer.h"

void RoleControlBase::SetBloodPow(int value) {
    if (!Service<GlobalManager>().BloodShow) return;
    if (_maxBlood < 0) _maxBlood = Random::Range(isPlayer() ? 6 : 4, 8);
    value = Clamp(value, 0, _maxBlood);
    if (value == _bloodPow) return;
    if (_bloodPow == 0) woundOffset_ = {Random::Value(), Random::Value()};
    _bloodPow = value;

    if (!woundRenderers_) {
        woundRenderers_ = sceneObject()->GetAllInChildren<Renderer>();
        std::erase_if(*woundRenderers_,
                      [](Handle<Renderer> r) { return !r.As<MeshRenderer>() && !r.As<SkinnedMeshRenderer>(); });
    }
    PropertyBlock block;
    block.SetVector("_MaskOffset", Vec4(woundOffset_, 0, 0));
    if (value > 0) {
        block.SetInt("_BloodPow", value);
        block.SetFloat("_BloodDesnity", bloodColor != 0 ? 1 : 0);
        block.SetColor("_BloodColor", Color::FromRgb(bloodColor).WithAlpha(0));
    }
    for (const Handle<Renderer> renderer : *woundRenderers_) {
        if (renderer) renderer->SetPropertyBlock(block);
    }
}
