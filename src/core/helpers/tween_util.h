#pragma once

#include "engine/tween/tweens.h"

/// Value tweens that report each step. `isLoop` is the number of cycles: 0 and 1 play once, -1 has no
/// end. Any callback may be missing.
namespace TweenUtil {

Ref<Tween> DoMoveInt(int isLoop, LoopType loopType, int curValue, int targetValue, Seconds time, Seconds delayTime,
                     Ease ease, Callback<void(int)> onProgress, Action onComplete);
Ref<Tween> DoMoveFloat(int isLoop, LoopType loopType, float curValue, float targetValue, Seconds time,
                       Seconds delayTime, Ease ease, Callback<void(float)> onProgress, Action onComplete,
                       Action onStepComplete);
Ref<Tween> DoMoveVector(int isLoop, LoopType loopType, Vec3 curValue, Vec3 targetValue, Seconds time, Seconds delayTime,
                        Ease ease, Callback<void(Vec3)> onProgress, Action onComplete);

/// Neither completes what it kills.
inline void CleanTween(const TweenId& objId) { Tweens::Kill(objId); }
inline void CleanAllTween() { Tweens::KillAll(); }

/// Runs the tween again, from its present value to `value`. Throws when it drives another type of value.
void ReSetTweenValue(Ref<Tween> obj, double value);
void ReSetTweenValue(Ref<Tween> obj, Vec3 value);

}  // namespace TweenUtil
