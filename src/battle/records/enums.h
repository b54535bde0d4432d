/*
 * Defines the kinds of attack, buff, range and target that skill and buff records use, each with a
 * matching list of names. The names stand in the order of the enumerators, so both lists have to
 * change together.
 */
#pragma once

#include "engine/base/enum_names.h"

/* Numbered from `None` = 0 to `SurroundLightsaber` = 13. A new kind belongs at the end, since one
   put in between would shift the numbers after it. */
enum class eAttackType {
    None,
    Line,
    Surround,
    Parabola,
    Global,
    Collision,
    RectArea,
    SectorArea,
    RandomArea,
    RandomBoom,
    Curve,
    RandomTargets,
    SurroundDefense,
    SurroundLightsaber
};
constexpr auto EnumNames(eAttackType) {
    return NumberedNames("None", "Line", "Surround", "Parabola", "Global", "Collision", "RectArea", "SectorArea",
                         "RandomArea", "RandomBoom", "Curve", "RandomTargets", "SurroundDefense", "SurroundLightsaber");
}

enum class eBuffType { Default, Burning, Poison, Frozzen, StandFool, Invincible, Sleep, Thunder, AttackRecoverHP };
constexpr auto EnumNames(eBuffType) {
    /* Spelled exactly as the enumerators are, `Frozzen` included. */
    return NumberedNames("Default", "Burning", "Poison", "Frozzen", "StandFool", "Invincible", "Sleep", "Thunder",
                         "AttackRecoverHP");
}

enum class eRangeType { Self, RangeTeamate, RangeEnemy, AllTeamate, AllEnemy };
constexpr auto EnumNames(eRangeType) {
    return NumberedNames("Self", "RangeTeamate", "RangeEnemy", "AllTeamate", "AllEnemy");
}

enum class eSkillTarget { Myself, Enemy };
constexpr auto EnumNames(eSkillTarget) { return NumberedNames("Myself", "Enemy"); }
