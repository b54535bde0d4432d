#pragma once

#include <string>
#include <vector>

#include "engine/base/description.h"

enum class TrackProperty { Position, Rotation, Scale, Field };

/// One local property of a transform, or one number of a component, over time. Outside its keys it holds the nearer
/// one.
struct AnimationTrack {
    struct Key {
        Seconds time = 0;
        Vec4 value;  ///< x, y, z, and for a rotation w; for a field, x.
    };

    /// There must be a key.
    Vec4 Sample(Seconds time) const;

    /// From the object that plays the clip, as `Transform::Find` takes it; empty for that object itself.
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<Key> keys;
    /// Each key holds until the next instead of heading for it.
    bool stepped = false;
    /// For `Field`: a kind of component and a `float` in its description.
    const Kind* component = nullptr;
    const Kind::Field* field = nullptr;
};

/// Part of the way from one value of a property to another. A rotation goes the short way round.
Vec4 Blend(TrackProperty property, Vec4 from, Vec4 to, float t);

/// When a clip passes `time`, the method of that name is called on each component of the playing
/// object whose description lists one.
struct AnimationEvent {
    static void Describe(Description<AnimationEvent>& d);

    Seconds time = 0;
    std::string method;
    int value = 0;
};

/// A component that is also this hears every event of the clips that its object plays, with its value.
class AnimationEventHandler {
public:
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;

protected:
    ~AnimationEventHandler() = default;
};

class AnimationClip final : public Asset {
public:
    static void Describe(Description<AnimationClip>& d);

    /// Whoever fills a clip by hand calls this last. It orders the events, gives a clip without a
    /// length that of its keys and events, and throws when the clip cannot be played.
    void Finish();
    /// By its whole name, or by what follows the folders in it.
    bool IsNamed(std::string_view wanted) const;

    Seconds length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

private:
    Ref<AnimationClip>
        from_;  ///< While loading: a clip whose tracks are taken over, as a model's are to give it events.
};

/// {"path": "body/arm", "position": [[time, [x, y, z]], ...]}, or the same with "rotation" or "scale",
/// or with "field": "Kind.name" and "number": [[time, x], ...].
template <>
struct Codec<AnimationTrack> {
    static void Load(AnimationTrack& track, const Source& source);
};
