/*
 * Holds two tests as templates over their task base, so that one body of code serves both as a
 * decorator and as a condition. A derived class turns the protected test, `DataPasses` or
 * `IsNear`, into the answer its base asks for. The first compares one battle value with a
 * threshold, the second a distance with a limit. The distance test also keeps state between runs:
 * a target point that is fixed on entry.
 */
#pragma once

#include "ai/tasks/base_tasks.h"
#include "battle/roles/player_control.h"

// The two tests that exist both as a decorator and as a condition.

enum class BattleDataType {
    None,
    Hp,
    attack,
    critDamage,
    critRate,
    fireRate,
    dodge,
    damageAvoid,
    moveSpeed,
    deadlyHit
};
// The names stand in the order of the enumerators, so a new value has to go to the same place in
// both lists.
constexpr auto EnumNames(BattleDataType) {
    return NumberedNames("None", "Hp", "attack", "critDamage", "critRate", "fireRate", "dodge", "damageAvoid",
                         "moveSpeed", "deadlyHit");
}

template <class TaskBase>
class BattleDataCheck : public TaskBase {
public:
    static void Describe(Description<BattleDataCheck>& d) {
        d.template Base<TaskBase>()
            .Field("type", &BattleDataCheck::type)
            .Field("checkNum", &BattleDataCheck::checkNum)
            .Field("checkPrecent", &BattleDataCheck::checkPrecent)
            .Field("isCheckPlayer", &BattleDataCheck::isCheckPlayer)
            .Field("isCheckPrecent", &BattleDataCheck::isCheckPrecent)
            .Field("isBigger", &BattleDataCheck::isBigger);
    }

    BattleDataType type = BattleDataType::Hp;
    float checkNum = 0;
    float checkPrecent = 50;
    // Chooses whose data is read: the player's when set, otherwise that of the role running the
    // task.
    bool isCheckPlayer = false;
    // For `Hp`, compares the share of `maxHp` with `checkPrecent` instead of `curHp` with
    // `checkNum`.
    bool isCheckPrecent = true;
    /// It is the threshold that is bigger: set, the value must be below it.
    bool isBigger = false;

protected:
    // With 30 of 120 hp and the defaults, the value is 25 and the threshold 50: 25 > 50 fails,
    // while with `isBigger` set 25 < 50 passes.
    bool DataPasses() const {
        const DataStruct::BattleData& data = *(isCheckPlayer ? ThePlayer() : *this->RoleSelf()).battleData;
        switch (type) {
            case BattleDataType::None: return false;
            case BattleDataType::Hp: return isCheckPrecent ? Beyond(HpPercent(data), checkPrecent) : Beyond(data.curHp);
            case BattleDataType::attack: return Beyond(data.attack());
            case BattleDataType::critDamage: return Beyond(data.critDamage);
            case BattleDataType::critRate: return !isCheckPrecent && Beyond(data.crit);
            case BattleDataType::fireRate: return Beyond(data.fireRate);
            case BattleDataType::dodge: return Beyond(data.dodge);
            case BattleDataType::damageAvoid: return Beyond(data.damageAvoid());
            case BattleDataType::moveSpeed: return Beyond(data.moveSpeed);
            // The flag is itself the answer; neither the threshold nor `isBigger` has a say.
            case BattleDataType::deadlyHit: return data.deadlyHit;
        }
        return false;
    }

private:
    static float HpPercent(const DataStruct::BattleData& data) {
        // A `maxHp` of zero counts as 0 percent, which avoids the division. The factor 100.0 comes
        // first so that the sum runs in double and keeps its fraction.
        return data.maxHp == 0 ? 0 : static_cast<float>(100.0 * data.curHp / data.maxHp);
    }
    // Strict both ways: a value equal to the threshold fails whichever way `isBigger` points.
    bool Beyond(double value, float threshold) const { return isBigger ? value < threshold : value > threshold; }
    bool Beyond(double value) const { return Beyond(value, checkNum); }
};

template <class TaskBase>
class DistanceCheck : public TaskBase {
public:
    static void Describe(Description<DistanceCheck>& d) {
        d.template Base<TaskBase>()
            .Field("toTargetDis", &DistanceCheck::toTargetDis)
            .Field("UseTargetPos", &DistanceCheck::UseTargetPos)
            .Field("targetPos", &DistanceCheck::targetPos);
    }

    void OnStart() override {
        // Puts a new variable holding the present value in place of the bound one, so later writes
        // to the bound one no longer reach this task. `frozen_` is not cleared again, and it stays
        // unset as long as `UseTargetPos` is off.
        if (UseTargetPos && !std::exchange(frozen_, true)) targetPos = Shared<SharedVector3>(*targetPos);
    }

    float toTargetDis = 1;
    /// `targetPos` keeps the value of the first entry, whatever becomes of its variable.
    bool UseTargetPos = false;
    Shared<SharedVector3> targetPos;

protected:
    // A point exactly `toTargetDis` away is not near.
    bool IsNear(Vec3 point) const { return Distance(this->transform->position(), point) < toTargetDis; }

private:
    bool frozen_ = false;
};
