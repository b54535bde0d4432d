/*
 * Takes the battle view through its life, from finding its widgets to destroying what it made.
 * Awake looks up the parts and records the authored widths by which other methods scale the bars.
 * OnEnable connects the event handlers, asks the scripts for the battle mode and shows the present
 * level. From then on Update redraws enemies and the player's health, and LateUpdate places the
 * player's bar. OnDisable disconnects what Listen added, but the stage handler stays until
 * OnDestroy.
 */
#include "ui/hud/battle_view.h"

#include "core/event_center.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/image.h"
#include "script/script_function.h"
#include "ui/hud/battle_view_parts.h"
#include "ui/hud/float_damage.h"

void BattleView::Describe(Description<BattleView>& d) {
    d.Field("normal_enemy_blood_go", &BattleView::normal_enemy_blood_go)
        .Field("elite_enemy_blood_go", &BattleView::elite_enemy_blood_go)
        .Field("blood_enemy_blood_go", &BattleView::blood_enemy_blood_go)
        .Field("bloodContainer", &BattleView::bloodContainer)
        .Field("expProgress", &BattleView::expProgress)
        .Field("playerLevelTxt", &BattleView::playerLevelTxt)
        .Field("playerLevelUpEffectTemplate", &BattleView::playerLevelUpEffectTemplate)
        .Field("coinCollectEffectTemplate", &BattleView::coinCollectEffectTemplate);
}

void BattleView::Awake() {
    playerLevelUpEffect.Create(playerLevelUpEffectTemplate);
    coinCollectEffect.Create(coinCollectEffectTemplate);
    FindParts();

    Part<Transform>(transform(), "enemyBlood")->sceneObject()->SetActive(false);
    bossBlood->sceneObject()->SetActive(false);
    playerLevel->sceneObject()->SetActive(true);
    bossName->SetText("");
    SetGlow(0);
    FillBossBar();
    // Both widths must be read before anything resizes the bars. UpdateBattleBlood and ShowExpRate
    // multiply by them, so a later reading would scale a bar that is already scaled.
    originSizeBloodWith = playerBloodBar->sizeDelta().x;
    originWidthOfExpBar = expProgress->sizeDelta().x;

    FloatDamage::instance()->container = Part<RectTransform>(transform(), "floatDmgContainer");
    FloatDamage::instance()->container_parent = thisRectTrans;
}

// Later lookups start from earlier finds, so the order matters: bossBlood comes before its fills,
// and playerBloodRectTrans before its parent and its bar. A missing child throws and ends Awake
// there.
void BattleView::FindParts() {
    thisRectTrans = sceneObject()->rectTransform();
    playerLevel = Part<RectTransform>(transform(), "playerLevel");
    bossBlood = Part<RectTransform>(transform(), "bossBlood");
    bossProgress = Part<Image>(bossBlood, "Image/Progress");
    bossOtherProgress = Part<Image>(bossBlood, "Image/otherProgress");
    bossName = Part<Text>(bossBlood, "bossName");
    playerBloodRectTrans = Part<RectTransform>(transform(), "playerBloodRectTrans");
    playerBloodParentRectTrans = playerBloodRectTrans->parent().As<RectTransform>();
    playerBloodBar = Part<RectTransform>(playerBloodRectTrans, "progressBar");
    playerBloodProgress = Part<Image>(playerBloodBar, "playerBloodProgress");
    playerBloodProgressTweenBg = Part<Image>(playerBloodBar, "playerBloodProgressTweenBg");
    playerBloodNumTxt = Part<Text>(playerBloodRectTrans, "playerBloodNumTxt");
    onHurtGlowUI = Part<FadeGroup>(transform(), "hurtUI");
    arrowGo = Part<RectTransform>(transform(), "arrow")->sceneObject();
}

void BattleView::OnEnable() {
    Listen(true);
    // This one is heard while the view is hidden too.
    const Action onStageInit(this, &BattleView::OnStageInitPlayerInfoHandler);
    // OnDisable leaves this handler connected, so it is taken off before it is added; otherwise
    // enabling the view again would connect it twice.
    Service<EventCenter>().OnStageInitPlayerInfo.Remove(onStageInit);
    Service<EventCenter>().OnStageInitPlayerInfo.Add(onStageInit);

    // Before the scripts are asked, so that their failure does not leave the level widget without its place.
    hasShowWarning = false;
    // A shake may still hold the widget off its place. Killing it puts the widget back first, so
    // that the line below does not record a shaken position as home.
    KillLevelTweens();
    playerLevelHome_ = playerLevel->anchoredPosition();

    ReadBattleMode();
    RefreshLevelExpNoAnima();
}

void BattleView::Listen(bool listening) {
    const auto connect = [&](auto& event, auto method) {
        // Removing first keeps one connection per handler, even when Listen(true) runs twice in a
        // row.
        event.Remove({this, method});
        if (listening) event.Add({this, method});
    };
    EventCenter& events = Service<EventCenter>();
    connect(events.updateBattleUI, &BattleView::OnPlayerInfoUpdate);
    connect(events.playerInjured, &BattleView::PlayOnHurtUIGlowFlash);
    connect(events.updateBattleBlood, &BattleView::UpdateBattleBlood);
    connect(events.OnBeforeCoinCollect, &BattleView::OnBeforeCoinCollectHandler);
    connect(events.OnSingleCoinCollect, &BattleView::OnSingleCoinCollectHandler);
    connect(events.OnStopCollectingCoin, &BattleView::OnStopCollectingCoin);
    connect(events.OnShowBeforeBossWarning, &BattleView::OnShowBeforeBossWarningHandler);
}

void BattleView::ReadBattleMode() {
    const auto ask = [](std::string_view question) { return ScriptFunction("BattleManager", question).Call<bool>(); };
    isChallengeMode = ask("IsChallengeMode");
    isEndlessMode = ask("IsEndlessMode");
    isMatchMode = ask("IsMatchMode");
    isNormalMode = ask("IsNormalMode");
}

void BattleView::Update() {
    FloatDamage::instance()->Update();
    UpdateEnemies();
    EndPulseIfHealed();
    // Events merely set the flag, so several changes within one frame cost a single redraw.
    if (updatePlayerInfo) RefreshPlayerBar();
    // Lets the first coin of the coming frame restart the collect effect; further coins in that
    // frame leave it alone.
    hasPlayCoinCollectEffectOnThisFrame = false;
}

void BattleView::LateUpdate() {
    FloatDamage::instance()->LUpdate();
    PlacePlayerBar();
}

void BattleView::OnDisable() {
    Listen(false);
    SetGlow(0);
    // Both boss fills go back to full, so that the next boss does not start with the last one's
    // loss.
    FillBossBar();
}

void BattleView::OnDestroy() {
    Service<EventCenter>().OnStageInitPlayerInfo.Remove({this, &BattleView::OnStageInitPlayerInfoHandler});
    playerLevelUpEffect.Destroy();
    coinCollectEffect.Destroy();
    DestroyBarsAndArrows();
    KillAndForget(onHurtGlowUITween);
    KillLevelTweens();
    // Awake gave FloatDamage handles to widgets of this view, so it is cleared along with the
    // view.
    FloatDamage::instance()->Clear();
}
