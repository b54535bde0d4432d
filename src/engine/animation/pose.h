#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/scene/scene_object.h"

/// Writes clips to the transforms and components below one object. A track whose target is missing is passed over.
class Pose {
public:
    /// Changes to `clip`, which may be none. What the last clip moved and this one does not returns to
    /// where it was before any clip moved it.
    void Begin(Transform& root, Ref<AnimationClip> clip);
    /// `weight` runs from 0, the pose at `Begin`, to 1, the clip's own.
    void Apply(Transform& root, Seconds time, float weight);

private:
    /// One property that some clip has moved.
    struct Channel {
        Handle<Component> target;
        TrackProperty property;
        const Kind::Field* field = nullptr;
        Vec4 rest, from;
        const AnimationTrack* track = nullptr;  ///< In the present clip.
        bool returning = false;
    };

    /// The channel of each of a clip's tracks, or -1.
    struct Binding {
        Ref<AnimationClip> clip;
        std::vector<int> channels;
    };

    void Connect(Transform& root);
    const Binding& BindingOfClip(Transform& root);
    int ChannelOf(Transform& root, const AnimationTrack& track);

    Ref<AnimationClip> clip_;
    std::vector<Channel> channels_;
    std::vector<Binding> bindings_;
    uint32_t hierarchyVersion_ = 0;  ///< The one for which the bindings hold.
};
