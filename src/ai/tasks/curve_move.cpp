/*
 * Moves a role by a curve, either sliding it along an axis or throwing it in a jump. A jump is
 * launched in the first update in which the role may move: one tween turns the curve into a
 * height, a second carries the role along the straight way and adds that height. A role that is
 * held in flight is brought down by a third tween. `OnMoveOver` ends a jump with a landing,
 * `dealWithEnd` without one, and both kill the tweens. The flags, reset in `OnStart`, tell `Jump`
 * which stage it is in.
 */
#include "ai/tasks/curve_move.h"

#include "ai/tasks/task_kinds.h"
#include "core/shared_state.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"

void BTMoveCurve::OnAwake() {
    LimitedJump::OnAwake();
    // `LockInPos` is flat, so its y is the world's z; the height stays as it is.
    if (isLockInPos) PlaceAt({(*LockInPos).x, position().y, (*LockInPos).y});
}

void BTMoveCurve::OnStart() {
    // `Launch` reads the first key, which an empty curve lacks.
    if (curveMove.keys().empty()) throw Error("curveMove has no keys");
    // A jump from the last run may still be in flight, and its tweens would go on moving the role
    // during this one.
    CloseAllTween();
    _MoveOver = downOrUpJudget = isDowning = isFrozen = false;
    CleanEffect(effectList);
    targetPos = ChooseLandingPoint();
    timeCount = 0;
    if (type != CuveMoveType::UpOrDown) return;
    // Off for the jump alone; `OnEnd` turns it on again under the same condition, and the two have
    // to agree.
    OwnCapsule()->SetEnabled(false);
    TakeOff();
}

TaskStatus BTMoveCurve::OnUpdate() {
    if (type != CuveMoveType::UpOrDown) {
        Slide();
    } else if (Jump()) {
        return Success;
    } else if (!RoleSelf()->canMove()) {
        // Leaves before the time check, so a held jump does not end through `overTime`.
        return Running;
    }
    return TimeIsUp(timeCount, static_cast<Seconds>(overTime)) || _MoveOver ? Success : Running;
}

void BTMoveCurve::OnEnd() {
    if (type == CuveMoveType::UpOrDown) OwnCapsule()->SetEnabled(true);
}

void BTMoveCurve::Slide() {
    const bool alongZ = type == CuveMoveType::ForwardOrBack;
    // Read at the game's time, not at the time since the start, so where a slide begins on the
    // curve depends on when it is entered.
    const float value = curveMove.Evaluate(static_cast<float>(Time::Now()));
    if (!isLockInPos) return MoveBy((alongZ ? kForward : -kRight) * value);
    Vec3 place = position();
    (alongZ ? place.z : place.x) = value;
    // Gives back the present position while the role may not move, so a held role stays put.
    PlaceAt(BehaviorTreeHelper::SetVector3(RoleSelf(), position(), place));
}

// The flight tween is looked at only after `downOrUpJudget` is set, which `Launch` does just
// before making it. A held role that has not taken off ends its jump at once; one in the air ends
// it when its fall is done.
bool BTMoveCurve::Jump() {
    // A switch-off ends the tweens; the role then comes down where it is.
    const bool flightEnded = downOrUpJudget && !downOrUpTween2->IsActive();
    if (flightEnded || DistanceTo(targetPos) < LandingRadius()) {
        OnMoveOver();
        return true;
    }
    if (RoleSelf()->canMove()) {
        if (!downOrUpJudget && !_MoveOver) Launch();
        return isFrozen && SinkAfterThaw();
    }
    if (!downOrUpJudget) isInSky = true;
    // `isDowning` lets the fall begin once, though this is reached in each held update.
    if (downOrUpJudget && !isDowning && position().y > 0) BeginFrozenFall();
    roleSelf->SetJump(false);
    if (downOrUpJudget && isFrozen) return false;
    dealWithEnd();
    return true;
}

// Both tweens run evenly over the curve's own length, which keeps height and way in step. Keys
// from 0.5 to 2 give a flight of 1.5 seconds.
void BTMoveCurve::Launch() {
    const Seconds first = curveMove.keys().front().time;
    const Seconds length = curveMove.endTime() - first;
    downOrUpJudget = isInSky = true;
    takeOffPos = position();
    downOrUpTween1 =
        EndWhenOff(sceneObject, TweenUtil::DoMoveFloat(1, LoopType::Restart, first, curveMove.endTime(), length, 0,
                                                       Ease::Linear, WhileMayMove(&BTMoveCurve::TakeHeight), {}, {}));
    const auto arrive = [this] {
        OnMoveOver();
        // `OnMoveOver` has cleared `downOrUpJudget`; without this flag the next update would
        // launch a second jump.
        _MoveOver = true;
    };
    downOrUpTween2 = Glide(targetPos, length, Ease::Linear, WhileMayMove(&BTMoveCurve::FlyOver), {this, arrive});
}

void BTMoveCurve::BeginFrozenFall() {
    isDowning = isFrozen = true;
    // Places the role directly, not through `WhileMayMove`, because it may not move during this
    // fall.
    downOrUpTween3 =
        Glide(GetXZPos(), 1, Ease::InCirc, {this, &BTMoveCurve::PlaceAt}, {this, [this] { isFrozen = false; }});
}

bool BTMoveCurve::SinkAfterThaw() {
    if (position().y > 0) PlaceAt(Lerp(position(), GetXZPos(), Time::Delta()));
    // The step above covers a share of the rest and so does not quite arrive; below 0.1 counts as
    // down.
    if (position().y >= 0.1f) return false;
    dealWithEnd();
    roleSelf->SetJump(false);
    return true;
}

void BTMoveCurve::OnMoveOver() {
    // Has to come before `downOrUpJudget` is cleared, since the way back is searched only while
    // that is set.
    if (MeetsObstacle(position())) {
        Log::Info("中途打断，强制停止在某一个点");
        OnActionReverse();
    }
    isInSky = downOrUpJudget = false;
    RoleSelf()->SetMove(false);
    CloseAllTween();
    LandOnTarget();
}

/// Backs along the flight to the first free place, if there is one.
void BTMoveCurve::OnActionReverse() {
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps && downOrUpJudget; ++step) {
        // Each step goes a twentieth further back, the first 5 percent and the last to the
        // take-off point itself. The role does not move until a place is found, so the shares are
        // all measured from the same spot. If none is free, it stays where it is.
        const Vec3 place = OnGround(Lerp(position(), takeOffPos, static_cast<float>(step) / kSteps));
        if (!MeetsObstacle(place)) return PlaceAt(targetPos = place);
    }
}

bool BTMoveCurve::MeetsObstacle(Vec3 place) const {
    const Layers& layers = Service<Layers>();
    std::vector<Handle<Collider>> met;
    Physics::OverlapSphere(place, 1.5f * OwnCapsule()->radius(),
                           LayerMask::Of(layers.Block, layers.wall, layers.otherWalk, layers.otherFly, layers.water),
                           met);
    // The role's own colliders do not count, or it could be its own obstacle.
    return std::ranges::any_of(met, [&](Handle<Collider> other) { return !other->transform()->IsChildOf(transform); });
}

void BTMoveCurve::dealWithEnd() {
    if (!isInSky) initPosY();
    downOrUpJudget = isDowning = isFrozen = false;
    RoleSelf()->SetMove(false);
    CloseAllTween();
}

void BTMoveCurve::CloseAllTween() {
    for (const Ref<Tween>& tween : {downOrUpTween1, downOrUpTween2, downOrUpTween3}) {
        // A tween is empty until its stage has been reached for the first time.
        if (tween) tween->Kill();
    }
}

bool BTMoveCurve::RayTest(Vec3 from, Vec3 to) {
    const Layers& layers = Service<Layers>();
    const float length = Distance(from, to);
    // Two equal points give no direction to cast in, and nothing lies between them.
    return length > 0 &&
           Physics::Raycast(from, to - from, length, LayerMask::Of(layers.wall, layers.Block)).has_value();
}

void RegisterCurveMove() { RegisterKinds<BTMoveCurve>(); }
