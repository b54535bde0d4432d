/*
 * Loads animation clips, checks them and samples their tracks. Every value is held as four floats,
 * whatever it animates, so that one key type and one sampling routine serve positions, rotations,
 * scales and single numbers. Loading a track fills its keys and target; Finish then adds inherited
 * tracks, sorts the events, checks the keys and settles the length. Sample relies on those checks:
 * it needs at least one key, in order of time.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace {

Vec4 Parts(Quat rotation) { return {rotation.x, rotation.y, rotation.z, rotation.w}; }

Vec4 LoadValue(TrackProperty property, const Source& value) {
    // A number uses only the first part; the others stay 0.
    if (property == TrackProperty::Field) return {Read<float>(value), 0, 0, 0};
    return property == TrackProperty::Rotation ? Parts(Read<Quat>(value)) : Vec4(Read<Vec3>(value), 0);
}

void LoadField(AnimationTrack& track, std::string_view name) {
    // The name is split at its first dot: "Light.intensity" means the field "intensity" of the
    // kind "Light".
    const size_t dot = name.find('.');
    if (dot == name.npos) throw Error("a field is named as \"Kind.field\"");
    track.component = &Kinds::Named(name.substr(0, dot));
    for (const Kind::Field& field : track.component->fields) {
        if (field.name == name.substr(dot + 1)) track.field = &field;
    }
    if (!track.field || !track.component->isComponent) throw Error("no component has the field \"{}\"", name);
}

void LoadKeys(AnimationTrack& track, TrackProperty property, const Source& keys) {
    // Keys already present mean that an earlier member of this track supplied them.
    if (!track.keys.empty()) keys.Fail("a track has only one of position, rotation, scale and number");
    track.property = property;
    keys.ForEachItem([&](const Source& key) {
        if (key.Count() != 2) key.Fail("a key is [time, value]");
        track.keys.push_back({Read<float>(key.Item(0)), LoadValue(property, key.Item(1))});
    });
}

void CheckKeys(const AnimationTrack& track) {
    if (track.keys.empty()) throw Error("the track of \"{}\" has no keys", track.path);
    // Starting below every finite time lets the first key pass, even one with a negative time.
    Seconds previous = -kInfinity;
    for (const auto& [time, value] : track.keys) {
        if (!std::isfinite(time) || !IsFinite(Vec3(value)) || !std::isfinite(value.w)) {
            throw Error("the track of \"{}\" has a key that is not finite", track.path);
        }
        // Equal times are allowed and make the value jump at that moment.
        if (time < previous) throw Error("the keys of \"{}\" are not in order of time", track.path);
        previous = time;
    }
}

}  // namespace

Vec4 Blend(TrackProperty property, Vec4 from, Vec4 to, float t) {
    if (property != TrackProperty::Rotation) return LerpUnclamped(from, to, t);
    // The quaternion's constructor takes w first, whereas the four parts are stored with w last.
    // Rotations use Slerp because blending the parts one by one would not keep unit length.
    return Parts(Slerp(Quat(from.w, from.x, from.y, from.z), Quat(to.w, to.x, to.y, to.z), t));
}

Vec4 AnimationTrack::Sample(Seconds time) const {
    // Finds the first key later than `time`, so a key exactly at `time` counts as already reached.
    // Of several keys with the same time, the last one wins.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](Seconds t, const Key& key) { return t < key.time; });
    // Before the first key its value holds.
    if (next == keys.begin()) return next->value;
    const Key& last = next[-1];
    if (stepped || next == keys.end()) return last.value;
    // The divisor is above 0, because the next key is later than `time` and the last one is not.
    // With keys at 1 and 3, time 1.5 gives 0.5 / 2 = 0.25.
    return Blend(property, last.value, next->value, (time - last.time) / (next->time - last.time));
}

void Codec<AnimationTrack>::Load(AnimationTrack& track, const Source& source) {
    source.ForEachMember([&](const std::string& key, const Source& value) {
        if (key == "path") return Read(value, track.path);
        if (key == "stepped") return Read(value, track.stepped);
        if (key == "position") return LoadKeys(track, TrackProperty::Position, value);
        if (key == "rotation") return LoadKeys(track, TrackProperty::Rotation, value);
        if (key == "scale") return LoadKeys(track, TrackProperty::Scale, value);
        if (key == "number") return LoadKeys(track, TrackProperty::Field, value);
        if (key == "field") return LoadField(track, value.Text());
        value.Fail("a track has no such field");
    });
    // Checked after all members are read, since the two may come in either order.
    if ((track.property == TrackProperty::Field) != (track.field != nullptr)) {
        source.Fail("\"field\" and \"number\" go together");
    }
}

void AnimationEvent::Describe(Description<AnimationEvent>& d) {
    d.Field("time", &AnimationEvent::time)
        .Field("method", &AnimationEvent::method)
        .Field("value", &AnimationEvent::value);
}

void AnimationClip::Describe(Description<AnimationClip>& d) {
    d.Field("name", &AnimationClip::name)
        .Field("from", &AnimationClip::from_)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events)
        .Check(&AnimationClip::Finish);
}

void AnimationClip::Finish() {
    // Only the tracks are inherited, and they go before the clip's own. Emptying `from_` lets go
    // of the other clip and keeps a second call from adding its tracks again.
    if (const Ref<AnimationClip> from = std::exchange(from_, nullptr)) {
        tracks.insert(tracks.begin(), from->tracks.begin(), from->tracks.end());
    }
    if (length < 0) throw Error("a clip's length cannot be negative");
    // The sort is stable, so events at the same time keep their written order. The range check
    // below needs the earliest in front and the latest at the back.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });

    Seconds end = events.empty() ? 0 : events.back().time;
    // A length of 0 means that it is still to be derived, so there is no upper limit to test yet.
    if (!events.empty() && (events.front().time < 0 || (length > 0 && end > length))) {
        throw Error("an event lies outside the clip");
    }
    for (const AnimationTrack& track : tracks) {
        CheckKeys(track);
        end = std::max(end, track.keys.back().time);
    }
    // With the last event at 0.8 and the latest key at 1.5, the length becomes 1.5. A given length
    // is kept, even if keys lie beyond it.
    if (length == 0) length = end;
}

bool AnimationClip::IsNamed(std::string_view wanted) const {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is compared.
    return name == wanted || std::string_view(name).substr(name.rfind('/') + 1) == wanted;
}
