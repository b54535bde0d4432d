/*
 * Keeps the running tweens in one list and steps them once a frame; the functions of `Tweens`
 * build a tween, put it in that list through `Play` and then adjust it. Killing only marks a tween
 * as ended. Entries leave the list at the end of the runner's `Step`, so indices stay valid while
 * callbacks add or kill tweens.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/base/list.h"
#include "engine/base/random.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

class TweenRunner {
public:
    TweenRunner() {
        App::On(Phase::Tweens, [this] { Step(); });
        App::On(Phase::Quit, [this] { KillAll(); });
    }
    ~TweenRunner() { KillAll(); }

    void Kill(const TweenId& id) {
        // An empty identifier equals that of every tween that was given none, and would kill them
        // all.
        if (id == TweenId()) return;
        const auto* target = std::get_if<Handle<Tracked>>(&id);
        const auto* record = std::get_if<Ref<Counted>>(&id);
        KillThose([&](const Tween& tween) {
            // An empty handle is ruled out for the same reason: it would match the tweens without
            // a target. Tweens that a sequence has taken over leave the list at the next step, and
            // are then not found here.
            return tween.id_ == id || (target && *target && tween.target_ == *target) || (record && *record == &tween);
        });
    }

    void KillAll() {
        KillThose([](const Tween&) { return true; });
    }

    std::vector<Ref<Tween>> tweens;

private:
    template <class Match>
    void KillThose(Match match) {
        // The size is read anew each time, since releasing callbacks can run code that adds
        // tweens.
        for (size_t i = 0; i < tweens.size(); ++i) {
            if (match(*tweens[i])) tweens[i]->Kill();
        }
    }

    void Step() {
        const Seconds delta = Time::Delta();
        const Seconds unscaledDelta = Time::UnscaledDelta();
        bool someLeft = false;
        // The count is fixed beforehand, so a tween added by a callback waits for the next frame.
        // Adding may move the list's storage, but `tween` refers to the object itself and stays
        // valid.
        for (size_t i = 0, count = tweens.size(); i < count; ++i) {
            Tween& tween = *tweens[i];
            const Seconds step = tween.unscaled_ ? unscaledDelta : delta;
            // While scaled time stands still, scaled tweens are not stepped, so even one of zero
            // duration waits. A step that fails ends its own tween, and the others go on.
            if (!tween.IsActive() || (!tween.nested_ && step > 0 && !Guarded([&] { tween.Step(step); }))) tween.Kill();
            someLeft |= tween.ended_ || tween.nested_;
        }
        if (someLeft) std::erase_if(tweens, [](const Ref<Tween>& tween) { return tween->ended_ || tween->nested_; });
    }
};

namespace {

// Moves along a fixed path of offsets around the local position found when the delay is over.
class Shake final : public Tween {
public:
    Shake(Handle<Transform> transform, Seconds duration, std::vector<Vec3> offsets)
        : Tween(duration), transform_(transform), offsets_(std::move(offsets)) {}

private:
    void Begin() override { rest_ = transform_->localPosition(); }

    void Apply(float progress) override {
        const int last = static_cast<int>(offsets_.size()) - 1;
        const float along = Clamp01(progress) * static_cast<float>(last);
        // With 5 offsets, progress 0.6 gives 2.4: four tenths of the way from offset 2 to offset
        // 3. At progress 1 the limit makes it the end of the last stretch, so `from + 1` stays in
        // range.
        const int from = std::min(ToInt(along), last - 1);
        transform_->SetLocalPosition(rest_ +
                                     Lerp(offsets_[from], offsets_[from + 1], along - static_cast<float>(from)));
    }

    Handle<Transform> transform_;
    std::vector<Vec3> offsets_;
    Vec3 rest_;
};

}  // namespace

Ref<Tween> Tweens::Play(Ref<Tween> tween) { return Service<TweenRunner>().tweens.emplace_back(std::move(tween)); }

Ref<Tween> Tweens::Move(Handle<Transform> transform, Vec3 end, Seconds duration) {
    return Of(transform, &Transform::position, &Transform::SetPosition, end, duration);
}

Ref<Tween> Tweens::MoveAxis(Handle<Transform> transform, int axis, float end, Seconds duration) {
    CheckedIndex(axis, 3);
    const auto get = [=] { return transform->position()[axis]; };
    // Reads the position anew at each step and replaces one coordinate, so tweens of other axes
    // can run on the same transform.
    const auto set = [=](float value) {
        Vec3 position = transform->position();
        position[axis] = value;
        transform->SetPosition(position);
    };
    return Of(transform, get, set, end, duration);
}

Ref<Tween> Tweens::LocalMove(Handle<Transform> transform, Vec3 end, Seconds duration) {
    return Of(transform, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}

Ref<Tween> Tweens::Scale(Handle<Transform> transform, Vec3 end, Seconds duration) {
    return Of(transform, &Transform::localScale, &Transform::SetLocalScale, end, duration);
}

Ref<Tween> Tweens::ShakePosition(Handle<Transform> transform, Seconds duration, float strength, int vibrato,
                                 float randomness) {
    constexpr int kMaxThrows = 10000;
    const int throws = Clamp(ToInt(double{duration} * vibrato), 2, kMaxThrows);
    // The first and last offsets stay zero, which makes the shake start and end at rest. At least
    // 2 throws leave at least one offset between them.
    std::vector<Vec3> offsets(throws + 1);
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 1; i < throws; ++i) {
        // With 5 throws the four offsets between reach 1, 0.8, 0.6 and 0.4 times `strength`.
        const float reach = strength * (1 - static_cast<float>(i - 1) / static_cast<float>(throws));
        offsets[i] = AngleAxis(angle, kForward) * kRight * reach;
        angle += 180 + Random::Range(-randomness, randomness);
    }
    return Play(MakeRef<Shake>(&*transform, duration, std::move(offsets)))->SetEase(Ease::Linear)->SetTarget(transform);
}

Ref<Sequence> Tweens::NewSequence() { return Play(MakeRef<Sequence>()).As<Sequence>(); }

void Tweens::Kill(const TweenId& id) { Service<TweenRunner>().Kill(id); }

void Tweens::KillAll() { Service<TweenRunner>().KillAll(); }

int Tweens::ActiveCount() {
    // The list may still hold ended tweens until the next step, so its size would be too high.
    return static_cast<int>(std::ranges::count_if(Service<TweenRunner>().tweens, &Tween::IsActive));
}
