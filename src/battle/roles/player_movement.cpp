/*
 * Turns a drag of the stick into the hero's walk and facing, and holds the camera over the stage.
 * Move handles one step of a drag and leaves the walking to Walk; EndMove clears what the drag
 * built up. Both ask the roster to lock an enemy again, since the hero's place has changed. A zero
 * lastPos1 is the shared sign that the next walking step starts its smoothing afresh.
 * FollowWithCamera places the camera first and shakes it second, so a shake is an offset from the
 * followed depth.
 */
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "battle/stage/map_manager.h"
#include "engine/base/random.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"
#include "resources/manager.h"

namespace {

/// The reference screen's height over its width.
constexpr float standard_wh_ratio = 1.7786666f;
constexpr Vec3 showArrLocalPos(0, 0, 0);
// The arrow is hidden by parking it far away; it stays active and loaded for the next drag.
constexpr Vec3 showArrHidePos(9999, 9999, 9999);
constexpr int _setShakeCount = 20;
constexpr float _shakePower = 0.04f;

void TurnToward(Transform& part, float yaw, float factor) {
    part.SetLocalRotation(Lerp(part.localRotation(), Euler(0, yaw, 0), factor));
}

}  // namespace

// A refused step still zeroes lastPos1, so that walking, once allowed again, isn't averaged with
// places from before the lock.
void PlayerControl::Move(Vec2 dir, float angle, float arrDis) {
    if (!enableMove || isDie()) {
        lastPos1 = kZero;
        return;
    }
    startMoveTime += Time::Delta();
    if (coStand.IsRunning()) ResetStandSkills();
    ++atkIndex;
    BulletLineShow(false);

    const Handle<SceneObject> stage = Service<MapManager>().stageObj;
    moveDir.x = dir.x;
    // The stick's vertical part is stretched by the stage's y scale, or left as it is without a
    // stage.
    moveDir.z = dir.y * (stage ? stage->transform()->localScale().y : 1);
    // Eases the gun back to zero yaw relative to its parent, undoing the turn left by aiming.
    if (const Handle<Transform> gun = Gun()) TurnToward(*gun, 0, battleData->rotSpeed * 0.4f);

    if (battleData->canMove) {
        Walk(angle, arrDis);
    } else {
        lastPos1 = kZero;
    }
    if (const Handle<MonsterManager> roster = MonsterManager::instance()) roster->LockEnemy();
}

void PlayerControl::Walk(float angle, float arrDis) {
    // Averages the last two frame times to even out the turn: 0.016 s and 0.020 s at a rotSpeed of
    // 1 give a factor of 0.18.
    const float turn = (std::exchange(preDeltaTime, Time::Delta()) + Time::Delta()) * 0.5f * 10 * battleData->rotSpeed;
    TurnToward(*body, -angle, turn);
    if (const Handle<Transform> arrow = ShowArrTf()) {
        arrow->SetLocalPosition(showArrLocalPos);
        TurnToward(*arrow, -90 - angle, turn);
        arrow->GetChild(0)->SetLocalPosition({arrDis * 0.01f, 0.15f, 0});
    }

    // The mean of the last three places smooths the walk.
    if (lastPos1 == kZero) lastPos1 = lastPos2 = GetPos();
    // The controller takes the full step, then the mean replaces its result. From x = 0 with steps
    // of 0.3, the first reaches 0.3 and is set to 0.1; the second reaches 0.4 and is set to (0.4 +
    // 0.3 + 0) / 3, about 0.23. The history keeps the reached places, not the means.
    controller()->SimpleMove(1.5f * moveDir * battleData->moveSpeed);
    const Vec3 reached = GetPos();
    transform()->SetPosition((reached + lastPos1 + lastPos2) / 3.0f);
    lastPos2 = std::exchange(lastPos1, reached);

    const Handle<MonsterManager> roster = MonsterManager::instance();
    // With an enemy locked, the first 0.1 s of a drag doesn't count as moving, so a brief touch
    // doesn't interrupt the fight.
    if (startMoveTime + kTimeTolerance >= 0.1 || !roster || !roster->lockEnemy) SetMove(true);
}

void PlayerControl::EndMove() {
    lastPos1 = moveDir = kZero;
    startMoveTime = 0;
    SetMove(false);
    if (_roleShowArr) _roleShowArr->SetLocalPosition(showArrHidePos);
    if (const Handle<MonsterManager> roster = MonsterManager::instance()) roster->LockEnemy();
    // Makes the hero wait minFireRate milliseconds after stopping before the next shot.
    if (battleData) attackTime = battleData->minFireRate;
    TriggerStandSkills();
}

void PlayerControl::SetMove(bool move) {
    RoleControlBase::SetMove(move);
    SetReloadGunEvent(true);
}

Vec3 PlayerControl::GetForward() const {
    const Handle<Transform> gun = Gun();
    return Normalized(OnGround(gun ? gun->right() : body->forward()));
}

Handle<Transform> PlayerControl::ShowArrTf() {
    // A failed load leaves the handle null, so the next call tries again.
    if (!_roleShowArr) {
        const Handle<SceneObject> arrow = Res::Manager::LoadTemplate("role/roleShowArr", sceneObject());
        _roleShowArr = arrow ? arrow->transform() : nullptr;
    }
    return _roleShowArr;
}

void PlayerControl::InitCameraMax() {
    const Vec3 birth = MapManager::GetBirthPos();
    // A birth depth of -8 gives a limit of 7 and puts the hero at -7.
    cameraMax = std::max(0.0f, std::abs(birth.z) - 1);
    transform()->SetPosition({birth.x, GetPos().y, Clamp(birth.z, -cameraMax, cameraMax)});
}

void PlayerControl::FollowWithCamera() {
    if (GetPos().y > 0) transform()->SetPosition(GetXZPos());
    if (!cameraRoot) return;

    float depth = Clamp(GetPos().z, -cameraMax, cameraMax);
    if (const Bounds& stage = Service<MapManager>().stageBB; stage.size != kZero) {
        const float shape = static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width());
        // A taller screen sees more depth: a shape of 2 gives 12.44 * 2 / 1.7787, about 14.
        const float seen = cam_view_half_size * shape / standard_wh_ratio;
        // The lower bound is applied last, so it wins on a stage shorter than the view.
        depth = std::max(std::min(GetPos().z, stage.max().z - seen), stage.min().z + seen);
    }
    if (cameraFollow) cameraRoot->SetPosition({0, 0, depth});
    if (isMoving) {
        _shakeCount = 0;
    } else {
        DoCameraShake();
    }
}

void PlayerControl::StartShakeCamera() {
    if (openShake) _shakeCount = _setShakeCount;
}

// Takes one of the remaining steps per call. The caller must have checked cameraRoot.
void PlayerControl::DoCameraShake() {
    if (!openShake || _shakeCount <= 0) return;
    --_shakeCount;
    cameraRoot->SetPosition(cameraRoot->position() + Random::Range(-_shakePower, _shakePower));
}
