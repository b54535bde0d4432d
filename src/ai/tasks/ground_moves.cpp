/*
 * Moves a role over several updates: following a target, gliding to a spot by the player, going to
 * and fro, or weaving on the way. `OnStart`, where a move has one, fixes the points it steers by;
 * `OnUpdate` then takes one step at a time and answers Running until the arrival test holds. A
 * dead role fails before any step is taken. Fields that `OnStart` does not reset carry over into
 * the next run.
 */
#include "ai/tasks/targeted_move.h"
#include "ai/tasks/task_kinds.h"
#include "engine/base/random.h"

// Moves toward a point that pay no heed to walls.

namespace {

/// Follows its target for at least `maxTime`, and then until it is within `goalDis`.
class BTMove final : public BTBaseDisplacement {
public:
    static void Describe(Description<BTMove>& d) {
        d.Base<BTBaseDisplacement>()
            .Field("goalDis", &BTMove::goalDis)
            .Field("maxTime", &BTMove::maxTime)
            .Field("moveSpeed", &BTMove::moveSpeed)
            .Field("isLookToTarget", &BTMove::isLookToTarget)
            .Field("targetTransfrom", &BTMove::targetTransfrom);
    }

    float goalDis = kArrivalDistance;
    // The least time, not a limit: a target that keeps out of reach keeps the move running.
    Seconds maxTime = 3;
    float moveSpeed = 1;
    bool isLookToTarget = true;
    /// None means the player.
    Shared<SharedTransform> targetTransfrom;

private:
    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        moveTime += Time::Delta();
        // Read in each update, so a moving target is followed.
        const Vec3 targetPos = *targetTransfrom ? (*targetTransfrom)->position() : PlayerGroundPos();
        if (DistanceTo(targetPos) <= goalDis && moveTime >= maxTime) {
            // There is no `OnStart` here, so this is what lets the next run count from zero.
            moveTime = 0;
            return Success;
        }
        if (isLookToTarget) LookAt(targetPos);
        MoveToward(targetPos, moveSpeed);
        return Running;
    }

    Seconds moveTime = 0;
};

/// Waits, turns toward a spot beside the player, and glides there. It aims `followMoveDistancs` beyond the
/// spot and stops `checkMaxDistancs` short of its aim, so with the two equal it ends on the spot.
class BTFollow final : public BTBaseAction {
public:
    static void Describe(Description<BTFollow>& d) {
        d.Base<BTBaseAction>()
            .Field("checkMaxDistancs", &BTFollow::checkMaxDistancs)
            .Field("followMoveDistancs", &BTFollow::followMoveDistancs)
            .Field("followSpeed", &BTFollow::followSpeed)
            .Field("rotateSpeed", &BTFollow::rotateSpeed)
            .Field("reactionTime", &BTFollow::reactionTime);
    }

    float checkMaxDistancs = 5;
    float followMoveDistancs = 5;
    float followSpeed = 0.5f;
    float rotateSpeed = 1;
    Seconds reactionTime = 2;

private:
    // The spot is up to 1 away from the player in x and z and is chosen once; the player's later
    // steps do not shift it. On level ground with the defaults, a spot 20 away gives an aim 25
    // away, and the glide ends 5 short of that, at 20.
    void OnStart() override {
        const Vec3 offsetVect{Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)};
        const Vec3 spot = PlayerGroundPos() + offsetVect;
        const Vec3 dir = Normalized(spot - position());
        followPoint = OnGround(spot + dir * followMoveDistancs);
        targetQuater = LookRotation(dir);
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        // Comes before the wait, so a role already close enough succeeds without waiting out
        // `reactionTime`.
        if (DistanceTo(followPoint) <= checkMaxDistancs) {
            rTime = 0;
            return Success;
        }
        rTime += Time::Delta();
        if (rTime <= reactionTime) return Running;
        // Turning comes first, and the glide starts once the heading is within 1. The turn covers
        // a share of the rest each time, so an exact match is not waited for.
        if (HeadingDifference(targetQuater) <= 1) {
            MoveLerp(followPoint, followSpeed);
        } else {
            RotateLerp(targetQuater, rotateSpeed);
        }
        return Running;
    }

    Vec3 followPoint;
    Quat targetQuater;
    Seconds rTime = 0;
};

// Goes to and fro between its starting place and its target, both fixed on entry. With
// `pingPongTimes` 1 it goes out, turns once and ends where it began; with 2 it ends at the far
// end.
class BTPingPongMove final : public TargetedMove<BTBaseDisplacement> {
public:
    static void Describe(Description<BTPingPongMove>& d) {
        d.Base<TargetedMove>()
            .Field("pingPongTimes", &BTPingPongMove::pingPongTimes)
            .Field("moveSpeed", &BTPingPongMove::moveSpeed);
    }

    /// Turns, so there is one leg more.
    int pingPongTimes = 1;
    float moveSpeed = 1;

private:
    void OnStart() override {
        targetPos = helpVector = GivenTargetOrPlayer();
        origionPos = position();
        curPingPongTimes = 0;
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        if (DistanceTo(targetPos) < disRadius) {
            if (curPingPongTimes >= pingPongTimes) return Success;
            // The count is tested before it goes up: turn 0 leads back to the start, turn 1 to the
            // far end, and so on by turns.
            targetPos = curPingPongTimes++ % 2 == 0 ? origionPos : helpVector;
        }
        MoveToward(targetPos, moveSpeed);
        return Running;
    }

    Vec3 origionPos;
    Vec3 helpVector;  ///< The far end.
    int curPingPongTimes = 0;
};

/// A move whose aim swings about its target.
class SnakeMove : public TargetedMove<BTBaseDisplacement> {
public:
    static void Describe(Description<SnakeMove>& d) {
        d.Base<TargetedMove>()
            .Field("cosAmplitude", &SnakeMove::cosAmplitude)
            .Field("cosSpeed", &SnakeMove::cosSpeed)
            .Field("moveSpeed", &SnakeMove::moveSpeed);
    }

    /// The wave's pace, in degrees for each update.
    float cosAmplitude = 5;
    /// The wave's height.
    float cosSpeed = 5;
    // Has no default, because the kinds read it differently: as a speed in `MoveToward`, as a
    // share of the remaining way in `MoveLerp`. Each constructor passes its own.
    float moveSpeed;

protected:
    explicit SnakeMove(float moveSpeed) : moveSpeed(moveSpeed) {}

    // Steps the wave on by one update, so it should be called once in each. With the defaults the
    // aim is about 4.98 off the target at first, on it after 18 calls, 5 off on the other side
    // after 36, and round again after 72.
    Vec3 NextAim(Vec3 axis) {
        cosAngle += cosAmplitude;
        return targetPos + axis * (cosSpeed * std::cos(cosAngle * kDegToRad));
    }

    float cosAngle = 0;
};

class BTSnakeHorizontalMove final : public SnakeMove {
public:
    BTSnakeHorizontalMove() : SnakeMove(10) {}

private:
    void OnStart() override {
        targetPos = GivenTargetOrPlayer();
        cosAngle = 0;
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        // Measured to the target itself, not to the swinging aim.
        if (DistanceTo(targetPos) < kArrivalDistance) return Success;
        MoveToward(NextAim(kRight), moveSpeed);
        return Running;
    }
};

/// Rises, then glides to its target, bobbing. The wave goes on from where the last run left it.
class BTSnakeVerticalMove final : public SnakeMove {
public:
    BTSnakeVerticalMove() : SnakeMove(1) {}

    static void Describe(Description<BTSnakeVerticalMove>& d) {
        d.Base<SnakeMove>()
            .Field("upMoveSpeed", &BTSnakeVerticalMove::upMoveSpeed)
            .Field("upToHeight", &BTSnakeVerticalMove::upToHeight);
    }

    float upMoveSpeed = 5;
    float upToHeight = 2;

private:
    void OnStart() override {
        // Comes before `position()` is read below, so that the rise is measured from the height
        // this leaves.
        initPosY();
        targetPos = GivenTargetOrPlayer();
        upToHeightPoint = position() + kUp * upToHeight;
        isNotArriveHeightPoint = false;
        // Off for the whole run; `OnEnd` turns it on again. The role may have none.
        if (CharacterCol()) CharacterCol()->SetEnabled(false);
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        // Tested during the rise as well, so a target close by ends the move before the height is
        // reached.
        if (DistanceTo(targetPos) < kArrivalDistance) {
            initPosY();
            return Success;
        }
        // Once true it stays true. Otherwise the glide, which leads away from the height point,
        // would send the role back to climbing. The margin of 0.2 is needed because the rise slows
        // down as it nears its end.
        isNotArriveHeightPoint |= DistanceTo(upToHeightPoint) <= 0.2f;
        if (isNotArriveHeightPoint) {
            MoveLerp(NextAim(kUp), moveSpeed);
        } else {
            // Slows as it nears the point, since `upMoveSpeed` is a share of the remaining way
            // here.
            MoveLerp(upToHeightPoint, upMoveSpeed);
        }
        return Running;
    }

    void OnEnd() override {
        if (CharacterCol()) CharacterCol()->SetEnabled(true);
    }

    Vec3 upToHeightPoint;
    /// True once the rise is over.
    bool isNotArriveHeightPoint = false;
};

}  // namespace

// A new move has to be listed here to be registered with the others.
void RegisterGroundMoves() {
    RegisterKinds<BTMove, BTFollow, BTPingPongMove, BTSnakeHorizontalMove, BTSnakeVerticalMove>();
}
