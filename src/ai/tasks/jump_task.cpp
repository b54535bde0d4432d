/*
 * Picks the landing point of a limited jump, and ties tweens to an object through a component
 * whose `OnDisable` kills them.
 */
#include "ai/tasks/jump_task.h"

namespace {

class JumpTweens final : public Component {
public:
    void Add(Ref<Tween> tween) {
        std::erase_if(tweens_, [](const Ref<Tween>& old) { return !old->IsActive(); });
        tweens_.push_back(std::move(tween));
    }

private:
    void OnDisable() override {
        // The list is emptied before the kills, so nothing that they set off can disturb the loop.
        for (const Ref<Tween>& tween : std::exchange(tweens_, {})) tween->Kill();
    }

    std::vector<Ref<Tween>> tweens_;
};

}  // namespace

Ref<Tween> EndWhenOff(Handle<SceneObject> object, Ref<Tween> tween) {
    if (object->activeInHierarchy()) {
        object->GetOrAdd<JumpTweens>()->Add(tween);
    } else {
        tween->Kill();
    }
    return tween;
}

Vec3 LimitedJump::ChooseLandingPoint() {
    const Vec3 player = PlayerGroundPos();
    isCanCatchTarget = UpOrDownJumpDis <= 0 || DistanceTo(player) <= UpOrDownJumpDis;
    // With a limit of 5 and the player 8 away, the jump ends 5 along the way.
    return isCanCatchTarget ? player : MoveTowards(position(), player, UpOrDownJumpDis);
}
