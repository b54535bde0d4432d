/*
 * Writes a clip's values to transforms and component fields, blending from the pose found at
 * `Begin`. Each moved property has one channel, which outlives the clip and keeps in `rest` the
 * value from before the first clip. `Connect` points the channels at the present clip's tracks,
 * and `Apply` writes them. Bindings hold indices into `channels_`, so channels are removed only
 * when the bindings are cleared as well.
 */
#include "engine/animation/pose.h"

#include <algorithm>

namespace {

Vec4 ValueOf(const Component& target, TrackProperty property) {
    // A field is not read back, so it has no rest value: it is written without a fade and keeps
    // its last number when no track drives it.
    if (property == TrackProperty::Field) return {};
    const auto& transform = static_cast<const Transform&>(target);
    if (property == TrackProperty::Position) return {transform.localPosition(), 0};
    if (property == TrackProperty::Scale) return {transform.localScale(), 0};
    const Quat rotation = transform.localRotation();
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

void Write(Transform& transform, TrackProperty property, Vec4 value) {
    if (property == TrackProperty::Position) return transform.SetLocalPosition(value);
    if (property == TrackProperty::Scale) return transform.SetLocalScale(value);
    // `Quat` takes w first; the `Vec4` holds it last.
    transform.SetLocalRotation({value.w, value.x, value.y, value.z});
}

/// False, with the reason logged, when the field takes no such number.
bool WriteField(Component& target, const Kind::Field& field, float value) {
    const Json number(static_cast<double>(value));
    Resolver resolver;
    return Guarded([&] { field.load(static_cast<Object*>(&target), Source(number, field.name, resolver)); });
}

}  // namespace

void Pose::Begin(Transform& root, Ref<AnimationClip> clip) {
    clip_ = std::move(clip);
    for (Channel& channel : channels_) {
        // This must come before `Connect`, which clears the tracks. `from` is the live value, so a
        // clip begun in the middle of a fade starts without a jump.
        channel.returning |= channel.track != nullptr;
        if (channel.target) channel.from = ValueOf(*channel.target, channel.property);
    }
    Connect(root);
}

void Pose::Apply(Transform& root, Seconds time, float weight) {
    if (hierarchyVersion_ != root.hierarchyVersion()) Connect(root);
    for (Channel& channel : channels_) {
        Component* target = channel.target.Get();
        if (!target || !(channel.track || channel.returning)) continue;
        // At weight 1 the rest value is written one last time; after that the channel is left
        // alone and others may move it.
        channel.returning = !channel.track && weight < 1;

        const Vec4 value = channel.track ? channel.track->Sample(time) : channel.rest;
        if (!channel.field) {
            Write(static_cast<Transform&>(*target), channel.property,
                  weight < 1 ? Blend(channel.property, channel.from, value, weight) : value);
        } else if (channel.track && !WriteField(*target, *channel.field, value.x)) {
            // Stops trying, and logging, until `Connect` sets the tracks again.
            channel.track = nullptr;
        }
    }
}

void Pose::Connect(Transform& root) {
    if (std::exchange(hierarchyVersion_, root.hierarchyVersion()) != root.hierarchyVersion()) {
        bindings_.clear();
        std::erase_if(channels_, [](const Channel& channel) { return !channel.target; });
    }
    for (Channel& channel : channels_) channel.track = nullptr;
    if (!clip_) return;

    const std::vector<int>& indices = BindingOfClip(root).channels;
    for (size_t i = 0; i < indices.size(); ++i) {
        // If two tracks share a channel, the later one wins.
        if (indices[i] >= 0) channels_[indices[i]].track = &clip_->tracks[i];
    }
}

// A missing target is remembered as -1, so it is looked for again only after the hierarchy has
// changed.
const Pose::Binding& Pose::BindingOfClip(Transform& root) {
    const auto known = std::ranges::find(bindings_, clip_, &Binding::clip);
    if (known != bindings_.end()) return *known;
    Binding& binding = bindings_.emplace_back(Binding{clip_});
    for (const AnimationTrack& track : clip_->tracks) binding.channels.push_back(ChannelOf(root, track));
    return binding;
}

int Pose::ChannelOf(Transform& root, const AnimationTrack& track) {
    Handle<Component> target = track.path.empty() ? Handle(&root) : root.Find(track.path);
    if (target && track.field) target = target->sceneObject()->Get(*track.component);
    if (!target) return -1;

    const auto known = std::ranges::find_if(channels_, [&](const Channel& channel) {
        return channel.target == target && channel.property == track.property && channel.field == track.field;
    });
    // When nothing was found, this is already the index of the channel added below.
    const int index = static_cast<int>(known - channels_.begin());
    if (known == channels_.end()) {
        const Vec4 rest = ValueOf(*target, track.property);
        channels_.push_back({target, track.property, track.field, rest, rest});
    }
    return index;
}
