/*
 * The groundwork that role actions stand on: contact distance, movement, turning, effects,
 * freezing and timing. `OnAwake` has to run first, since it finds the role that the other methods
 * use. Moves and turns are worked out by `BehaviorTreeHelper`, which leaves the role as it is
 * while it may not move, and new positions are then written through `PlaceAt`. `OnEnd` tells the
 * role that it has stopped moving.
 */
#include "ai/tasks/base_tasks.h"

#include "battle/roles/player_control.h"
#include "core/pools/object_pool_manager.h"
#include "core/shared_state.h"

PlayerControl& ThePlayer() {
    PlayerControl* player = Service<Data>().playerControl.Get();
    if (!player) throw Error("there is no player");
    return *player;
}

Vec3 PlayerGroundPos() { return ThePlayer().GetXZPos(); }

void RoleAction::Describe(Description<RoleAction>& d) {
    d.Base<RoleTask>()
        .Field("playertarget", &RoleAction::playertarget)
        .Field("lockTarget", &RoleAction::lockTarget)
        .Field("disRadius", &RoleAction::disRadius)
        .Field("isFrozenedLock", &RoleAction::isFrozenedLock);
}

void RoleAction::OnEnd() {
    // Tested directly, because `RoleSelf` would throw for an object without a role.
    if (roleSelf) roleSelf->SetMove(false);
}

bool RoleAction::CheckFrozenToDown() {
    constexpr float kSinkSpeed = 15;
    if (RoleSelf()->canMove()) return false;
    roleSelf->SetMove(false);
    if (position().y > 0) {
        isFrozenedLock = isFrozeoned = true;
        // At 15 units a second, a role frozen at height 3 is down after 0.2 seconds. `MoveTowards`
        // does not overshoot, so it cannot sink below the ground.
        PlaceAt(MoveTowards(position(), OnGround(position()), kSinkSpeed * Time::Delta()));
        return true;
    }
    // Runs once after a descent: the flag is cleared as it is read. `isFrozenedLock` stays set for
    // the task to see.
    if (std::exchange(isFrozeoned, false)) initPosY();
    return false;
}

void RoleAction::initPosY() {
    // Also lifts an object from below the ground, as a negative height is subtracted just the
    // same.
    initVect = kUp * position().y;
    if (initVect.y != 0) PlaceAt(position() - initVect);
}

void RoleAction::CleanEffect(EffectList& list) {
    if (list.size() >= 2) DestroyEffects(list);
}

void RoleAction::DestroyEffects(EffectList& list) {
    // The list is emptied before the first effect is destroyed, so no handle to a destroyed effect
    // is left in it.
    for (const Handle<SceneObject> effect : std::exchange(list, {})) {
        if (effect) effect->Destroy();
    }
}

void RoleAction::SpawnEffects(const EffectTemplates& effectArr, EffectList& efflist, Handle<Transform> parent,
                              bool turned) {
    if (!RoleSelf()->canMove()) return;
    for (const Handle<Transform> original : effectArr) {
        if (!original) continue;
        const Handle<SceneObject> effect = ObjectPoolManager::GetObject(original->sceneObject(), true);
        effect->transform()->SetPosition(position());
        if (parent) effect->transform()->SetParent(parent);
        if (turned) effect->transform()->SetRotation(transform->rotation());
        efflist.push_back(effect);
    }
}

Handle<CapsuleCollider> RoleAction::OwnCapsule() const {
    const Handle<CapsuleCollider> capsule = sceneObject->Get<CapsuleCollider>();
    if (!capsule) throw Error("the object has no CapsuleCollider");
    return capsule;
}

// The sum of both radii: 0.5 for the player and 0.7 for the role give 1.2.
void RoleAction::MeasureContactDistance() { disRadius = ThePlayer().colliderRadius + OwnCapsule()->radius(); }

int RoleAction::HeadingDifference(Quat goal) const {
    const int difference = std::abs(ToInt(transform->eulerAngles().y) - ToInt(EulerAngles(goal).y));
    // Headings of 350 and 10 differ by 340, which becomes 20 the short way.
    return difference > 180 ? 360 - difference : difference;
}

void RoleAction::PlaceAt(Vec3 place) {
    // One NaN or infinity in the transform would spoil every later distance and move worked out
    // from it.
    if (!IsFinite(place)) throw Error("its values lead to a place that is not finite");
    transform->SetPosition(place);
}

void RoleAction::MoveToward(Vec3 target, float speed) {
    PlaceAt(BehaviorTreeHelper::MoveToward(RoleSelf(), position(), target, speed));
}

void RoleAction::MoveLerp(Vec3 target, float speed) {
    PlaceAt(BehaviorTreeHelper::MoveLerp(RoleSelf(), position(), target, speed));
}

// The offset is applied whole, so a caller that moves by speed must multiply by the frame time
// first.
void RoleAction::MoveBy(Vec3 offset) { PlaceAt(BehaviorTreeHelper::AddVector3(RoleSelf(), position(), offset)); }

void RoleAction::RotateToward(Quat goal, float speed) {
    transform->SetRotation(BehaviorTreeHelper::RotateToward(RoleSelf(), transform->rotation(), goal, speed));
}

void RoleAction::RotateLerp(Quat goal, float speed) {
    transform->SetRotation(BehaviorTreeHelper::RotateLerp(RoleSelf(), transform->rotation(), goal, speed));
}

bool RoleAction::TimeIsUp(Seconds& time, Seconds limit) {
    time += Time::Delta();
    // With a limit of 1 and frames of 0.4, the third call reaches 1.2 and answers true. The excess
    // of 0.2 is dropped, and a time equal to the limit is not enough.
    if (time <= limit) return false;
    time = 0;
    return true;
}

void BTBaseAction::OnAwake() {
    RoleAction::OnAwake();
    // Throws without a player or a capsule collider, so such an action cannot awake before the
    // player exists.
    MeasureContactDistance();
}

void BTBaseAction::OnEnd() {
    RoleAction::OnEnd();
    isInAir = false;
}

void BTBaseDisplacement::Describe(Description<BTBaseDisplacement>& d) {
    d.Base<RoleAction>().Field("isUseColliderRadiusDis", &BTBaseDisplacement::isUseColliderRadiusDis);
}

void BTBaseDisplacement::OnAwake() {
    RoleAction::OnAwake();
    if (!characterCol) characterCol = sceneObject->Get<CharacterController>();
    if (isUseColliderRadiusDis) MeasureContactDistance();
}

void BTBaseDisplacement::HideEffect(const EffectList& list) {
    // Walks a copy, so the loop holds even if hiding an effect alters the list. The effects stay
    // listed and can still be destroyed later.
    for (const Handle<SceneObject> effect : EffectList(list)) {
        if (effect) effect->SetActive(false);
    }
}
