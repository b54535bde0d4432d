/*
 * Shows one damage number from its start to the call of OnShowComplete. Init takes over a pooled
 * text, places it at the hit's position and starts one of two animations: a configured sequence
 * run by FloatTxtUtils, or the fixed tween built here. Both end in OnShowCompleteHandler, and
 * Clear then lets go of the text and the callback.
 */
#include "ui/hud/damage_item.h"

#include "engine/base/random.h"
#include "engine/tween/tweens.h"
#include "ui/hud/float_damage.h"
#include "ui/hud/float_txt_utils.h"
#include "ui/hud/screen_mapping.h"

namespace {

/// The fixed tween: a number leaps up, settles, stays for a while and falls back.
struct Leap {
    int minHeight;
    int maxHeight;
    float peakScale;
    float restScale;
    // Must not be less than two segments, 0.4 seconds, or the fall would overlap the settling.
    Seconds fallsAt;
};
constexpr Leap kNormalLeap{110, 200, 1.6f, 1.4f, 0.6f};
constexpr Leap kCriticalLeap{220, 300, 2.2f, 1.8f, 1.1f};
constexpr int kLeapSpread = 100;
// A normal number rises until 0.2, settles until 0.4, rests until 0.6 and is gone at 0.8 seconds.
// A critical one is gone at 1.3.
constexpr Seconds kSegment = 0.2f;

}  // namespace

// The parent and OnShowComplete must be set beforehand: the parent is used here, and the callback
// may run before Init returns.
void DamageItem::Init(DamageItemTxtGoWrapper wrapper, bool isPAM, Vec3 start_wpos, Vec2 a2v_dir, const std::string& msg,
                      bool criticalStrike) {
    txt_go_wrapper = std::move(wrapper);
    this->isPAM = isPAM;
    this->start_wpos = start_wpos;
    this->a2v_dir = a2v_dir;
    // Read from the member, because the parameter has been moved from.
    text = txt_go_wrapper.text;
    text_rect_trans = txt_go_wrapper.text_rect_trans;
    text_rect_trans->SetParent(text_parent_rect_trans);
    text_rect_trans->SetLocalScale(kOne);
    text->SetText(msg);
    _InitPosition(criticalStrike);
}

void DamageItem::_InitPosition(bool criticalStrike) {
    const Vec2 start = WorldToWidget(start_wpos, text_parent_rect_trans);
    text_rect_trans->SetLocalPosition({start, 0});
    // The text starts transparent, and the animation brings it into view.
    text->SetColor(kWhite.WithAlpha(0));
    if (FloatDamage::using_new_float_txt()) {
        PlaySequence(start, criticalStrike);
    } else {
        PlayFixedTween(criticalStrike);
    }
}

void DamageItem::PlaySequence(Vec2 start, bool criticalStrike) {
    const Handle<FloatTxtUtils> runner = FloatTxtUtils::Inst();
    if (!runner) return OnShowCompleteHandler();

    const Ref<AnimaSeqCfgInfo> cfg = isPAM ? (criticalStrike ? runner->PAM_critical : runner->PAM_normal)
                                           : (criticalStrike ? runner->MAP_critical : runner->MAP_normal);
    const FloatTxtArg::Completion onComplete{this, [this](auto, auto) { OnShowCompleteHandler(); }};
    // A refused sequence would never report its end, so the item is completed at once, as it is
    // without a runner.
    if (!runner->Push({isPAM, text_rect_trans, text, start, a2v_dir, cfg, onComplete})) OnShowCompleteHandler();
}

void DamageItem::PlayFixedTween(bool criticalStrike) {
    const Leap& leap = criticalStrike ? kCriticalLeap : kNormalLeap;
    const Vec2 start = text_rect_trans->anchoredPosition();
    const int sideways = Random::Range(-kLeapSpread, kLeapSpread);
    const Vec2 offset(sideways, Random::Range(leap.minHeight, leap.maxHeight));

    text_rect_trans->SetLocalScale(kZero);
    tween_ = Tweens::NewSequence();
    const auto segment = [&](Seconds at, Vec2 position, float scale, float alpha) {
        tween_->Insert(at, Tweens::Of(text_rect_trans, &RectTransform::anchoredPosition,
                                      &RectTransform::SetAnchoredPosition, position, kSegment));
        tween_->Insert(at, Tweens::Scale(text_rect_trans, Vec3(scale), kSegment));
        tween_->Insert(at, Tweens::Of(text, &Text::alpha, &Text::SetAlpha, alpha, kSegment));
    };
    segment(0, start + offset, leap.peakScale, 1);
    // The offset counts from the start, not from the peak. One of (40, 160) peaks there and
    // settles at (30, 120), before the last segment returns to the start.
    segment(kSegment, start + offset * 0.75f, leap.restScale, 1);
    segment(leap.fallsAt, start, 0, 0);
    tween_->SetTarget(text)->OnComplete({this, &DamageItem::OnShowCompleteHandler});
}

void DamageItem::OnShowCompleteHandler() {
    if (OnShowComplete) OnShowComplete(this);
}

void DamageItem::Clear() {
    // The tweens are found through the text and its transform, so they are killed before those
    // handles are dropped. Forgetting the sequence makes a second Clear skip this step.
    if (std::exchange(tween_, nullptr)) {
        // The sequence has the text as its target, so it goes too.
        Tweens::Kill(Handle<Tracked>(text));
        Tweens::Kill(Handle<Tracked>(text_rect_trans));
    }
    text = nullptr;
    text_rect_trans = nullptr;
    text_parent_rect_trans = nullptr;
    OnShowComplete = nullptr;
    txt_go_wrapper.Clear();
}
