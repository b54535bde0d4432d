#pragma once

#include "ui/hud/anima_seq_info.h"

/// Runs the text animations, and holds those of the damage numbers. It stands in the first scene and is
/// kept across scene loads.
class FloatTxtUtils final : public Component {
public:
    static void Describe(Description<FloatTxtUtils>& d);
    /// The first runner, for as long as it lives.
    static Handle<FloatTxtUtils> Inst();

    /// The sequence moves from the next step on. A configuration without items is logged and gives none.
    Ref<AnimaSeqInfo> Push(const FloatTxtArg& arg);
    /// Has the oldest sequence that is not marked yet recycled, and gives it.
    Ref<AnimaSeqInfo> Pop();
    /// Marks a sequence to be recycled at the end of this step or the next.
    void Clear(Ref<AnimaSeqInfo> seq);
    /// Drops every sequence without completing it.
    void Clear();
    void OnSeqInfoComplete(Ref<AnimaSeqInfo> seq) { Clear(std::move(seq)); }

    /// Marked sequences count too.
    int PlayingCount() const { return static_cast<int>(playing_list.size()); }
    std::array<Ref<AnimaSeqCfgInfo>, 4> cfg_info_list() const {
        return {PAM_normal, PAM_critical, MAP_normal, MAP_critical};
    }
    /// The item count of the longest of the four.
    int max_seq_count();

    // "Player attacks monster", for any victim but the player, and "monster attacks player".
    Ref<AnimaSeqCfgInfo> PAM_normal = MakeRef<AnimaSeqCfgInfo>();
    Ref<AnimaSeqCfgInfo> PAM_critical = MakeRef<AnimaSeqCfgInfo>();
    Ref<AnimaSeqCfgInfo> MAP_normal = MakeRef<AnimaSeqCfgInfo>();
    Ref<AnimaSeqCfgInfo> MAP_critical = MakeRef<AnimaSeqCfgInfo>();

private:
    using Sequences = std::vector<Ref<AnimaSeqInfo>>;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { Clear(); }

    bool IsMarked(const Ref<AnimaSeqInfo>& seq) const { return std::ranges::count(marked_, seq) > 0; }

    int _max_seq_count = 0;
    Sequences pool;
    Sequences playing_list;
    /// What a step walks, so that completions may push and mark.
    Sequences playing_bk_list;
    Sequences marked_;
    Callback<void(Ref<AnimaSeqInfo>)> completion_{this, &FloatTxtUtils::OnSeqInfoComplete};
};
