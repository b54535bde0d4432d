/*
 * Offers three ways to act after a wait: a coroutine, a tween's completion, and a component that
 * adds up frame times.
 */
#include "core/timers/delays.h"

#include "core/helpers/tween_util.h"
#include "engine/scene/clock.h"

Routine Util::DelayCall(Action action, Seconds delaySeconds) {
    co_await GameDelay(delaySeconds);
    if (action) action();
}

Ref<Tween> Util::CountDownTimeToDo(Seconds seconds, Action ac) {
    // The tween serves as a timer: `seconds` of 2 gives 2.1 in all.
    return TweenUtil::DoMoveFloat(1, LoopType::Incremental, 0, 1, 0.1f, seconds, Ease::Linear, nullptr, std::move(ac),
                                  nullptr);
}

void DelayDestorySelf::Describe(Description<DelayDestorySelf>& d) {
    d.Field("delayTimeMillisecond", &DelayDestorySelf::delayTimeMillisecond);
}

void DelayDestorySelf::Update() {
    timer += Time::Delta();
    if (timer >= FromMilliseconds(delayTimeMillisecond)) sceneObject()->Destroy();
}
