/*
 * Shows the player's health as a bar that follows the player, and as a glow when the player is
 * hurt. A changed health sets a flag, and RefreshPlayerBar then redraws number, fill and colour
 * from the battle data. The hurt event starts a short flash or, at low health, a pulse that
 * EndPulseIfHealed checks from Update.
 */
#include "battle/roles/player_control.h"
#include "core/helpers/tween_util.h"
#include "core/shared_state.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/hud/battle_view.h"
#include "ui/hud/battle_view_parts.h"
#include "ui/hud/screen_mapping.h"

namespace {

constexpr Vec2 kAboveFeet{0, 100};
constexpr Seconds kLagTime = 1;
// Of the authored width.
constexpr float kNarrowest = 0.2f;
constexpr float kWidest = 2;

/// At this share of the hit points or less, the glow pulses until the player is healed.
constexpr float kLowHealth = 0.3f;
constexpr float kGlowAlpha = 0.5f;
constexpr Seconds kFlashTime = 0.15f;
constexpr Seconds kPulseTime = 0.4f;

BattleDataRef PlayerData() {
    const Role player = Service<Data>().playerControl;
    return player ? player->battleData : nullptr;
}

}  // namespace

void BattleView::RefreshPlayerBar() {
    // The wish is kept for a player who comes later than the view.
    const BattleDataRef data = PlayerData();
    if (!data) return;
    updatePlayerInfo = false;

    const float health = HealthShare(*data);
    playerBloodNumTxt->SetText(std::to_string(data->curHp));
    FillPlayerBar(health);
    // The colour goes from green through yellow to red: a health of 0.6 gives red 0.8 and green 1,
    // and 0.25 gives red 1 and green 0.5.
    playerBloodColor.r = health > 0.8f ? 0 : health > 0.5f ? 2 * (1 - health) : 1;
    playerBloodColor.g = Clamp01(2 * health);
    playerBloodProgress->SetColor(playerBloodColor);
}

void BattleView::UpdateBattleBlood(float percent) {
    const Vec2 size = playerBloodBar->sizeDelta();
    // Changes add up from the present width. With an authored width of 200, a percent of 0.5 turns
    // 200 into 300, and the limits are 40 and 400.
    const float width = size.x + originSizeBloodWith * percent;
    playerBloodBar->SetSizeDelta(
        {Clamp(width, kNarrowest * originSizeBloodWith, kWidest * originSizeBloodWith), size.y});
    if (const BattleDataRef data = PlayerData()) FillPlayerBar(HealthShare(*data));
}

void BattleView::FillPlayerBar(float health) {
    playerBloodProgress->SetFillAmount(health);
    // The old tween must go first, or two of them would write the same fill. The new one starts
    // from wherever the lag bar stands.
    KillAndForget(playerLagTween_);
    playerLagTween_ =
        Tweens::Of(playerBloodProgressTweenBg, &Image::fillAmount, &Image::SetFillAmount, Clamp01(health), kLagTime);
}

void BattleView::PlacePlayerBar() {
    const Role player = Service<Data>().playerControl;
    if (!player) return;
    const Vec2 feet = WorldToWidget(player->GetXZPos(), playerBloodParentRectTrans);
    playerBloodRectTrans->SetAnchoredPosition(feet + kAboveFeet);
}

void BattleView::PlayOnHurtUIGlowFlash() {
    const BattleDataRef data = PlayerData();
    if (!data) return;

    const auto glow = [&](int swings, Seconds time) {
        return TweenUtil::DoMoveFloat(swings, LoopType::Yoyo, 0, kGlowAlpha, time, 0, Ease::OutQuart,
                                      {this, &BattleView::SetGlow}, nullptr, nullptr);
    };
    if (HealthShare(*data) > kLowHealth) {
        // Two yoyo swings go up and back, so the glow ends at 0 by itself and the tween need not
        // be kept.
        glow(2, kFlashTime);
    } else {
        KillAndForget(onHurtGlowUITween);
        onHurtGlowUITween = glow(-1, kPulseTime);
    }
}

void BattleView::EndPulseIfHealed() {
    const BattleDataRef data = PlayerData();
    if (!onHurtGlowUITween || !data || HealthShare(*data) <= kLowHealth) return;
    KillAndForget(onHurtGlowUITween);
    // Killing the pulse leaves the alpha wherever the swing was, so it is set to 0 here.
    SetGlow(0);
}

void BattleView::SetGlow(float alpha) { onHurtGlowUI->SetAlpha(alpha); }
