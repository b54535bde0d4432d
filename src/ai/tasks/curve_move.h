#pragma once

#include "ai/tasks/jump_task.h"
#include "core/helpers/tween_util.h"
#include "engine/base/curve.h"

enum class CuveMoveType { ForwardOrBack, LeftOrRight, UpOrDown };
constexpr auto EnumNames(CuveMoveType) { return NumberedNames("ForwardOrBack", "LeftOrRight", "UpOrDown"); }

/// Moves by a curve: along a world axis, or in a jump at the player whose height the curve gives. Tweens
/// carry the jump, so it goes on to its landing when the task times out or is aborted.
class BTMoveCurve final : public LimitedJump {
public:
    static void Describe(Description<BTMoveCurve>& d) {
        d.Base<LimitedJump>()
            .Field("curveMove", &BTMoveCurve::curveMove)
            .Field("type", &BTMoveCurve::type)
            .Field("isLockInPos", &BTMoveCurve::isLockInPos)
            .Field("LockInPos", &BTMoveCurve::LockInPos)
            .Field("overTime", &BTMoveCurve::overTime);
    }

    Curve curveMove;
    CuveMoveType type = CuveMoveType::UpOrDown;
    /// The curve gives the coordinate itself, not a step; and the role begins at the x and z of `LockInPos`.
    bool isLockInPos = false;
    Shared<SharedVector2> LockInPos;
    int overTime = 3;

    /// Whether a wall or a block lies between the two points. The move itself does not ask.
    static bool RayTest(Vec3 from, Vec3 to);

private:
    void OnAwake() override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

    void Slide();
    /// True when the jump is over.
    bool Jump();
    void Launch();
    void BeginFrozenFall();
    bool SinkAfterThaw();
    void OnMoveOver();
    void OnActionReverse();
    bool MeetsObstacle(Vec3 place) const;
    /// A stop without a landing.
    void dealWithEnd();
    void CloseAllTween();

    template <class T>
    Callback<void(T)> WhileMayMove(void (BTMoveCurve::*step)(T)) {
        return {this, [this, step](T value) {
                    if (RoleSelf()->canMove()) (this->*step)(value);
                }};
    }
    void TakeHeight(Seconds time) { dealWithVect = kUp * curveMove.Evaluate(time); }
    void FlyOver(Vec3 point) { PlaceAt(point + dealWithVect); }
    Ref<Tween> Glide(Vec3 end, Seconds time, Ease ease, Callback<void(Vec3)> onProgress, Action onComplete) {
        return EndWhenOff(sceneObject, TweenUtil::DoMoveVector(1, LoopType::Restart, position(), end, time, 0, ease,
                                                               std::move(onProgress), std::move(onComplete)));
    }

    Vec3 targetPos;
    Vec3 takeOffPos;
    Vec3 dealWithVect;  ///< The height above the straight way.
    Seconds timeCount = 0;
    bool _MoveOver = false;
    bool downOrUpJudget = false;  ///< The flight has been launched.
    bool isInSky = false;
    bool isDowning = false;     ///< A frozen fall has been begun,
    bool isFrozen = false;      ///< and is still under way.
    Ref<Tween> downOrUpTween1;  ///< The curve's time.
    Ref<Tween> downOrUpTween2;  ///< The flight.
    Ref<Tween> downOrUpTween3;  ///< The frozen fall.
};
