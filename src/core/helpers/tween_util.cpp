/*
 * Builds tweens that drive a number or a vector held outside any object, and report it to a
 * callback at each update. The three public makers share one template, which differs only in the
 * value's type. That type stays fixed for the tween's life, so giving a running tween a new target
 * must first find out which type it drives.
 */
#include "core/helpers/tween_util.h"

#include <memory>

namespace {

template <class T>
Ref<Tween> DoMove(int isLoop, LoopType loopType, T curValue, T targetValue, Seconds time, Seconds delayTime, Ease ease,
                  Callback<void(T)> onProgress, Action onComplete) {
    // Shared by the getter, the setter and the update callback, so it lives on after this function
    // returns. From 0 to 10 it starts at 0, and onProgress gets whatever the setter stored last.
    const auto value = std::make_shared<T>(curValue);
    const Ref<Tween> tween =
        Tweens::To([value] { return *value; }, [value](T now) { *value = now; }, targetValue, time);
    if (onProgress) {
        // The tween outlives its own callbacks, and it ends with whoever listens to it.
        tween->OnUpdate([value, onProgress, self = tween.Get()] {
            // Tested again at each update: a callback that was missing from the start never gets
            // here, while one whose listener has gone since ends the tween.
            if (onProgress) {
                onProgress(*value);
            } else {
                self->Kill();
            }
        });
    }
    return tween->OnComplete(std::move(onComplete))->SetDelay(delayTime)->SetEase(ease)->SetLoops(isLoop, loopType);
}

template <class T>
void Retarget(const Ref<Tween>& tween, T value) {
    auto* typed = dynamic_cast<ValueTween<T>*>(&*tween);
    if (!typed) throw Error("the tween drives another type of value");
    typed->Retarget(value);
}

}  // namespace

Ref<Tween> TweenUtil::DoMoveInt(int isLoop, LoopType loopType, int curValue, int targetValue, Seconds time,
                                Seconds delayTime, Ease ease, Callback<void(int)> onProgress, Action onComplete) {
    return DoMove(isLoop, loopType, curValue, targetValue, time, delayTime, ease, onProgress, onComplete);
}

Ref<Tween> TweenUtil::DoMoveFloat(int isLoop, LoopType loopType, float curValue, float targetValue, Seconds time,
                                  Seconds delayTime, Ease ease, Callback<void(float)> onProgress, Action onComplete,
                                  Action onStepComplete) {
    return DoMove(isLoop, loopType, curValue, targetValue, time, delayTime, ease, onProgress, onComplete)
        ->OnStepComplete(std::move(onStepComplete));
}

Ref<Tween> TweenUtil::DoMoveVector(int isLoop, LoopType loopType, Vec3 curValue, Vec3 targetValue, Seconds time,
                                   Seconds delayTime, Ease ease, Callback<void(Vec3)> onProgress, Action onComplete) {
    return DoMove(isLoop, loopType, curValue, targetValue, time, delayTime, ease, onProgress, onComplete);
}

void TweenUtil::ReSetTweenValue(Ref<Tween> obj, double value) {
    // An int tween gets a converted number. Any other is taken for a float tween, so a Vec3 tween
    // makes Retarget throw.
    if (obj.As<ValueTween<int>>()) {
        Retarget(obj, ToInt(value));
    } else {
        Retarget(obj, static_cast<float>(value));
    }
}

void TweenUtil::ReSetTweenValue(Ref<Tween> obj, Vec3 value) { Retarget(obj, value); }
