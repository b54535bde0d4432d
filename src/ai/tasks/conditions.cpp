/*
 * Gives a behaviour tree its yes-or-no tests: battle data, distance, a countdown, a shared flag, a
 * shared number and sight. Each puts its answer in `Passes`; the first two take it from the
 * templates they share with the decorators. The countdown and the sight test also write to shared
 * variables, so asking them has an effect on other tasks bound to the same ones.
 * `RegisterConditions` lists the kinds, and a new one has to be added there.
 */
#include "ai/debug_cubes.h"
#include "ai/tasks/checks.h"
#include "ai/tasks/task_kinds.h"
#include "core/shared_state.h"
#include "engine/base/log.h"
#include "engine/behavior/sight.h"

namespace {

class BTCheckSelfBattleDataCondi final : public BattleDataCheck<BTBaseConditional> {
    bool Passes() override { return DataPasses(); }
};

class BTCheckTargetDisCondi final : public DistanceCheck<BTBaseConditional> {
    // Without `UseTargetPos` the player's place is read afresh at each test; with it, the point
    // fixed on entry is used.
    bool Passes() override { return IsNear(UseTargetPos ? *targetPos : PlayerGroundPos()); }

    /// To the player, even when the test measures to `targetPos`.
    void OnDrawGizmos() override {
        // The player is checked for first, so that `PlayerGroundPos` is not called while there is
        // none.
        if (ShowsGizmos() && Service<Data>().playerControl)
            DebugCubes::DrawLine(transform->position(), PlayerGroundPos(), DebugCubes::kRed);
    }
};

/// A countdown, which only another task winds up again.
class BTCheckTime final : public BTBaseConditional {
public:
    static void Describe(Description<BTCheckTime>& d) {
        d.Base<BTBaseConditional>().Field("checkTime", &BTCheckTime::checkTime);
    }

    // The variable is itself the clock, so a task that shares it can read the time left or set it
    // again.
    Shared<SharedFloat> checkTime = 5;

private:
    // Takes off one frame's time per test, so frames in which it is not asked do not count. From 5
    // it passes after about 4.9 seconds of testing. It goes on falling below zero and keeps
    // passing until the variable is raised.
    bool Passes() override {
        *checkTime -= Time::Delta();
        Log::Info(" checkTime.Value:{}", *checkTime);
        return *checkTime < 0.1f;
    }
};

class BTCheckCollison final : public BTBaseConditional {
public:
    static void Describe(Description<BTCheckCollison>& d) {
        d.Base<BTBaseConditional>().Field("isCollison", &BTCheckCollison::isCollison);
    }

    Shared<SharedBool> isCollison;

private:
    bool Passes() override { return *isCollison; }
};

/// Passes for a float that is above `float_Check`.
class BTCheckParamet final : public BTBaseConditional {
public:
    static void Describe(Description<BTCheckParamet>& d) {
        d.Base<BTBaseConditional>()
            .Field("checkParamet", &BTCheckParamet::checkParamet)
            .Field("float_Check", &BTCheckParamet::float_Check)
            .Field("int_Check", &BTCheckParamet::int_Check);
    }

    SharedAny checkParamet;
    float float_Check = 0;
    int int_Check = 0;

private:
    bool Passes() override {
        // An unbound field is an error in the tree and throws; a variable that is not a float just
        // fails the test below.
        if (!checkParamet.variable) throw Error("checkParamet is bound to nothing");
        const Ref<SharedFloat> number = checkParamet.variable.As<SharedFloat>();
        if (number) Log::Info("目前数值:{}", number->value);
        return number && number->value > float_Check;
    }
};

class BTCanSeeObj final : public BTBaseConditional {
public:
    static void Describe(Description<BTCanSeeObj>& d) {
        d.Base<BTBaseConditional>()
            .Field("usePhysics2D", &BTCanSeeObj::usePhysics2D)
            .Field("targetObject", &BTCanSeeObj::targetObject)
            .Field("targetObjects", &BTCanSeeObj::targetObjects)
            .Field("targetTag", &BTCanSeeObj::targetTag)
            .Field("objectLayerMask", &BTCanSeeObj::objectLayerMask)
            .Field("ignoreLayerMask", &BTCanSeeObj::ignoreLayerMask)
            .Field("fieldOfViewAngle", &BTCanSeeObj::fieldOfViewAngle)
            .Field("viewDistance", &BTCanSeeObj::viewDistance)
            .Field("offset", &BTCanSeeObj::offset)
            .Field("targetOffset", &BTCanSeeObj::targetOffset)
            .Field("angleOffset2D", &BTCanSeeObj::angleOffset2D)
            .Field("useTargetBone", &BTCanSeeObj::useTargetBone)
            .Field("targetBone", &BTCanSeeObj::targetBone)
            .Field("returnedObject", &BTCanSeeObj::returnedObject);
    }

    // Decides whether `angleOffset2D` is handed to the sight; without it the sight gets no flat
    // angle.
    bool usePhysics2D = false;
    // Comes into play when `targetObjects` is empty. If this is empty too, whatever lies on
    // `objectLayerMask` is searched.
    Shared<SharedSceneObject> targetObject;
    Shared<SharedSceneObjectList> targetObjects;
    /// Counts only while `targetObject` holds an object.
    Shared<SharedString> targetTag;
    LayerMask objectLayerMask;
    LayerMask ignoreLayerMask = LayerMask::Of(LayerNames::Number("Ignore Raycast"));
    Shared<SharedFloat> fieldOfViewAngle = 90;
    Shared<SharedFloat> viewDistance = 1000;
    Shared<SharedVector3> offset;
    Shared<SharedVector3> targetOffset;
    Shared<SharedFloat> angleOffset2D;
    Shared<SharedBool> useTargetBone;
    // Used while `useTargetBone` is set.
    Bone targetBone = Bone::Hips;
    // Written at each test, so it is emptied again when nothing is seen.
    Shared<SharedSceneObject> returnedObject;

private:
    // Copies the settings into `sight_` at each test, so changes to the shared variables take
    // effect at once. The gizmos draw from the same copy and therefore show the cone last tested,
    // not the present settings.
    bool Passes() override {
        sight_.viewer = transform;
        sight_.offset = *offset;
        sight_.fieldOfView = *fieldOfViewAngle;
        sight_.distance = *viewDistance;
        sight_.targetOffset = *targetOffset;
        sight_.bone = *useTargetBone ? std::optional(targetBone) : std::nullopt;
        sight_.seeThrough = ignoreLayerMask;
        sight_.flatAngle = usePhysics2D ? std::optional(*angleOffset2D) : std::nullopt;
        return bool(*returnedObject = ObjectInSight());
    }

    // The first source that is filled in decides: the list, then a search by layer when there is
    // no single target, then the single target. A tag replaces that target by the object found
    // under the tag.
    Handle<SceneObject> ObjectInSight() {
        if (!(*targetObjects).empty()) return sight_.BestOf(*targetObjects);
        if (!*targetObject) return sight_.Search(objectLayerMask);
        const Handle<SceneObject> target = (*targetTag).empty() ? *targetObject : SceneObject::FindWithTag(*targetTag);
        return sight_.AngleTo(target) ? target : nullptr;
    }

    /// The cone as it was tested: its two edges and its far rim.
    void OnDrawGizmos() override {
        constexpr float kRimStep = 10;
        // There is no viewer before the first test, nor after `OnBehaviorComplete`, and so no cone
        // to draw.
        if (!Service<BTConst>().isShowGizmos || !sight_.viewer) return;
        const std::vector<Vec3> rim = sight_.Rim(kRimStep);
        DebugCubes::DrawLine(sight_.Eye(), rim.front(), kWhite);
        DebugCubes::DrawLine(sight_.Eye(), rim.back(), kWhite);
        for (size_t i = 1; i < rim.size(); ++i) DebugCubes::DrawLine(rim[i - 1], rim[i], kWhite);
    }

    // Drops the viewer along with the settings; the next test fills them all in again.
    void OnBehaviorComplete() override { sight_ = {}; }

    void OnReset() override {
        fieldOfViewAngle = 90;
        viewDistance = 1000;
        offset = kZero;
        targetOffset = kZero;
        angleOffset2D = 0;
        targetTag = {};
    }

    Sight sight_;
};

}  // namespace

void RegisterConditions() {
    RegisterKinds<BTCheckSelfBattleDataCondi, BTCheckTargetDisCondi, BTCheckTime, BTCheckCollison, BTCheckParamet,
                  BTCanSeeObj>();
}
