/*
 * Works out where a role goes or turns next, and brings back enemies that have left the map. The
 * step functions return the old value while the role may not move, so callers can write back the
 * result without checking. Those that change position go through `Walks` and so also switch the
 * walking animation; those that turn only ask `canMove`, so turning on the spot does not look like
 * walking.
 */
#include "ai/tasks/behavior_tree_helper.h"

#include "battle/stage/map_manager.h"
#include "engine/scene/clock.h"

namespace {

/// Whether the role may move; its animation is told.
bool Walks(RoleControlBase& role) {
    const bool may = role.canMove();
    role.SetMove(may);
    return may;
}

}  // namespace

Vec3 BehaviorTreeHelper::MoveLerp(Role role, Vec3 myPos, Vec3 targetPos, float speed) {
    // Covers a share of what is left, so it slows near the target: speed 5 and a frame of 0.02
    // give a tenth of the distance.
    return Walks(*role) ? Lerp(myPos, targetPos, Time::Delta() * speed) : myPos;
}

Vec3 BehaviorTreeHelper::MoveToward(Role role, Vec3 myPos, Vec3 targetPos, float speed) {
    // A steady pace instead: speed 5 and a frame of 0.02 give 0.1 units, ending exactly on the
    // target.
    return Walks(*role) ? MoveTowards(myPos, targetPos, Time::Delta() * speed) : myPos;
}

Vec3 BehaviorTreeHelper::AddVector3(Role role, Vec3 orgin, Vec3 add) { return Walks(*role) ? orgin + add : orgin; }

// Accepts an empty role, for which the old value stays.
Vec3 BehaviorTreeHelper::SetVector3(Role role, Vec3 orgin, Vec3 set) { return role && Walks(*role) ? set : orgin; }

void BehaviorTreeHelper::Translate(Role role, Handle<Transform> content, Vec3 dis, float speed) {
    content->SetPosition(AddVector3(role, content->position(), dis * speed * Time::Delta()));
}

Quat BehaviorTreeHelper::RotateToward(Role role, Quat origin, Quat to, float speed) {
    return role->canMove() ? RotateTowards(origin, to, Time::Delta() * speed) : origin;
}

Quat BehaviorTreeHelper::RotateLerp(Role role, Quat origin, Quat to, float speed) {
    return role->canMove() ? Lerp(origin, to, Time::Delta() * speed) : origin;
}

void BehaviorTreeHelper::LookAt(Role role, Handle<Transform> /*mine*/, Vec3 target) {
    if (role->canMove()) role->LookAt(target);
}

Handle<Transform> BehaviorTreeHelper::FindPointInSelf(std::string_view bodyPointName, Handle<Transform> trans,
                                                      Handle<Transform> preTrans) {
    if (bodyPointName.empty()) return nullptr;
    // Compares names, not objects, and skips the whole subtree. It applies to this level only, as
    // the recursion passes no `preTrans`.
    const auto leftOut = [&](const Transform* child) { return preTrans && child->name() == preTrans->name(); };
    // Direct children come first, so a near match wins over a deeper one in an earlier branch.
    for (Transform* child : trans->childList()) {
        if (!leftOut(child) && child->name() == bodyPointName) return child;
    }
    for (Transform* child : trans->childList()) {
        if (leftOut(child)) continue;
        if (const Handle<Transform> found = FindPointInSelf(bodyPointName, child, nullptr)) return found;
    }
    return nullptr;
}

void BehaviorTreeHelper::CrossingMapCheck(RoleList enemys) {
    for (const Role enemy : *enemys) {
        if (!enemy) continue;
        const Handle<Transform> nearest = std::ranges::min(Service<MapManager>().mapCornersArr, {}, [&](auto corner) {
            // A missing corner counts as infinitely far, so it is chosen only when no other is
            // left.
            return corner ? Distance(corner->position(), enemy->GetPos()) : kInfinity;
        });
        if (nearest) finalCrossingCheck(enemy, nearest->position(), nearest);
    }
}

void BehaviorTreeHelper::finalCrossingCheck(Role enemy, Vec3 point, Handle<Transform> conerTram) {
    const Vec3 position = enemy->GetPos();
    const bool fallen = position.y < -10;
    // The corner's forward side counts as outside. With a corner at x 8 facing along x, an enemy
    // level with it at x 10 is 2 away and in front, so it is set back to x 8. Its z is kept, and
    // its height changes only after a fall.
    const bool crossed = Distance(position, point) > 1.5f && Dot(position - point, conerTram->forward()) > 0;
    if (fallen || crossed) enemy->transform()->SetPosition({point.x, fallen ? 0 : position.y, position.z});
}
