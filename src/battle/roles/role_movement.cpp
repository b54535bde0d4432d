/*
 * Places the role in the world and drives its walking, jumping and flying. The position getters
 * derive their points from the transform, while the size and the controller are looked up on first
 * use and then kept. SetMove is the entry for walking: it drops a running skill animation,
 * switches the animator's flag and paces the player's footsteps. SetIgnoreBlockAndWater turns the
 * answer of CanIgnoreBlockAndWater into collider state and a layer mask.
 */
#include "battle/roles/ani_id.h"
#include "battle/roles/role_control_base.h"
#include "battle/stage/map_manager.h"
#include "core/audio/audio_manager.h"
#include "core/shared_state.h"
#include "engine/base/random.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "engine/scene/clock.h"

Handle<CharacterController> RoleControlBase::controller() {
    // A lookup that finds nothing is repeated at the next call. GetHeadPos uses the result
    // unchecked, so a role that is asked for it needs this component.
    if (!_controller) _controller = sceneObject()->Get<CharacterController>();
    return _controller;
}

Vec3 RoleControlBase::GetHeadPos() { return GetPos() + kUp * controller()->height(); }

// The height grows with the world scale along z: 1.5 at scale 1, 3 at scale 2.
Vec3 RoleControlBase::GetBulletPos() const { return OnGround(GetPos()) + kUp * (1.5f * transform()->lossyScale().z); }

Vec3 RoleControlBase::GetBulletShellPos() const { return isPlayer() ? Muzzle()->parent()->position() : GetBulletPos(); }

// Until Start has set rotRoot, the role aims along the world's forward axis.
Vec3 RoleControlBase::GetForward() const { return rotRoot ? rotRoot->forward() : kForward; }

float RoleControlBase::GetSize() {
    // Zero means not yet measured, so a later change of scale goes unnoticed. A capsule of radius
    // 0.5 at x scale 2 gives 2 * 0.5 * 2 = 2; without a capsule the width counts as 1 before
    // scaling.
    if (m_RoleSize == 0) {
        const Handle<CapsuleCollider> capsule = sceneObject()->Get<CapsuleCollider>();
        m_RoleSize = (capsule ? 2 * capsule->radius() : 1) * transform()->localScale().x;
    }
    return m_RoleSize;
}

bool RoleControlBase::IsMoving() const { return animator && animator->GetBool(AniID::moving); }

void RoleControlBase::LookAt(Vec3 target) {
    if (rotRoot) rotRoot->SetForward(OnGround(target - rotRoot->position()));
}

void RoleControlBase::SetMove(bool move) {
    // This stands before the check below, so that walking ends a skill's animation even without
    // battle data.
    if (move) SetSkillAnimation(0, 1);
    if (!battleData || !animator) return;

    // A moveSpeed of 5 plays at rate 1 with a step every 0.33 seconds; 10 plays at rate 2 with one
    // every 0.165.
    const float speed = battleData->moveSpeed / 5;
    const Seconds step = 0.33f / speed;
    // IsMoving reads the flag that the next line sets, so the order matters: the rate is set at
    // the start of a walk and then holds until the next one.
    if (move && isPlayer() && !IsMoving()) animator->SetFloat(AniID::moveSpeed, speed);
    animator->SetBool(AniID::moving, move);

    if (!move || !isPlayer()) {
        // The first footstep of the next move is then due at once.
        lastPlayMoveSound = Time::Now() - step;
    } else if (Time::Now() - lastPlayMoveSound > step) {
        AudioManager::PlaySound(fmt::format("Footstep_00{}", Random::Range(1, 8)));
        lastPlayMoveSound = Time::Now();
    }
}

void RoleControlBase::SetJump(bool jump) {
    if (animator) animator->SetBool(AniID::jump, jump);
}

void RoleControlBase::SetBirth() {
    if (animator) animator->SetTrigger(AniID::birth);
}

void RoleControlBase::SetFly(bool fly, int layer) {
    SetLayer(layer);
    // The model is raised and not the role's own transform, so GetPos stays the same. The lift is
    // added to the ground position, so repeated calls do not add up and landing needs no stored
    // height.
    const Vec3 lift(0, fly ? 1.6f : 0, 0);
    if (isPlayer()) {
        if (const Handle<Transform> body = transform()->Find("body"))
            body->SetPosition(OnGround(body->position()) + lift);
    } else if (sceneObject()->Get<CapsuleCollider>()) {
        transform()->GetChild(0)->SetPosition(GetXZPos() + lift);
    }
}

void RoleControlBase::SetLayer(int layer) {
    sceneObject()->SetLayer(playerLayer = layer);
    for (const Handle<Renderer> renderer : sceneObject()->GetAllInChildren<Renderer>())
        renderer->sceneObject()->SetLayer(layer);
}

void RoleControlBase::LockingMapCheck() {
    // The map is centred on the origin: a size of 40 by 30 allows x from -20 to 20 and z from -15
    // to 15. The height is left alone.
    const Vec2 half = Vec2(Service<MapManager>().mapSizeX, Service<MapManager>().mapSizeY) / 2.0f;
    const Vec3 position = transform()->position();
    const Vec3 inside(Clamp(position.x, -half.x, half.x), position.y, Clamp(position.z, -half.y, half.y));
    if (inside != position) transform()->SetPosition(inside);
}

bool RoleControlBase::CanIgnoreBlockAndWater(BattleDataRef data, SkillRef skill) const {
    if (!skill) skill = lastSkill;
    if (!data) data = battleData;
    // Either source is enough. With neither a skill nor battle data the answer is false.
    return (skill && skill->ignoreBlock) || (data && data->ignoreBlock);
}

int RoleControlBase::SetIgnoreBlockAndWater(BattleDataRef /*data*/, SkillRef /*skill*/) {
    const bool ignores = CanIgnoreBlockAndWater(nullptr, nullptr);
    // OwnCollider fills _collider, which is why the field can be used right after the test.
    if (OwnCollider()) _collider->SetTrigger(ignores);
    const Layers& layers = Service<Layers>();
    // Walls stop the role in both cases; ignoring takes blocks and water out of the mask.
    return (ignores ? LayerMask::Of(layers.wall) : LayerMask::Of(layers.Block, layers.wall, layers.water)).bits;
}
