/*
 * Moves an enemy in small steps and casts a ray ahead of it for obstacles. The tasks fall into two
 * families. Dashes fix a target at the start, show effects on the way, and stop at the target or
 * at a wall. Wanderers pick a heading, probe along the direction in which the body faces, and turn
 * when something is in the way. In both, `OnUpdate` looks for death first and tests for obstacles
 * before it takes the step, so the body does not walk into what the ray has found.
 */
#include "ai/debug_cubes.h"
#include "ai/tasks/targeted_move.h"
#include "ai/tasks/task_kinds.h"
#include "core/shared_state.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"

// Moves that look ahead for walls.

namespace {

/// A move whose effects are hidden when it ends by itself.
class Dash : public WithEffects<BTBaseDisplacement> {
public:
    static void Describe(Description<Dash>& d) { d.Base<WithEffects>().Field("moveEffect", &Dash::moveEffect); }

    EffectTemplates moveEffect;

protected:
    void OnEnd() override {
        WithEffects::OnEnd();
        // Runs however the move ends, so it also deals with the effects of runs that did not go
        // through `Arrive`.
        CleanEffect(effectList);
    }

    bool WallAhead(Vec3 direction, float length, LayerMask walls) const {
        // Starts half a unit up, so that the ray does not run along the floor.
        return Physics::Raycast(position() + kUp * 0.5f, direction, length, walls).has_value();
    }

    TaskStatus Arrive() {
        HideEffect(effectList);
        return Success;
    }
};

// The order is that of the `directions` table in `BTForwardMove::OnStart`, which is indexed by the
// value, and of the names below. The three must change together.
enum class AIMoveDir { Right, Left, Forward, Back };
constexpr auto EnumNames(AIMoveDir) { return NumberedNames("Right", "Left", "Forward", "Back"); }

class BTForwardMove final : public Dash {
public:
    static void Describe(Description<BTForwardMove>& d) {
        d.Base<Dash>()
            .Field("moveDir_", &BTForwardMove::moveDir_)
            .Field("moveSpeed", &BTForwardMove::moveSpeed)
            .Field("moveForwardDis", &BTForwardMove::moveForwardDis)
            .Field("isHitWall", &BTForwardMove::isHitWall)
            .Field("overTime", &BTForwardMove::overTime);
    }

    AIMoveDir moveDir_ = AIMoveDir::Forward;
    float moveSpeed = 10;
    int moveForwardDis = 5;
    Shared<SharedBool> isHitWall;
    int overTime = 3;

private:
    void OnAwake() override {
        Dash::OnAwake();
        const Handle<CapsuleCollider> capsule = sceneObject->Get<CapsuleCollider>();
        // The ray starts at the body's own position, so a length of one radius reaches about to
        // the capsule's surface: the move stops on touching a wall, not before. Without a capsule
        // the length is 1.
        hitWallRayCastDis = capsule ? capsule->radius() : 1;
        *isHitWall = false;
    }

    void OnStart() override {
        const Vec3 directions[] = {kRight, -kRight, kForward, -kForward};
        const auto length = static_cast<float>(moveForwardDis);
        // Turned from the body's own axes into the world's once per run. The course stays straight
        // even if the body turns on the way.
        moveDirVect = transform->TransformDirection(directions[static_cast<int>(moveDir_)]);
        targetPos = position() + moveDirVect * length;
        // Needed before `ShortenToObstacle`, which casts its ray with this mask.
        _Layermask = RoleSelf()->SetIgnoreBlockAndWater(nullptr, nullptr);
        if (HeedsWalls()) ShortenToObstacle(length);
        *isHitWall = false;
        // A run that ended early leaves part of its time behind, which would shorten this one.
        timeCount = 0;
        Show(moveEffect);
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        // Comes before the wall test, so a run that ends by time leaves `isHitWall` false and
        // succeeds without `Arrive`.
        if (TimeIsUp(timeCount, static_cast<Seconds>(overTime))) return Success;
        if (HeedsWalls() && WallAhead(moveDirVect, hitWallRayCastDis, _Layermask)) {
            Log::Info("匀速向某一方移动，碰到墙壁。。。结束");
            *isHitWall = true;
            return Arrive();
        }
        if (DistanceTo(targetPos) < disRadius) return Arrive();
        MoveToward(targetPos, moveSpeed);
        // The target may lie at another height, such as the middle of an obstacle, so the height
        // is set again after the step.
        initPosY();
        return Running;
    }

    void OnDrawGizmos() override {
        if (!ShowsGizmos()) return;
        DebugCubes::DrawCube(targetPos, 1, kWhite);
        DebugCubes::DrawLine(position() + kUp * 0.5f, targetPos, DebugCubes::kRed);
    }

    // For a role that may ignore obstacles, the target is not shortened and walls do not end the
    // move.
    bool HeedsWalls() const { return !roleSelf->CanIgnoreBlockAndWater(nullptr, nullptr); }

    /// An obstacle whose middle lies about on the way becomes the target.
    void ShortenToObstacle(float length) {
        const std::optional<RaycastHit> hit = Physics::Raycast(position(), moveDirVect, length, _Layermask);
        if (!hit) return;
        const Vec3 middle = hit->collider->transform()->position();
        const Vec3 way = middle - position();
        // A middle 4 ahead and 2 aside is about 27 degrees off and becomes the target; at 3 aside
        // it is about 37 degrees off, and the target stays. This keeps a long wall, hit far from
        // its middle, from pulling the move sideways. The second test rejects a middle at the
        // body's own position, where there is no direction to compare.
        if (Angle(way, moveDirVect) < 30 && Dot(way, moveDirVect) > 0) targetPos = middle;
    }

    Vec3 targetPos;
    Vec3 moveDirVect;
    float hitWallRayCastDis = 2;
    Seconds timeCount = 0;
    LayerMask _Layermask;
};

class BTSprintMove final : public TargetedMove<Dash> {
    // Longer than the distance of a touch, so a dash stops short of a wall that it faces.
    static constexpr float kWallProbeLength = 1.5f;

public:
    static void Describe(Description<BTSprintMove>& d) {
        d.Base<TargetedMove>()
            .Field("isHitWall", &BTSprintMove::isHitWall)
            .Field("maxSpeed", &BTSprintMove::maxSpeed)
            .Field("stratSpeed", &BTSprintMove::stratSpeed)
            .Field("accelerator", &BTSprintMove::accelerator)
            .Field("sprintDis", &BTSprintMove::sprintDis)
            .Field("isBaseOnSelf", &BTSprintMove::isBaseOnSelf);
    }

    bool isHitWall = false;
    float maxSpeed = 20;
    /// The present speed; each run begins at 0.
    float stratSpeed = 0;
    // Speed gained per second. With 1, a dash of 5 units takes a little over 3 seconds and stays
    // far below the default `maxSpeed`.
    float accelerator = 1;
    float sprintDis = 5;
    /// Dashes straight ahead, wherever the target is.
    bool isBaseOnSelf = true;

private:
    void OnStart() override {
        // Fixed for the run, and the point that `OnUpdate` measures arrival against, even while
        // the steering follows another one.
        targetPos = UseTargetPos ? *sharedTargetPos : PointAhead();
        stratSpeed = 0;
        // A hit from the last run would end this one at its first update.
        isHitWall = false;
        Show(moveEffect);
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        if (DistanceTo(targetPos) < kArrivalDistance || isHitWall) return Arrive();
        // The ray looks for walls alone. Blocks end the dash through the collision callbacks, on
        // contact.
        if (WallAhead(transform->forward(), kWallProbeLength, LayerMask::Of(Service<Layers>().wall))) return Arrive();
        // Tested before adding, so the speed can pass `maxSpeed` by at most one frame's gain.
        if (maxSpeed > stratSpeed) stratSpeed += accelerator * Time::Delta();
        // The point ahead moves along with the body and is never reached. Such a run ends at
        // `targetPos` or at an obstacle.
        const Vec3 aim = isBaseOnSelf ? PointAhead() : targetPos;
        LookAt(aim);
        MoveToward(aim, stratSpeed);
        return Running;
    }

    void OnCollisionEnter(const Collision& collision) override {
        const Layers& layers = Service<Layers>();
        // Adds to the flag instead of setting it, so touching something harmless after a wall does
        // not wipe out the hit before `OnUpdate` has seen it.
        isHitWall |= LayerMask::Of(layers.wall, layers.Block).Has(collision.sceneObject()->layer());
    }
    void OnControllerColliderHit(const Collision& hit) override { OnCollisionEnter(hit); }

    void OnDrawGizmos() override {
        if (!ShowsGizmos()) return;
        if (UseTargetPos) DebugCubes::DrawCube(targetPos, 1, DebugCubes::kRed);
        const Vec3 raised = position() + kUp * 0.5f;
        DebugCubes::DrawLine(raised, PointAhead(), DebugCubes::kCyan);
        DebugCubes::DrawLine(raised, raised + transform->forward() * kWallProbeLength, DebugCubes::kCyan);
    }

    Vec3 PointAhead() const { return position() + transform->forward() * sprintDis; }
};

/// A walk that feels one unit ahead of its capsule.
class Wander : public BTBaseAction {
protected:
    void OnAwake() override {
        BTBaseAction::OnAwake();
        // Measured from the body's position: with a radius of 0.5 the ray is 1.5 long and reaches
        // 1 past the surface.
        probeLength = 1 + OwnCapsule()->radius();
    }

    std::optional<RaycastHit> Probe(LayerMask obstacles) const {
        // Follows the facing, not the way to a target. A task has to turn the body first if it
        // wants to know about a new direction.
        return Physics::Raycast(ProbeStart(), transform->forward(), probeLength, obstacles);
    }

    TaskStatus WalkTo(Vec3 point, float speed) {
        MoveToward(point, speed);
        // Turning to the point also aims the next frame's probe along the way walked.
        LookAt(point);
        return Running;
    }

    /// The probe, without asking the task's own `showGizmos`.
    void OnDrawGizmos() override {
        if (Service<BTConst>().isShowGizmos)
            DebugCubes::DrawLine(ProbeStart(), ProbeStart() + transform->forward() * probeLength, kWhite);
    }

private:
    // Shared by the probe and its drawing, so the line shows the ray that is really cast.
    Vec3 ProbeStart() const { return position() + kUp * 0.25f; }

    float probeLength = 1;
};

/// Bounces off walls, blocks and other walkers. It never ends by itself.
class BTBrokenLineMove final : public Wander {
public:
    static void Describe(Description<BTBrokenLineMove>& d) {
        d.Base<BTBaseAction>()
            .Field("m_Directons", &BTBrokenLineMove::m_Directons)
            .Field("m_MoveSpeed", &BTBrokenLineMove::m_MoveSpeed);
    }

    /// The yaws from which one is drawn to set out on.
    std::vector<float> m_Directons = {45, 135, 225, 315};
    float m_MoveSpeed = 1.5f;

private:
    void OnStart() override {
        // There would be no element to index below.
        if (m_Directons.empty()) throw Error("m_Directons is empty");
        // Makes the first update lay a leg along the heading that is set here.
        _SetTarget = true;
        const Quat heading = Euler(0, m_Directons[Random::Range(0, static_cast<int>(m_Directons.size()))], 0);
        transform->SetRotation(heading);
        Log::Info("start rotation:({}, {}, {}, {})", heading.x, heading.y, heading.z, heading.w);
    }

    TaskStatus OnUpdate() override {
        constexpr float kLegLength = 5;
        if (CheckSelfDie()) return Failure;
        // Uses the facing that the previous update left behind, which after a bounce is the
        // reflected one.
        if (_SetTarget) _TargetPos = position() + transform->forward() * kLegLength;

        const Layers& layers = Service<Layers>();
        const std::optional<RaycastHit> hit = Probe(LayerMask::Of(layers.wall, layers.Block, layers.otherWalk));
        // Mirrors the heading at the surface and flattens it, so a sloped surface does not send
        // the walker up or down. A heading of (0.7, 0, 0.7) against a wall with the normal (-1, 0,
        // 0) becomes (-0.7, 0, 0.7).
        if (hit) transform->SetForward(OnGround(Reflect(transform->forward(), hit->normal)));
        // After a bounce the old target lies behind the obstacle and must not be walked to. The
        // body stands still for this frame, and the next one lays a new leg from the new facing.
        _SetTarget = hit || DistanceTo(_TargetPos) <= kArrivalDistance;
        return _SetTarget ? Running : WalkTo(_TargetPos, m_MoveSpeed);
    }

    bool _SetTarget = false;  ///< A new leg is due.
    Vec3 _TargetPos;
};

/// Turns to a random heading, or away from a wall, and walks a stretch.
class BTRadomMove final : public Wander {
public:
    static void Describe(Description<BTRadomMove>& d) {
        d.Base<BTBaseAction>()
            .Field("moveDistans", &BTRadomMove::moveDistans)
            .Field("moveSpeed", &BTRadomMove::moveSpeed)
            .Field("rotationSpeed", &BTRadomMove::rotationSpeed)
            .Field("rangeMaxAngle", &BTRadomMove::rangeMaxAngle);
    }

    float moveDistans = 5;
    float moveSpeed = 0.1f;
    float rotationSpeed = 1;
    float rangeMaxAngle = 360;

private:
    // Covers the turn and the walk together, so a turn that never gets close enough to its heading
    // ends as well.
    static constexpr Seconds maxTime = 5;

    void OnStart() override {
        float rangeAngle = transform->eulerAngles().y + ChooseTurn();
        // A heading of exactly 0 in the world is replaced: a yaw of 180 with an about-turn gives
        // 360, which becomes 405, the same as 45.
        if (std::fmod(rangeAngle, 360.0f) == 0) rangeAngle += 45;
        heading = Euler(0, rangeAngle, 0);
        isRota = true;
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        if (TimeIsUp(time, maxTime)) return Success;
        // The interpolated turn comes ever closer without having to meet the heading exactly,
        // hence the tolerance of 2. Once the walk has begun, `isRota` is false and no further
        // turning happens here.
        if (isRota && HeadingDifference(heading) >= 2) {
            RotateLerp(heading, rotationSpeed);
            return Running;
        }
        // Comes after the turn, because during it the ray may still meet the very wall that the
        // body is turning away from.
        if (IsBlocked()) return Success;
        // Done once per run, on the first frame after the turn. The stretch follows the facing
        // actually reached, which may differ slightly from `heading`.
        if (std::exchange(isRota, false)) moveForwardPos = position() + transform->forward() * moveDistans;
        return DistanceTo(moveForwardPos) > kArrivalDistance ? WalkTo(moveForwardPos, moveSpeed) : Success;
    }

    /// After two about-turns comes a quarter turn, which leads out of a passage.
    float ChooseTurn() {
        // With a clear way the turn goes to either side by up to `rangeMaxAngle`, and the count of
        // about-turns is left as it is.
        if (!IsBlocked()) return Random::Range(-rangeMaxAngle, rangeMaxAngle);
        Log::Warning("射线检测碰到了墙");
        // Runs through 1, 2, 0, which gives 180, 180, 90. The count has to outlive the run, since
        // one run makes one turn.
        turnArrondTime = (turnArrondTime + 1) % 3;
        return turnArrondTime == 0 ? 90 : 180;
    }

    bool IsBlocked() const {
        const Layers& layers = Service<Layers>();
        // Water stops this walker, while other walkers do not, unlike in `BTBrokenLineMove`.
        return Probe(LayerMask::Of(layers.Block, layers.wall, layers.water)).has_value();
    }

    Quat heading;
    Vec3 moveForwardPos;
    bool isRota = true;  ///< It has not begun to walk in this run.
    int turnArrondTime = 0;
    Seconds time = 0;
};

}  // namespace

void RegisterProbingMoves() { RegisterKinds<BTForwardMove, BTSprintMove, BTBrokenLineMove, BTRadomMove>(); }
