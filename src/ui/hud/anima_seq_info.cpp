/*
 * Plays a text animation by applying timed items to a RectTransform and a text. Play prepares a
 * state for each item and moves the target to its start; each Step then runs the items in list
 * order against one clock. StepItem waits for an item's start, draws its random goal once, and
 * interpolates until the item lands on its end value. When the last item is done, Complete calls
 * the callbacks. The configuration must be set before Play, and Recycle must come between two
 * runs, because Play does not reset the states.
 */
#include "ui/hud/anima_seq_info.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/clock.h"
#include "ui/hud/float_txt_utils.h"

using enum AnimaPropertyType;

namespace {

void ReportUnknown(AnimaPropertyType type, std::string_view stage) {
    Log::Error("unimplements FloatTxtAnimaPropertyType.{}, in {} properties", static_cast<int>(type), stage);
}

}  // namespace

float AnimaSeqInfo::Evaluate(EaseType easeType, Seconds time, Seconds duration) {
    // The config may hold any number, and an unknown one eases as OutQuad. Ease numbers the same
    // curves one higher, so Linear goes from 0 to 1. The duration must not be 0, which StepItem
    // sees to.
    const bool known = easeType >= EaseType::Linear && easeType <= EaseType::InOutCirc;
    return Eased(known ? static_cast<Ease>(static_cast<int>(easeType) + 1) : Ease::OutQuad, time / duration);
}

void AnimaSeqInfo::Play() {
    CheckAndModArraySize();
    time = 0;
    playing = true;
    if (rect_trs_target) rect_trs_target->SetLocalPosition({start_pos, 0});
}

void AnimaSeqInfo::CheckAndModArraySize() {
    const Handle<FloatTxtUtils> runner = FloatTxtUtils::Inst();
    const size_t longest = runner ? runner->max_seq_count() : 0;
    // The states only grow. Sizing them for the longest sequence that the runner knows spares a
    // reused object from growing again later.
    states_.resize(std::max({states_.size(), longest, seq_cfg_info->anima_seq_item_list.size()}));
}

void AnimaSeqInfo::Step() {
    // A sequence whose target has gone completes at once, so its callbacks still run.
    if (!playing || !rect_trs_target || !txt_target) return Complete();

    const int count = static_cast<int>(seq_cfg_info->anima_seq_item_list.size());
    // Where two running items drive the same property, the later one in the list wins.
    for (int idx = 0; idx < count; ++idx) StepItem(idx);
    // The clock still stands at 0 in the first step. A last item with start 0 and duration 0 is
    // applied in that step, and the sequence completes in the next.
    if (states_.at(count - 1).complete && time > 0) return Complete();
    time += Time::Delta();
}

void AnimaSeqInfo::StepItem(int idx) {
    const AnimaSeqItemCfgInfo& item = Item(idx);
    ItemState& state = states_.at(idx);
    // An item with start 0.2 and duration 0.3 is skipped until the clock reaches 0.2 and lands in
    // the first step past 0.5.
    if (state.complete || item.start > time) return;
    // Drawn once and kept; a new draw in each frame would make the target jitter.
    if (!state.playing_ran_porp) state.playing_ran_porp = DrawTarget(idx);

    // A zero duration completes here, before Evaluate could divide by it.
    state.complete = item.duration == 0 || time > item.start + item.duration;
    if (state.complete) return SetProperty(item, idx);
    // Read when the item first interpolates, not in Play, so it carries on from where earlier
    // items have brought the target.
    if (!state.init_prop) state.init_prop = PresentValue(item.propertyType);
    Interpolate(item, state);
}

const AnimaSeqItemCfgInfo& AnimaSeqInfo::Item(int idx) const { return seq_cfg_info->anima_seq_item_list.at(idx); }

AnimaSeqInfo::PlayingRanProp AnimaSeqInfo::DrawTarget(int idx) const {
    const AnimaPropertyType type = Item(idx).propertyType;
    return {type == Pos ? _GenerateRanPos(idx) : Vec2(), type == Rot ? _GenerateRanRot(idx) : Vec3()};
}

Vec2 AnimaSeqInfo::_GenerateRanPos(int idx) const {
    const Property& prop = Item(idx).prop;
    const Vec2 direction = prop.pos_dir_type == eFloatTxtPosDirType::A2V ? a2v_dir : prop.fixed_dir;
    const Vec2 stray = prop.pos_OR.RanR ? Random::InsideUnitCircle() * prop.pos_OR.R : Vec2();
    // The direction is not normalised, so a fixed_dir of length 2 doubles the distance. From (10,
    // 0) along (1, 0) with O 50 and R 5, the goal lies within 5 of (60, 0).
    return start_pos + direction * prop.pos_OR.O + stray;
}

Vec3 AnimaSeqInfo::_GenerateRanRot(int idx) const {
    const ORInfo& angle = Item(idx).prop.rot_OR;
    // Spreads a random value from 0 to 1 over both sides: O 30 with R 10 gives 20 to 40 degrees.
    return {0, 0, angle.O + (angle.RanR ? angle.R * (2 * Random::Value() - 1) : 0)};
}

// The type stored for each kind must be the one that Interpolate asks for, or std::get throws.
AnimaSeqInfo::Property_Union AnimaSeqInfo::PresentValue(AnimaPropertyType type) const {
    switch (type) {
        case Pos: return Vec3(Vec2(rect_trs_target->localPosition()), 0);
        case Scale: return rect_trs_target->localScale();
        case Fade: return txt_target->alpha();
        case Rot: return rect_trs_target->localRotation();
        case Interval: return {};
    }
    ReportUnknown(type, "initialize");
    return {};
}

void AnimaSeqInfo::Interpolate(const AnimaSeqItemCfgInfo& item, const ItemState& state) {
    const float k = Evaluate(item.easeType, time - item.start, item.duration);
    // The end value's type picks the stored alternative: a Vec3 for position and scale, a float
    // for alpha, a rotation for Rot.
    const auto toward = [&]<class T>(T end) { return Lerp(std::get<T>(*state.init_prop), end, k); };
    RectTransform& target = *rect_trs_target;
    switch (item.propertyType) {
        case Pos: return target.SetLocalPosition(toward(Vec3(state.playing_ran_porp->pos, 0)));
        // Only x and y are eased; z keeps its value until SetProperty writes the whole scale at
        // the end.
        case Scale: return target.SetLocalScale({Vec2(toward(item.prop.scale)), target.localScale().z});
        case Fade: return txt_target->SetAlpha(toward(item.prop.alpha));
        case Rot: return target.SetLocalRotation(toward(Euler(state.playing_ran_porp->rot)));
        case Interval: return;
    }
    ReportUnknown(item.propertyType, "update");
}

void AnimaSeqInfo::SetProperty(const AnimaSeqItemCfgInfo& item, int idx) {
    if (!rect_trs_target || !txt_target) return;
    const PlayingRanProp drawn = states_.at(idx).playing_ran_porp.value_or(PlayingRanProp());
    switch (item.propertyType) {
        case Pos: return rect_trs_target->SetLocalPosition({drawn.pos, 0});
        case Scale: return rect_trs_target->SetLocalScale(item.prop.scale);
        case Fade: return txt_target->SetAlpha(item.prop.alpha);
        case Rot: return rect_trs_target->SetLocalEulerAngles(drawn.rot);
        case Interval: return;
    }
    ReportUnknown(item.propertyType, "update");
}

// Leaves playing as it is, so a sequence that is stepped again without a Recycle completes again.
void AnimaSeqInfo::Complete() {
    // A caller's failure must not leave the sequence to complete again in every frame.
    if (OutsideOnComplete) Guarded([&] { OutsideOnComplete(this, OutsideOnCompleteArg); });
    // Comes last because a handler that recycles the sequence also drops the outside callback and
    // its argument.
    if (OnComplete) OnComplete(this);
}

void AnimaSeqInfo::Recycle() {
    // Resets the states in place and keeps their number for the next run.
    std::ranges::fill(states_, ItemState());
    time = 0;
    Clear();
}

void AnimaSeqInfo::Clear() {
    playing = false;
    seq_cfg_info = nullptr;
    rect_trs_target = nullptr;
    txt_target = nullptr;
    OnComplete = nullptr;
    OutsideOnComplete = nullptr;
    OutsideOnCompleteArg = nullptr;
}
