/*
 * Shows damage as blood, both on the role's renderers and on the ground. ShowBlood adds the damage
 * to a running total, derives the wound level from it for SetBloodPow, and then scatters splats
 * according to the size of the hit. SpillDeathPool spreads a wider pool when the role dies, and
 * BloodManager places the splats of both.
 */
#include "battle/global_manager.h"
#include "battle/projectiles/bullet.h"
#include "battle/roles/role_control_base.h"
#include "battle/stage/blood_manager.h"
#include "engine/base/random.h"
#include "platform/platform_util.h"

namespace {

/// A level offset of at most `reach` along each axis.
Vec3 Scatter(float reach) { return {Random::Range(-reach, reach), 0, Random::Range(-reach, reach)}; }

}  // namespace

void RoleControlBase::SetBloodPow(int value) {
    if (!Service<GlobalManager>().BloodShow) return;
    // The negative start value means not yet drawn. The player gets a cap of 6 or 7, other roles
    // one from 4 to 7.
    if (_maxBlood < 0) _maxBlood = Random::Range(isPlayer() ? 6 : 4, 8);
    value = Clamp(value, 0, _maxBlood);
    if (value == _bloodPow) return;
    // A new offset is drawn just when an unwounded role is first hurt, so the pattern stays in
    // place as the wound deepens.
    if (_bloodPow == 0) woundOffset_ = {Random::Value(), Random::Value()};
    _bloodPow = value;

    // The list is built once, so renderers added to the role later show no wounds.
    if (!woundRenderers_) {
        woundRenderers_ = sceneObject()->GetAllInChildren<Renderer>();
        std::erase_if(*woundRenderers_,
                      [](Handle<Renderer> r) { return !r.As<MeshRenderer>() && !r.As<SkinnedMeshRenderer>(); });
    }
    PropertyBlock block;
    block.SetVector("_MaskOffset", Vec4(woundOffset_, 0, 0));
    // At level 0 the block carries the offset alone, without level, density or colour.
    if (value > 0) {
        block.SetInt("_BloodPow", value);
        block.SetFloat("_BloodDesnity", bloodColor != 0 ? 1 : 0);
        block.SetColor("_BloodColor", Color::FromRgb(bloodColor).WithAlpha(0));
    }
    for (const Handle<Renderer> renderer : *woundRenderers_) {
        // A renderer may have been destroyed since the list was built.
        if (renderer) renderer->SetPropertyBlock(block);
    }
}

void RoleControlBase::ShowBlood(int damage, Ref<Bullet> bullet) {
    if (Util::GetPlatform() == "ios" || bloodColor == 0) return;
    const int maxHp = GetBattleData()->maxHp;
    // The sum is formed in double, where adding two ints cannot overflow.
    allInjured = ToInt(double(allInjured) + damage);
    // The level follows the total damage, not the hit points left. With 200 at most and 60 in
    // total, an enemy gets 60 * 10 / 200 = 3.
    SetBloodPow(maxHp == 0 ? 0 : ToInt(double(allInjured) * (isPlayer() ? 2 : 10) / maxHp));

    // A projectile that has been collected is no longer where it hit.
    const Vec3 hit = OnGround(bullet && !bullet->collected() ? bullet->transform->position() : GetPos());
    const float roleSize = GetSize();
    // A hit of 20 out of 100 on a role of size 1 gives 0.2 * 25 = 5.
    float amount = static_cast<float>(damage) / static_cast<float>(maxHp) * 25 * roleSize;
    if (amount > 30) amount = 20;
    // The negated test also catches NaN, which 0 damage on 0 maximum hit points produces; such a
    // hit leaves one small splat.
    if (!(amount > 1)) {
        const Vec3 spot = hit + Scatter(0.3f);
        return BloodManager::ShowBlood(spot, Random::Range(0.1f, 0.5f), true, false, bloodColor);
    }
    // Larger splats use up more: an amount of 5 with three middling ones goes 3, 1, -1 and stops.
    // It starts at 30 or less and falls by at least 1, so there are 31 splats at most.
    while (amount >= 0) {
        const float size = Random::Range(0.1f, roleSize * 0.65f);
        BloodManager::ShowBlood(hit + Scatter(0.5f) * roleSize, size, true, false, bloodColor);
        amount -= size > 0.7f ? 3 : size > 0.35f ? 2 : 1;
    }
}

void RoleControlBase::SpillDeathPool() {
    // More would only go round the ring of splats.
    constexpr int kMostPairs = 1500;
    if (!Service<GlobalManager>().BloodShow) return;
    const float roleSize = GetSize();
    const auto spill = [&](Vec3 spot, float largest) {
        const float size = Random::Range(0.1f, largest);
        BloodManager::ShowBlood(spot, size, true, bool(BloodManager::GetBlock(spot, false)), bloodColor);
    };
    // Size 1 gives 15 pairs, the near splat within 1.5 of the role along each axis and the far,
    // smaller one within 2.5. The cap takes hold above size 100.
    for (int pairs = std::min(CeilToInt(roleSize * 15), kMostPairs); pairs > 0; --pairs) {
        const Vec3 near = GetPos() + Scatter(0.5f) * roleSize * 3.0f;
        const Vec3 far = GetPos() + Scatter(0.5f) * roleSize * 5.0f;
        spill(near, roleSize);
        spill(far, roleSize * 0.5f);
    }
}
