#pragma once

#include <type_traits>

#include "engine/scene/transform.h"
#include "engine/tween/sequence.h"

/// Makes tweens. Each runs by itself, from this frame's tween step on, until it ends.
namespace Tweens {

Ref<Tween> Play(Ref<Tween> tween);

/// `T` is int, float, a vector or a colour.
template <class T>
Ref<Tween> To(Callback<std::type_identity_t<T>()> get, Callback<void(std::type_identity_t<T>)> set, T end,
              Seconds duration) {
    return Play(MakeRef<ValueTween<T>>(std::move(get), std::move(set), end, duration));
}

/// A property of a component, which becomes the tween's target:
/// `Tweens::Of(image, &Image::color, &Image::SetColor, kWhite, 0.3f)`.
template <class Target, class Get, class Set, class T>
Ref<Tween> Of(Handle<Target> target, Get get, Set set, T end, Seconds duration) {
    Target* object = &*target;
    return To<T>({object, get}, {object, set}, end, duration)->SetTarget(target);
}

Ref<Tween> Move(Handle<Transform> transform, Vec3 end, Seconds duration);
/// One coordinate of the world position: 0 for x, 1 for y, 2 for z.
Ref<Tween> MoveAxis(Handle<Transform> transform, int axis, float end, Seconds duration);
Ref<Tween> LocalMove(Handle<Transform> transform, Vec3 end, Seconds duration);
Ref<Tween> Scale(Handle<Transform> transform, Vec3 end, Seconds duration);

/// Throws the local position about in its x-y plane, `vibrato` times a second and less and less far,
/// and ends where it began. Each throw goes the opposite way, give or take `randomness` degrees.
Ref<Tween> ShakePosition(Handle<Transform> transform, Seconds duration, float strength, int vibrato, float randomness);

Ref<Sequence> NewSequence();

/// Kills each tween that is `id`, has it as its identifier or has it as its target.
void Kill(const TweenId& id);
void KillAll();
int ActiveCount();

}  // namespace Tweens
