/*
 * Shows the player's level and experience, and animates them while coins come in. The playing
 * fields hold what is on screen, which may trail the player's real data by several levels.
 * OnBeforeCoinCollectHandler works out a coin's share, OnSingleCoinCollectHandler moves the target
 * by it, and InnerUpdateExpBarByAnima picks the next tween. Tween completions lead back into that
 * method until the last one matches the bar to the real data and announces the end.
 */
#include "battle/roles/player_control.h"
#include "core/event_center.h"
#include "core/helpers/tween_util.h"
#include "core/shared_state.h"
#include "engine/base/log.h"
#include "engine/widgets/text.h"
#include "script/tables/configs.h"
#include "ui/hud/battle_view.h"
#include "ui/hud/battle_view_parts.h"

// The scripts add the experience at once and announce a batch of coins. The bar then catches up, by an
// equal share for each coin that arrives.

namespace {

constexpr Seconds kFullBarTime = 0.7f;
constexpr float kShakeStrength = 10;
constexpr int kShakeVibrato = 100;
constexpr float kShakeSpread = 360;

Ref<DataStruct::PlayerBattleData> PlayerProgress() {
    const Handle<PlayerControl> player = Service<Data>().playerControl;
    return player ? player->playerData() : nullptr;
}

}  // namespace

int BattleView::RealLevel() const {
    const Ref<DataStruct::PlayerBattleData> data = PlayerProgress();
    return data ? data->curLevel() : playingLevel_src;
}

float BattleView::RealExpRate() const {
    const Ref<DataStruct::PlayerBattleData> data = PlayerProgress();
    if (!data || !Configs::level_battle()->Contains(data->curLevel())) return playingExpRate_src;
    const int need = Configs::level_battle()->At(data->curLevel())->battle_exp;
    // On the last level the experience outgrows the need.
    return need == 0 ? 0 : Clamp01(data->exp() / static_cast<float>(need));
}

void BattleView::ShowLevel(int level) {
    playingLevel_src = level;
    if (playerLevelTxt) playerLevelTxt->SetText(std::to_string(level));
}

void BattleView::ShowExpRate(float rate) {
    playingExpRate_src = rate;
    expProgress->SetSizeDelta({originWidthOfExpBar * rate, expProgress->sizeDelta().y});
}

void BattleView::RefreshLevelExpNoAnima() {
    KillLevelTweens();
    // Without a player, the level and the rate on screen stay as they are.
    if (!PlayerProgress()) return;
    ShowLevel(RealLevel());
    ShowExpRate(playingExpRate_target = RealExpRate());
}

void BattleView::OnBeforeCoinCollectHandler(double coinCount, double batchId) {
    KillLevelTweens();
    const int coins = ToInt(coinCount);
    // With no coins no tween would ever report the end, so it is announced here. This also keeps
    // the division below from a zero.
    if (coins == 0) return Service<EventCenter>().OnAllPlayerExpBarAnimaComplete();

    const auto levels = static_cast<float>(std::max(RealLevel() - playingLevel_src, 0));
    // If level 3 is shown at 0.4 and the player is on level 5 at 0.2, the way is 2 - 0.4 + 0.2 =
    // 1.8 bars. Nine coins then add 0.2 each.
    singleCoinAddExp = (levels - playingExpRate_src + RealExpRate()) / static_cast<float>(coins);
    coin_count = coins;
    collect_coin_batchID = ToInt(batchId);
}

void BattleView::OnSingleCoinCollectHandler(double batchId) {
    const bool expected = coin_count > 0;
    if (ToInt(batchId) == collect_coin_batchID) {
        // A coin too many must not keep a batch from ending whose bar is still on its way.
        const bool ending = coin_count == 0 && IsRunning(playingExpBarRateTween);
        // A surplus coin takes the count to -1 and no lower. While the bar is running with a count
        // of 0, the count is kept, because the final tween is chosen by that 0.
        if (!ending) coin_count = std::max(coin_count, 0) - 1;
        playingExpRate_target = expected ? playingExpRate_target + singleCoinAddExp : RealExpRate();
        if (!expected) Log::Warning("收集金币的数量过多");
        InnerUpdateExpBarByAnima();
    }
    if (std::exchange(hasPlayCoinCollectEffectOnThisFrame, true)) return;
    if (expected) coinCollectEffect.Restart();
    if (coin_count == 0) coinCollectEffect.HideSoon(this);
}

// Serves both as the handler that breaks a collection off and as the completion of the final
// tween.
void BattleView::OnStopCollectingCoin() {
    RefreshLevelExpNoAnima();
    Service<EventCenter>().OnAllPlayerExpBarAnimaComplete();
}

void BattleView::InnerUpdateExpBarByAnima() {
    const bool completesLevel = playingExpRate_target > 1 && playingLevel_src < RealLevel();
    if (!completesLevel && coin_count == 0) {
        // Taking the real rate as the last target removes rounding errors from the added shares.
        // TweenExpBar replaces a tween that is still running.
        playingExpRate_target = RealExpRate();
        return TweenExpBar(playingExpRate_target, Ease::OutQuad, {this, &BattleView::OnStopCollectingCoin});
    }
    // The running tween is left to finish. Its completion comes back here and picks up the coins
    // that arrived in the meantime.
    if (IsRunning(playingExpBarRateTween)) return;
    if (completesLevel) return TweenExpBar(1, Ease::Linear, {this, &BattleView::CompleteLevel});

    const float rate = Clamp01(playingExpRate_target);
    if (rate != playingExpRate_src) TweenExpBar(rate, Ease::Linear, {this, &BattleView::InnerUpdateExpBarByAnima});
}

void BattleView::TweenExpBar(float rate, Ease ease, Action onComplete) {
    KillLevelTweens();
    const Seconds time = std::max((rate - playingExpRate_src) * kFullBarTime, 0.0f);
    playingExpBarRateTween = TweenUtil::DoMoveFloat(1, LoopType::Restart, playingExpRate_src, rate, time, 0, ease,
                                                    {this, &BattleView::ShowExpRate}, std::move(onComplete), nullptr);
    playingLevelTxtShakeTween = Tweens::ShakePosition(playerLevel, time, kShakeStrength, kShakeVibrato, kShakeSpread);
}

void BattleView::CompleteLevel() {
    ShowExpRate(0);
    ShowLevel(playingLevel_src + 1);
    // One whole bar has been shown. A target of 2.2 becomes 1.2, which fills another level if the
    // player's real level is still ahead.
    playingExpRate_target -= 1;
    // The finished tween is forgotten first, so that the check for a running tween cannot hold up
    // the next step.
    KillLevelTweens();
    InnerUpdateExpBarByAnima();
    playerLevelUpEffect.Restart();
    playerLevelUpEffect.HideSoon(this);
}

void BattleView::KillLevelTweens() {
    // The home position is valid only after OnEnable has read it, so it is written back just when
    // a shake was started.
    if (playingLevelTxtShakeTween && playerLevel) playerLevel->SetAnchoredPosition(playerLevelHome_);
    KillAndForget(playingExpBarRateTween);
    KillAndForget(playingLevelTxtShakeTween);
}
