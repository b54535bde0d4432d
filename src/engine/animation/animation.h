#pragma once

#include "engine/animation/clip_player.h"

/// The plain clip player: it plays one of its clips, by name, when it is told to.
class Animation final : public ClipPlayer {
public:
    static void Describe(Description<Animation>& d);

    /// Throws when it has no clip of that name. A clip named "clips/open" is also just "open".
    const Ref<AnimationClip>& Clip(std::string_view name) const;
    /// A negative speed plays backwards. A clip that does not loop stops at the end that it heads for.
    void Play(std::string_view name, Seconds time = 0, float speed = 1);
    /// The object stays as it is.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    std::vector<Ref<AnimationClip>> clips;
    /// The first clip starts whenever the component is switched on.
    bool playAutomatically = false;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Animate(Seconds delta) override;

    float speed_ = 1;
    bool playing_ = false;
};
