#pragma once

#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace Util {

/// Waits in scaled time, then calls `action` if there is one.
Routine DelayCall(Action action, Seconds delaySeconds);
/// Calls `ac`, if there is one, after `seconds` and a tenth. Killing the tween cancels it.
Ref<Tween> CountDownTimeToDo(Seconds seconds, Action ac);

}  // namespace Util

/// Destroys its object after a span of scaled time.
class DelayDestorySelf final : public Component {
public:
    static void Describe(Description<DelayDestorySelf>& d);

    float delayTimeMillisecond = 3000;

private:
    void Update() override;

    Seconds timer = 0;
};
