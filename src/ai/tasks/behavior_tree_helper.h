#pragma once

#include "battle/roles/role_control_base.h"

/// Moves and turns that happen only while the role may move; otherwise each gives back what it was given.
/// The moves also switch the walking animation to match. Speeds are per second, and the caller applies the result.
namespace BehaviorTreeHelper {

inline void SimpleMove(Handle<CharacterController>, Role, Vec3 /*myPos*/, Vec3 /*targetPos*/, float /*speed*/) {}
/// `speed` is a share of the remaining way.
Vec3 MoveLerp(Role role, Vec3 myPos, Vec3 targetPos, float speed);
Vec3 MoveToward(Role role, Vec3 myPos, Vec3 targetPos, float speed);
Vec3 AddVector3(Role role, Vec3 orgin, Vec3 add);
/// The role may be missing.
Vec3 SetVector3(Role role, Vec3 orgin, Vec3 set);
void Translate(Role role, Handle<Transform> content, Vec3 dis, float speed);

/// `speed` is in degrees.
Quat RotateToward(Role role, Quat origin, Quat to, float speed);
/// `speed` is a share of the remaining turn.
Quat RotateLerp(Role role, Quat origin, Quat to, float speed);
void LookAt(Role role, Handle<Transform> mine, Vec3 target);

/// The descendant of that name, or none. Children come before grandchildren; those named like `preTrans` are left out.
Handle<Transform> FindPointInSelf(std::string_view bodyPointName, Handle<Transform> trans, Handle<Transform> preTrans);

/// Brings back each enemy that has left the map at its nearest corner marker, or has fallen through the ground.
void CrossingMapCheck(RoleList enemys);
/// `point` is where the marker `conerTram` stands.
void finalCrossingCheck(Role enemy, Vec3 point, Handle<Transform> conerTram);

}  // namespace BehaviorTreeHelper
