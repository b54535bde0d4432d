/*
 * Plays clips by name on top of the base player, which holds the current clip and its progress.
 * Play picks the clip, start and speed, and Animate then advances it until it ends or is stopped.
 */
#include "engine/animation/animation.h"

#include "engine/base/text.h"

void Animation::Describe(Description<Animation>& d) {
    d.Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
}

const Ref<AnimationClip>& Animation::Clip(std::string_view name) const {
    for (const Ref<AnimationClip>& clip : clips) {
        if (clip && clip->IsNamed(name)) return clip;
    }
    std::vector<std::string> names;
    for (const Ref<AnimationClip>& clip : clips) {
        if (clip) names.push_back(clip->name);
    }
    throw Error("\"{}\" has no clip \"{}\"; it has {}", this->name(), name, Listed(names));
}

void Animation::Play(std::string_view name, Seconds time, float speed) {
    // The lookup throws before anything changes, so a wrong name leaves the current playback
    // running.
    const Ref<AnimationClip>& clip = Clip(name);
    Begin(clip, clip->loop, time, 0);
    speed_ = speed;
    playing_ = true;
}

void Animation::OnEnable() {
    if (playAutomatically && !clips.empty() && clips.front()) Play(clips.front()->name);
}

void Animation::Animate(Seconds delta) {
    if (!playing_) return;
    Advance(delta, speed_);
    const bool ended = speed_ < 0 ? progress() <= 0 : progress() >= 1;
    // A clip of length 0 stops after one step even if it loops.
    if ((ended && !currentClip()->loop) || currentClip()->length == 0) Stop();
}
