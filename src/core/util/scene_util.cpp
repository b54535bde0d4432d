/*
 * Finds descendants by name and starts animations and tweens for scripts. Both searches share one
 * recursive walk and differ only in their callback, whose result decides whether the walk goes on.
 */
#include "core/util/scene_util.h"

#include "engine/tween/tweens.h"

namespace {

/// Stops, and returns true, as soon as `found` does.
template <class Found>
bool SearchBelow(const Transform& parent, std::string_view name, Found found) {
    for (Transform* child : parent.childList()) {
        // A doomed child is skipped together with everything below it.
        if (child->doomed()) continue;
        // The child is tested before its own descendants, and a true result from any depth ends
        // the whole walk.
        if ((child->name() == name && found(child)) || SearchBelow(*child, name, found)) return true;
    }
    return false;
}

}  // namespace

Handle<Transform> Util::FindChildRecursion(Handle<Transform> t, std::string_view name) {
    Handle<Transform> first;
    if (t) SearchBelow(*t, name, [&](Transform* match) { return bool(first = match); });
    return first;
}

std::vector<Handle<Transform>> Util::FindChildsRecursion(Handle<Transform> t, std::string_view name) {
    std::vector<Handle<Transform>> all;
    // Returning false after each match keeps the walk going to the end.
    SearchBelow(*t, name, [&](Transform* match) {
        all.emplace_back(match);
        return false;
    });
    return all;
}

void Util::AnimationPlay(Handle<Animation> ani, std::string_view name, float speed, bool isReserve) {
    // Backwards play has to begin at the clip's length, since from time 0 there would be nothing
    // left to play.
    ani->Play(name, isReserve ? ani->Clip(name)->length : 0, isReserve ? -speed : speed);
}

void Util::DoMove(Handle<Transform> tra, Vec3 pos, Seconds time) { Tweens::Move(tra, pos, time); }

Routine Util::DoScale(Handle<SceneObject> obj, float scale, Seconds time) {
    Tweens::Scale(obj->transform(), Vec3(scale), time);
    co_await GameDelay(time);
}
