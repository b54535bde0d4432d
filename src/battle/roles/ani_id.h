/*
 * Gives the animator parameters one spelling for all callers, such as the `hit` trigger that
 * `EnemyControl` sets and resets; a constant's name can differ from its parameter, as `birth` does
 * from "Appear".
 */
#pragma once

#include "engine/animation/animator.h"

/// The animator parameters that all role models share.
namespace AniID {

constexpr AnimatorId moving = "Moving";
constexpr AnimatorId skillIndex = "SkillIndex";
constexpr AnimatorId hit = "Hit";
constexpr AnimatorId death = "Death";
constexpr AnimatorId moveSpeed = "MoveSpeed";
constexpr AnimatorId skillSpeed = "SkillSpeed";
constexpr AnimatorId birth = "Appear";
constexpr AnimatorId jump = "Jump";
constexpr AnimatorId disappear = "Disappear";
constexpr AnimatorId birthId = "BirthId";
constexpr AnimatorId clickId = "ClickId";
constexpr AnimatorId IdleId = "IdleId";
constexpr AnimatorId showId = "ShowId";

}  // namespace AniID
