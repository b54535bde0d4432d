/*
 * Moves an enemy through the air in four ways. `OnStart` fixes the course, and `OnUpdate` then
 * advances it or finds that it is over. Three of the tasks steer the body frame by frame: a freeze
 * takes precedence over their steering, and a landing goes through `Land` or `LandOnTarget`, which
 * raise the jump's end. The fourth hands its motion to a tween and only waits for it. Task objects
 * are used for many runs, so progress kept in fields has to be set anew at the start.
 */
#include "ai/debug_cubes.h"
#include "ai/tasks/jump_task.h"
#include "ai/tasks/targeted_move.h"
#include "ai/tasks/task_kinds.h"
#include "engine/base/random.h"
#include "engine/tween/tweens.h"

namespace {

/// Flies toward an aim that rises and sinks above the landing point as the jump goes on.
class BTJumpMove final : public JumpTask<BTBaseDisplacement> {
public:
    static void Describe(Description<BTJumpMove>& d) {
        d.Base<JumpTask>()
            .Field("checkPamater", &BTJumpMove::checkPamater)
            .Field("moveSpeed", &BTJumpMove::moveSpeed)
            .Field("jumpHeight", &BTJumpMove::jumpHeight)
            .Field("jumpWidth", &BTJumpMove::jumpWidth)
            .Field("isJumpWidthRight", &BTJumpMove::isJumpWidthRight)
            .Field("offSet", &BTJumpMove::offSet)
            .Field("cutJumpingAbility", &BTJumpMove::cutJumpingAbility)
            .Field("useTargetPos", &BTJumpMove::useTargetPos)
            .Field("sharedTargetPos", &BTJumpMove::sharedTargetPos)
            .Field("isLookAtTarget", &BTJumpMove::isLookAtTarget)
            .Field("rotateSpeed", &BTJumpMove::rotateSpeed);
    }

    SharedAny checkPamater;
    float moveSpeed = 1;
    float jumpHeight = 5;
    /// The greatest speed of the drift along x.
    float jumpWidth = 0;
    bool isJumpWidthRight = true;
    /// The spread around `sharedTargetPos`.
    float offSet = 1;
    /// Divides the landing point's world coordinates.
    int cutJumpingAbility = 1;
    bool useTargetPos = false;
    Shared<SharedVector3> sharedTargetPos;
    bool isLookAtTarget = true;
    float rotateSpeed = 1000;

private:
    void OnStart() override {
        // The landing point is divided by this as a float, so 0 would send the jump to infinity
        // instead of failing here.
        if (cutJumpingAbility == 0) throw Error("cutJumpingAbility is 0");
        CleanEffect(effectList);
        initPosY();
        myOrigionPos = position();
        // The scaling is about the world's origin, not about the jumper: a player at x = 10 gives
        // 8.5, and with `cutJumpingAbility` 2 it gives 4.25. The spread is added before the
        // division, so it shrinks too.
        targetPos = (useTargetPos ? Spread() + *sharedTargetPos : PlayerGroundPos() * 0.85f) / float(cutJumpingAbility);
        jumpAngle = 0;
        // The capsule stays off for the whole flight. `OnEnd` switches it on again, however the
        // task ends.
        OwnCapsule()->SetEnabled(false);
        TakeOff();
    }

    TaskStatus OnUpdate() override {
        // Death ends the task without `Land`, so no `jumpEnd` is raised for it.
        if (CheckSelfDie()) {
            initPosY();
            roleSelf->SetJump(false);
            return Failure;
        }
        // The flight does not go on in this branch. `HasArrived` therefore works with the progress
        // of the last steered frame, but with the present height.
        if (CheckFrozenToDown()) {
            roleSelf->SetJump(false);
            return HasArrived() ? Land() : Running;
        }
        // The lock is still set although the check above no longer holds the body: the jump was
        // broken off, so it lands without `fallEffect`.
        if (isFrozenedLock) return Land();

        const Vec3 targetDir = targetPos - myOrigionPos;
        // The 1 stands in for a length of 0, because the next line and `FlyOn` divide by it.
        moLength = Magnitude(targetDir) == 0 ? 1 : Magnitude(targetDir);
        // Projects the way flown onto the straight line to the target, so that sideways drift does
        // not count as progress. From the origin toward (10, 0, 0), a body at (4, 3, 2) has come
        // 40 / 10 = 4.
        toTargetLenght = Dot(position() - myOrigionPos, targetDir) / moLength;
        if (isLookAtTarget) RotateToward(LookRotation(targetDir), rotateSpeed);
        // A jump on the spot has no direction to make progress in.
        if (HasArrived() || targetDir == kZero) return LandOnTarget();
        FlyOn();
        return Running;
    }

    void OnEnd() override {
        // Looked up and tested here, so the end of the task also passes when there is no capsule
        // to switch on.
        if (const Handle<CapsuleCollider> capsule = sceneObject->Get<CapsuleCollider>()) capsule->SetEnabled(true);
    }

    void OnDrawGizmos() override {
        if (!ShowsGizmos()) return;
        DebugCubes::DrawCube(targetPos, 1, DebugCubes::kBlue);
        DebugCubes::DrawLine(myOrigionPos, position(), DebugCubes::kYellow);
        DebugCubes::DrawLine(myOrigionPos, targetPos, DebugCubes::kYellow);
    }

    Vec3 Spread() const { return {Random::Range(-offSet, offSet), 0, Random::Range(-offSet, offSet)}; }
    // A jump of length 10 has arrived once its progress is above 9.5 and the body is below height
    // 1. There is no upper bound, so overshooting counts as well. The height test keeps a body
    // that is still high over the target in flight.
    bool HasArrived() const { return toTargetLenght > moLength - 0.5f && position().y < 1; }

    void FlyOn() {
        // Maps the progress to half a turn: 2.5 of 10 gives 45 degrees, 5 gives 90. Once the angle
        // has reached 180 it is kept, so overshooting cannot push the aim further below the
        // landing point.
        if (jumpAngle < 180) jumpAngle = toTargetLenght / moLength * 180;
        // The hump is added to the aim, not to the body. With `jumpHeight` 5 the aim is about 3.5
        // above the target at 45 degrees, 5 at half way, and back at the target at 180.
        const Vec3 movePosY = kUp * (jumpHeight * std::sin(jumpAngle * kDegToRad));
        // The cosine begins at full speed to one side, is 0 at half way and ends at full speed to
        // the other side, which bends the path into an S. The axis is the world's x, whatever the
        // direction of the jump.
        const Vec3 movePosX = kRight * ((isJumpWidthRight ? jumpWidth : -jumpWidth) * std::cos(jumpAngle * kDegToRad));
        MoveBy(movePosX * Time::Delta());
        MoveToward(targetPos + movePosY, moveSpeed);
    }

    Vec3 myOrigionPos;
    Vec3 targetPos;
    float jumpAngle = 0;
    float moLength = 0;
    float toTargetLenght = 0;  ///< The progress along the jump.
};

/// A throw under gravity. One that falls short takes as long as the whole way would.
class BTJumpGravityMove final : public LimitedJump {
public:
    static void Describe(Description<BTJumpGravityMove>& d) {
        d.Base<LimitedJump>().Field("speed", &BTJumpGravityMove::speed).Field("g", &BTJumpGravityMove::g);
    }

    float speed = 10;
    float g = -10;

private:
    static constexpr float rotateSpeed = 10;

    void OnStart() override {
        CleanEffect(effectList);
        // The time comes from the distance to the player, even if the limit then brings the
        // landing point nearer. With `speed` 10, a player 10 away and a limit of 5, the body
        // covers 5 in one second.
        Seconds time = DistanceTo(PlayerGroundPos()) / speed;
        // Standing on the target gives no time to divide by; the throw then goes straight up and
        // lasts one second.
        if (time == 0) time = 1;
        targetVect = ChooseLandingPoint();
        // Solves way = v * t + g * t * t / 2 for v. For one second and `g` -10 the upward part is
        // 5, which peaks at 1.25 after half a second.
        speedVect = (targetVect - position()) / time - kUp * (g * time / 2);
        // A `speed` of 0 makes the time infinite and is caught here, before the capsule is off and
        // the jump has begun.
        if (!IsFinite(speedVect)) throw Error("no throw has the speed {} under the gravity {}", speed, g);
        moveTime = 0;
        OwnCapsule()->SetEnabled(false);
        TakeOff();
    }

    TaskStatus OnUpdate() override {
        // `dis` still holds the distance of the last steered frame.
        if (CheckFrozenToDown()) return dis < LandingRadius() ? Land() : Running;
        if (isFrozenedLock) return Land();

        dis = DistanceTo(targetVect);
        RotateToward(LookRotation(targetVect - GetXZPos()), rotateSpeed);
        if (dis < LandingRadius()) return LandOnTarget();
        moveTime += Time::Delta();
        const Vec3 GravityVect = kUp * (g * moveTime);
        MoveBy((speedVect + GravityVect) * Time::Delta());
        // Catches a throw that passes the landing radius. Stepping with the speed at the frame's
        // end falls a little below the true arc: at 0.1 seconds a frame, the one-second throw with
        // `g` -10 ends 0.5 too low.
        return position().y < 0 ? Land() : Running;
    }

    void OnEnd() override { OwnCapsule()->SetEnabled(true); }

    void OnDrawGizmos() override {
        if (ShowsGizmos()) DebugCubes::DrawCube(targetVect, 1, DebugCubes::kBlue);
    }

    Vec3 targetVect;
    Vec3 speedVect;
    float dis = 0;
    Seconds moveTime = 0;
};

/// Leaps to an apex halfway to the target, hangs there, and dives.
class BTJumpToRapidFall final : public TargetedMove<JumpTask<BTBaseDisplacement>> {
public:
    static void Describe(Description<BTJumpToRapidFall>& d) {
        d.Base<TargetedMove>()
            .Field("jumpHeight", &BTJumpToRapidFall::jumpHeight)
            .Field("jumpUpSpeedY", &BTJumpToRapidFall::jumpUpSpeedY)
            .Field("jumpUpSpeedX", &BTJumpToRapidFall::jumpUpSpeedX)
            .Field("jumpDownSpeedX", &BTJumpToRapidFall::jumpDownSpeedX)
            .Field("heightPointPasueTime", &BTJumpToRapidFall::heightPointPasueTime);
    }

    float jumpHeight = 100;
    /// Straight up, on top of `jumpUpSpeedX` toward the apex.
    float jumpUpSpeedY = 50;
    float jumpUpSpeedX = 50;
    float jumpDownSpeedX = 50;
    Seconds heightPointPasueTime = 0;

private:
    void OnStart() override {
        DestroyEffects(effectList);
        initPosY();
        targetPos = GivenTargetOrPlayer();
        centerPos = OnGround(position() + targetPos) / 2.0f;
        // From (0, 0, 0) to (10, 0, 4) the centre is (5, 0, 2), and the default height puts the
        // apex at (5, 100, 2).
        jumpToHeightPos = centerPos + kUp * jumpHeight;
        isThroughtHeightPos = false;
        notePasueTime = 0;
        TakeOff();
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        if (CheckFrozenToDown()) {
            roleSelf->SetJump(false);
            // A freeze during the climb ends the jump at once. Past the apex the task keeps
            // running, but does not steer until the freeze is over.
            return IsClimbing() ? Land() : Running;
        }
        if (isFrozenedLock) return Land();
        if (DistanceTo(targetPos) < disRadius) return LandOnTarget();

        // Must come before `IsClimbing`, which reads this stored distance.
        disToHeightPos = DistanceTo(jumpToHeightPos);
        if (IsClimbing()) {
            Climb();
        } else {
            HangThenDive();
        }
        LookAt({targetPos.x, position().y, targetPos.z});
        return Running;
    }

    void OnEnd() override {
        TargetedMove::OnEnd();
        // Also covers death, where `OnUpdate` leaves the jump flag set.
        if (roleSelf) roleSelf->SetJump(false);
    }

    void OnDrawGizmos() override {
        constexpr float kMarkerSize = 0.5f;
        if (!ShowsGizmos()) return;
        for (const Vec3 marker : {centerPos, jumpToHeightPos, targetPos})
            DebugCubes::DrawCube(marker, kMarkerSize, DebugCubes::kYellow);
        DebugCubes::DrawLine(position(), jumpToHeightPos, DebugCubes::kYellow);
        DebugCubes::DrawLine(jumpToHeightPos, targetPos, DebugCubes::kYellow);
    }

    // The flag makes the change to the dive final. Without it, leaving the apex would increase the
    // distance again and start a new climb.
    bool IsClimbing() const { return disToHeightPos > kArrivalDistance && !isThroughtHeightPos; }

    void Climb() {
        // The two moves add up until the apex's height is reached; from there the body is drawn to
        // the apex by `MoveToward` alone.
        if (position().y < jumpToHeightPos.y) MoveBy(kUp * (jumpUpSpeedY * Time::Delta()));
        MoveToward(jumpToHeightPos, jumpUpSpeedX);
    }

    void HangThenDive() {
        isThroughtHeightPos = true;
        notePasueTime += Time::Delta();
        // The pause counts from the first frame at the apex. With a pause of 0 the dive begins in
        // that same frame, as soon as time has passed.
        if (notePasueTime > heightPointPasueTime && position().y > targetPos.y) MoveToward(targetPos, jumpDownSpeedX);
    }

    Vec3 centerPos;
    Vec3 jumpToHeightPos;
    float disToHeightPos = 0;
    bool isThroughtHeightPos = false;
    Seconds notePasueTime = 0;
};

/// Hops to a random spot near the world's origin. A tween plays the hop, so it goes on through a
/// freeze and past the task's end.
class BTParabolicJump final : public BTBaseAction {
public:
    static void Describe(Description<BTParabolicJump>& d) {
        d.Base<BTBaseAction>()
            .Field("m_maxHeight", &BTParabolicJump::m_maxHeight)
            .Field("m_maxDistance", &BTParabolicJump::m_maxDistance)
            .Field("m_minDistance", &BTParabolicJump::m_minDistance)
            .Field("m_moveTime", &BTParabolicJump::m_moveTime);
    }

    float m_maxHeight = 0;
    float m_maxDistance = 5;
    float m_minDistance = 1;
    Seconds m_moveTime = 1;

private:
    void OnStart() override {
        if (CheckSelfDie()) return;
        roleSelf->SetJump(true);
        // The last hop may still be playing, since it outlives its task. Two hops would pull the
        // same transform to different places.
        if (hop_) hop_->Kill();
        hop_ = EndWhenOff(sceneObject, Hop());
    }

    TaskStatus OnUpdate() override {
        // Must come before `hop_` is read: a start that found the enemy dying made no hop, and
        // there may be none from before.
        if (CheckSelfDie()) return Failure;
        if (hop_->IsActive()) return Running;
        // A switch-off may have ended the hop in the air.
        initPosY();
        roleSelf->SetJump(false);
        return Success;
    }

    Ref<Tween> Hop() const {
        enum Axis { kX, kY, kZ };
        const Handle<Transform> body = roleSelf->transform();
        // One sign serves both axes, so the hop ends where x and z are both positive or both
        // negative. With -1 and the default distances, each is drawn between -1 and -5.
        const float sign = Random::Range(0, 2) == 0 ? 1 : -1;
        // Kept from going below 0, because it is also the moment at which the fall is inserted.
        const Seconds half = std::max(m_moveTime / 2, 0.0f);
        const Ref<Sequence> hop = Tweens::NewSequence();
        for (const Axis axis : {kX, kZ}) {
            const float end = Random::Range(m_minDistance * sign, m_maxDistance * sign);
            hop->Insert(0, Tweens::MoveAxis(body, axis, end, m_moveTime)->SetEase(Ease::Linear));
        }
        hop->Insert(0, Tweens::MoveAxis(body, kY, m_maxHeight, half)->SetEase(Ease::OutCirc));
        // Starts where the rise ends. With `m_moveTime` 1 the body rises until 0.5 and falls until
        // 1, while x and z run evenly through both halves. Both heights are absolute, so the hop
        // ends at y = 0 wherever it began.
        hop->Insert(half, Tweens::MoveAxis(body, kY, 0, half)->SetEase(Ease::InCirc));
        return hop->SetTarget(body);
    }

    Ref<Tween> hop_;
};

}  // namespace

void RegisterJumps() { RegisterKinds<BTJumpMove, BTJumpGravityMove, BTJumpToRapidFall, BTParabolicJump>(); }
