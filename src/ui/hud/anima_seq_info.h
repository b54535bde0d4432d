#pragma once

#include <optional>
#include <variant>

#include "engine/base/callback.h"
#include "engine/widgets/text.h"
#include "ui/hud/anima_seq_cfg.h"

class AnimaSeqInfo;

/// What a text animation is started with.
struct FloatTxtArg {
    using Completion = Callback<void(Ref<AnimaSeqInfo>, Ref<Counted>)>;

    bool isPAM = false;
    Handle<RectTransform> rectTRS_target;
    Handle<Text> txt_target;
    /// In the local space of the target's parent.
    Vec2 start_pos;
    Vec2 a2v_dir;
    Ref<AnimaSeqCfgInfo> cfg_Info;
    /// The sequence is reused afterwards, so the caller must not keep it.
    Completion onComplete;
    Ref<Counted> onCompleteArg;
};

/// One running text animation. `FloatTxtUtils` sets it up, steps it and pools it.
class AnimaSeqInfo final : public Counted {
public:
    /// How far an item has come after `time`. An unknown kind counts as `OutQuad`.
    static float Evaluate(EaseType easeType, Seconds time, Seconds duration);

    void Play();
    /// One frame, in scaled time. The sequence also ends when it has lost a target.
    void Step();
    /// Makes it ready to be played again.
    void Recycle();
    /// Stops it and lets go of everything that it refers to.
    void Clear();
    /// Makes room for the longest configuration, so that playing again allocates nothing.
    void CheckAndModArraySize();

    Vec2 _GenerateRanPos(int idx) const;
    Vec3 _GenerateRanRot(int idx) const;
    /// Sets the item's end value.
    void SetProperty(const AnimaSeqItemCfgInfo& item, int idx);

    Handle<RectTransform> rect_trs_target;
    Handle<Text> txt_target;
    Vec2 start_pos;
    Vec2 a2v_dir;
    Ref<AnimaSeqCfgInfo> seq_cfg_info;
    Seconds time = 0;
    bool playing = false;
    /// The runner's completion, which follows the caller's.
    Callback<void(Ref<AnimaSeqInfo>)> OnComplete;
    FloatTxtArg::Completion OutsideOnComplete;
    Ref<Counted> OutsideOnCompleteArg;

private:
    struct PlayingRanProp {
        Vec2 pos;
        Vec3 rot;
    };
    /// A position or a scale, an alpha, or a rotation.
    using Property_Union = std::variant<Vec3, float, Quat>;

    struct ItemState {
        bool complete = false;
        /// Drawn when the item is first reached.
        std::optional<PlayingRanProp> playing_ran_porp;
        /// Recorded when it first runs.
        std::optional<Property_Union> init_prop;
    };

    const AnimaSeqItemCfgInfo& Item(int idx) const;
    void StepItem(int idx);
    PlayingRanProp DrawTarget(int idx) const;
    Property_Union PresentValue(AnimaPropertyType type) const;
    void Interpolate(const AnimaSeqItemCfgInfo& item, const ItemState& state);
    void Complete();

    std::vector<ItemState> states_;
};
