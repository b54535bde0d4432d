#pragma once

#include "engine/animation/pose.h"

/// What `Animator` and `Animation` share: one clip at a time, in scaled time, in the frame's animation phase.
class ClipPlayer : public Component {
public:
    /// None while nothing is played.
    const Ref<AnimationClip>& currentClip() const { return clip_; }

protected:
    void Awake() override;

    /// Starts at `time`, and takes `fade` to get there from the present pose. `clip` may be none.
    void Begin(Ref<AnimationClip> clip, bool loop, Seconds time, Seconds fade);
    /// Moves on by `delta` at `speed`, poses the object and then sends the events passed, a loop's at most twice.
    void Advance(Seconds delta, float speed);
    /// How much of the clip has been played, where 1 is all of it. It counts on past the end.
    float progress() const;

private:
    struct Players;

    virtual void Animate(Seconds delta) = 0;
    void SendEvents(double from, double to, bool includeFrom);
    void Send(const AnimationEvent& event);

    Pose pose_;
    Ref<AnimationClip> clip_;
    double time_ = 0;  ///< Never wrapped.
    Seconds fade_ = 0;
    Seconds faded_ = 0;
    bool loop_ = false;
    bool atBeginning_ = false;
    uint32_t beginCount_ = 0;
};
