/*
 * Plays pooled text sequences in two phases, so that completions can't disturb the list being
 * walked. `Push` fills a sequence, starts it and adds it to `playing_list`. `Update` steps a copy
 * of that list, during which completions merely mark sequences, and then moves the marked ones
 * back to the pool.
 */
#include "ui/hud/float_txt_utils.h"

#include "core/driver.h"
#include "engine/base/log.h"

void FloatTxtUtils::Describe(Description<FloatTxtUtils>& d) {
    d.Field("PAM_normal", &FloatTxtUtils::PAM_normal)
        .Field("PAM_critical", &FloatTxtUtils::PAM_critical)
        .Field("MAP_normal", &FloatTxtUtils::MAP_normal)
        .Field("MAP_critical", &FloatTxtUtils::MAP_critical);
}

Handle<FloatTxtUtils> FloatTxtUtils::Inst() { return DriverSlot<FloatTxtUtils>(); }

void FloatTxtUtils::Awake() {
    // A second runner leaves the slot to the first and isn't kept across scenes.
    if (Inst()) return Log::Warning("FloatTxtUtils._inst != null");
    DriverSlot<FloatTxtUtils>() = this;
    sceneObject()->KeepAcrossScenes();
}

int FloatTxtUtils::max_seq_count() {
    // Zero means not computed yet. Once a longer count is found it is kept, so later changes to
    // the configurations don't show.
    if (_max_seq_count != 0) return _max_seq_count;
    for (const Ref<AnimaSeqCfgInfo>& cfg : cfg_info_list()) {
        if (cfg) _max_seq_count = std::max(_max_seq_count, static_cast<int>(cfg->anima_seq_item_list.size()));
    }
    return _max_seq_count;
}

Ref<AnimaSeqInfo> FloatTxtUtils::Push(const FloatTxtArg& arg) {
    if (!arg.cfg_Info || arg.cfg_Info->anima_seq_item_list.empty()) {
        Log::Error("arg.cfg_Info.anima_seq_item_list.Count == 0");
        return nullptr;
    }
    const Ref<AnimaSeqInfo> seq = pool.empty() ? MakeRef<AnimaSeqInfo>() : pool.back();
    if (!pool.empty()) pool.pop_back();
    seq->rect_trs_target = arg.rectTRS_target;
    seq->txt_target = arg.txt_target;
    seq->start_pos = arg.start_pos;
    seq->a2v_dir = arg.a2v_dir;
    seq->seq_cfg_info = arg.cfg_Info;
    seq->OutsideOnComplete = arg.onComplete;
    seq->OutsideOnCompleteArg = arg.onCompleteArg;
    // Leads back to `Clear(seq)`, which marks the sequence for `Update` to recycle.
    seq->OnComplete = completion_;
    seq->Play();
    return playing_list.emplace_back(seq);
}

void FloatTxtUtils::Update() {
    playing_bk_list = playing_list;
    // By index and by copy: a completion may clear the runner.
    for (size_t i = 0; i < playing_bk_list.size(); ++i) Ref(playing_bk_list[i])->Step();

    for (const Ref<AnimaSeqInfo>& seq : marked_) {
        // A marked sequence that is no longer playing is skipped; otherwise it could enter the
        // pool twice and be handed to two texts.
        if (std::erase(playing_list, seq) == 0) continue;
        seq->Recycle();
        pool.push_back(seq);
    }
    marked_.clear();
}

// The sequence stays in `playing_list`, and so in `PlayingCount`, until `Update` recycles it.
Ref<AnimaSeqInfo> FloatTxtUtils::Pop() {
    const auto oldest = std::ranges::find_if(playing_list, [&](const auto& seq) { return !IsMarked(seq); });
    return oldest == playing_list.end() ? nullptr : marked_.emplace_back(*oldest);
}

void FloatTxtUtils::Clear(Ref<AnimaSeqInfo> seq) {
    if (!IsMarked(seq)) marked_.push_back(std::move(seq));
}

void FloatTxtUtils::Clear() {
    for (const Ref<AnimaSeqInfo>& seq : playing_list) seq->Clear();
    // Emptying `playing_bk_list` also ends the loop in `Update` when a completion calls this.
    for (Sequences* list : {&pool, &playing_list, &playing_bk_list, &marked_}) list->clear();
}
