#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/tween/tween.h"
#include "ui/hud/player_effect.h"

class EnemyControl;
class FadeGroup;
class Image;
class Text;

/// The component of the battle screen's view. It hears the scripts only through the event hub, and drives
/// the damage numbers. docs/battle-display.md lists the children that its template must have.
/// Each section below has a source file of its own.
class BattleView final : public Component {
public:
    enum class BloodBarType { Normal, Elite, BloodMoon };

    static void Describe(Description<BattleView>& d);

    Handle<SceneObject> normal_enemy_blood_go;
    Handle<SceneObject> elite_enemy_blood_go;
    Handle<SceneObject> blood_enemy_blood_go;
    Handle<Transform> bloodContainer;
    /// Its width shows the experience.
    Handle<RectTransform> expProgress;
    Handle<Text> playerLevelTxt;
    Handle<SceneObject> playerLevelUpEffectTemplate;
    Handle<SceneObject> coinCollectEffectTemplate;

private:
    static constexpr int kBarTypes = 3;

    struct BloodBarWrap {
        BloodBarType type = BloodBarType::Normal;
        Handle<RectTransform> trans;
        /// The lag bar, and the health fill in front of it.
        Handle<Image> bg;
        Handle<Image> bar;
        /// How fast the lag bar is shrinking, in fills a second.
        float tween_lerp_t_add = 0;
        /// Its enemy has been seen in this frame.
        bool seen = false;
    };

    /// A part of a template. Throws, with the path, when it is missing.
    template <class T>
    static Handle<T> Part(Handle<Transform> root, std::string_view path) {
        const Handle<Transform> child = root->Find(path);
        const Handle<T> part = child ? child->sceneObject()->Get<T>() : nullptr;
        if (!part) throw Error("\"{}\" needs a child \"{}\" with a {}", root->name(), path, KindOf<T>().name);
        return part;
    }

    // The moments: battle_view.cpp

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void FindParts();
    /// Adds or removes the handlers that are heard only while the view is enabled.
    void Listen(bool listening);
    void ReadBattleMode();

    Handle<RectTransform> thisRectTrans;
    bool isChallengeMode = false;
    bool isEndlessMode = false;
    bool isMatchMode = false;
    bool isNormalMode = false;

    // Enemy bars, arrows and the boss bar: battle_view_enemies.cpp

    void UpdateEnemies();
    void ShowBar(EnemyControl& enemy);
    BloodBarWrap TakeBar(BloodBarType type);
    void ReleaseUnseenBars();
    void HideArrows();
    void PointAtIfOffScreen(const EnemyControl& enemy);
    void UpdateBossLag();
    void FillBossBar();
    void UpdateVisibility(bool haveBoss);
    void OnShowBeforeBossWarningHandler(bool show);
    void DestroyBarsAndArrows();

    /// By the enemy's instance id.
    std::unordered_map<int, BloodBarWrap> enemyBloodDict;
    /// The ids that hold a bar, in the order in which they got it.
    std::vector<int> lastEnemyIDList;
    std::array<std::vector<BloodBarWrap>, kBarTypes> bloodBarPoolDict;
    Handle<SceneObject> arrowGo;
    std::vector<Handle<RectTransform>> arrowPool;
    std::vector<Handle<RectTransform>> arrowList;
    Handle<RectTransform> bossBlood;
    /// The scripts write the boss's fill and name; the lag bar follows.
    Handle<Image> bossProgress;
    Handle<Image> bossOtherProgress;
    Handle<Text> bossName;
    float bossBloodTweenAdd = 0;
    bool showWarning = false;
    bool hasShowWarning = false;

    // The player's bar and the hurt glow: battle_view_player.cpp

    void OnPlayerInfoUpdate() { updatePlayerInfo = true; }
    void RefreshPlayerBar();
    /// Widens the bar by that share of its authored width.
    void UpdateBattleBlood(float percent);
    void FillPlayerBar(float health);
    void PlacePlayerBar();
    void PlayOnHurtUIGlowFlash();
    void EndPulseIfHealed();
    void SetGlow(float alpha);

    Handle<RectTransform> playerBloodRectTrans;
    Handle<RectTransform> playerBloodParentRectTrans;
    Handle<RectTransform> playerBloodBar;
    Handle<Image> playerBloodProgress;
    Handle<Image> playerBloodProgressTweenBg;
    Handle<Text> playerBloodNumTxt;
    Color playerBloodColor{0, 1, 0, 1};
    float originSizeBloodWith = 0;
    bool updatePlayerInfo = true;
    Ref<Tween> playerLagTween_;
    Handle<FadeGroup> onHurtGlowUI;
    Ref<Tween> onHurtGlowUITween;

    // Level and experience: battle_view_experience.cpp

    void OnStageInitPlayerInfoHandler() { RefreshLevelExpNoAnima(); }
    void RefreshLevelExpNoAnima();
    void OnBeforeCoinCollectHandler(double coinCount, double batchId);
    void OnSingleCoinCollectHandler(double batchId);
    void OnStopCollectingCoin();
    void InnerUpdateExpBarByAnima();
    void TweenExpBar(float rate, Ease ease, Action onComplete);
    void CompleteLevel();
    void KillLevelTweens();
    void ShowLevel(int level);
    void ShowExpRate(float rate);
    /// The player's; without a player or a row for the level, what is shown.
    int RealLevel() const;
    float RealExpRate() const;

    Handle<RectTransform> playerLevel;
    /// Where a shake leaves the level widget. It is anchored, so that it holds when the screen changes.
    Vec2 playerLevelHome_;
    float originWidthOfExpBar = 0;
    int playingLevel_src = 0;
    float playingExpRate_src = 0;
    /// Above 1 while there are levels still to be shown.
    float playingExpRate_target = 0;
    int collect_coin_batchID = 0;
    /// Coins still to arrive; negative after too many.
    int coin_count = 0;
    float singleCoinAddExp = 0;
    Ref<Tween> playingExpBarRateTween;
    Ref<Tween> playingLevelTxtShakeTween;
    PlayerEffect playerLevelUpEffect;
    PlayerEffect coinCollectEffect;
    bool hasPlayCoinCollectEffectOnThisFrame = false;
};
