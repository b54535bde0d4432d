/*
 * Steps the active clip players in the animation phase and moves each through its clip. `Awake`
 * enrols a player with `Players`, whose `Step` calls `Animate`; a subclass uses `Begin` to change
 * clips and `Advance` to move on. `time_` runs on unwrapped, so that `SendEvents` can tell which
 * events lie between two times, even across the seam of a loop.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>

#include "engine/base/made_earlier.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

namespace {

/// Keeps times and speeds from scripts finite.
float Sane(float value) { return std::isnan(value) ? 0 : Clamp(value, -1e6f, 1e6f); }

}  // namespace

struct ClipPlayer::Players {
    Players() {
        App::On(Phase::Animation, [this] { Step(); });
    }

    void Step() {
        std::erase_if(all, [](Handle<ClipPlayer> player) { return !player; });
        if (std::exchange(grown, false)) std::sort(all.begin(), all.end(), MadeEarlier());
        // The count is fixed beforehand: players that wake during the loop wait for the next
        // frame. Indices stay good when the list grows.
        for (size_t i = 0, count = all.size(); i < count; ++i) {
            ClipPlayer& player = *all[i];
            if (player.isActiveAndEnabled() && !player.doomed()) Guarded([&] { player.Animate(Time::Delta()); });
        }
    }

    std::vector<Handle<ClipPlayer>> all;
    bool grown = false;
};

void ClipPlayer::Awake() {
    Service<Players>().all.emplace_back(this);
    Service<Players>().grown = true;
}

void ClipPlayer::Begin(Ref<AnimationClip> clip, bool loop, Seconds time, Seconds fade) {
    clip_ = std::move(clip);
    // Wrapping divides by the length, so a clip without one does not loop.
    loop_ = loop && clip_ && clip_->length > 0;
    time_ = Sane(time);
    fade_ = fade;
    faded_ = 0;
    atBeginning_ = true;
    ++beginCount_;
    pose_.Begin(*transform(), clip_);
}

float ClipPlayer::progress() const {
    // Without a clip or a length this is 1, so an exit time of 1 is reached at once.
    return clip_ && clip_->length > 0 ? static_cast<float>(time_ / clip_->length) : 1;
}

void ClipPlayer::Advance(Seconds delta, float speed) {
    const double from = std::exchange(time_, time_ + Sane(delta * speed));
    // `floor` wraps backward play too: with a length of 2, -0.5 is shown as 1.5.
    const double shown = loop_ ? time_ - std::floor(time_ / clip_->length) * clip_->length : time_;
    faded_ += std::abs(Sane(delta));
    pose_.Apply(*transform(), static_cast<Seconds>(shown), faded_ < fade_ ? faded_ / fade_ : 1);
    // While the time stands still `atBeginning_` is kept, so an event right at the start waits for
    // the first movement.
    if (clip_ && from != time_) SendEvents(from, time_, std::exchange(atBeginning_, false));
}

void ClipPlayer::SendEvents(double from, double to, bool includeFrom) {
    const Ref<AnimationClip> clip = clip_;
    const uint32_t begun = beginCount_;
    const double way = to > from ? 1 : -1;
    const double firstLap = loop_ ? std::floor(from / clip->length) : 0;
    for (int lap = 0, laps = loop_ ? 2 : 1; lap < laps; ++lap) {
        for (size_t i = 0, count = clip->events.size(); i < count; ++i) {
            const AnimationEvent& event = clip->events[way > 0 ? i : count - 1 - i];
            // With a length of 2, a step from 1.9 to 2.6 starts in lap 0; an event at 0.5 fails
            // there and passes in lap 1, at 2.5. The end counts and the start does not, so the
            // next step does not repeat it.
            const double at = (firstLap + lap * way) * clip->length + event.time;
            const bool passed = ((at - from) * way > 0 || (includeFrom && at == from)) && (to - at) * way >= 0;
            // An event may have started another clip.
            if (passed && beginCount_ == begun) Send(event);
        }
    }
}

void ClipPlayer::Send(const AnimationEvent& event) {
    sceneObject()->ForEach<Component>([&](Component& component) {
        if (component.doomed()) return;
        for (const Kind::Method& method : component.kind().methods) {
            if (method.name == event.method) Guarded([&] { method.call(static_cast<Object*>(&component)); });
        }
        if (auto* handler = dynamic_cast<AnimationEventHandler*>(&component)) {
            Guarded([&] { handler->OnAnimationEvent(event); });
        }
    });
}
