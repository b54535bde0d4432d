/*
 * Draws what the battle screen shows about enemies: health bars over their heads, arrows for those
 * above or below the screen, and the boss bar. In each frame UpdateEnemies collects the living
 * enemies, binds or refreshes their bars, returns bars whose enemy was not seen, and then hands
 * out the arrows afresh. Bars and arrows move between a container for those in use and a pool, and
 * are destroyed with the view. The boss bar gives way to the level widget according to battle
 * mode, boss and warning.
 */
#include "battle/roles/monster_manager.h"
#include "core/game_main.h"
#include "core/pools/list_pool_util.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"
#include "engine/scene/templates.h"
#include "engine/widgets/image.h"
#include "ui/hud/battle_view.h"
#include "ui/hud/battle_view_parts.h"
#include "ui/hud/screen_mapping.h"
#include "ui/widgets/active_widget_util.h"

namespace {

// In fills a second, each second.
constexpr float kEnemyLagAcceleration = 0.7f;
// The lag starts from rest and gains speed, so the time grows with the square root of the gap. At
// 0.05 a gap of 0.1 closes in about two seconds; at the enemies' 0.7 a gap of 0.35 takes about
// one.
constexpr float kBossLagAcceleration = 0.05f;

/// Shrinks a lag bar toward the fill in front of it. One that has caught up comes to rest.
void ShrinkLag(Image& lag, const Image& health, float& speed) {
    // With the lag at 1 and the health at 0.6, the lag sinks until the maximum below stops it at
    // 0.6, and the next call resets the speed. After healing, the same maximum lifts the lag to
    // the health at once.
    if (lag.fillAmount() <= health.fillAmount()) speed = 0;
    lag.SetFillAmount(std::max(health.fillAmount(), lag.fillAmount() - speed * Time::Delta()));
}

BattleView::BloodBarType BarTypeOf(const EnemyControl& enemy) {
    using enum BattleView::BloodBarType;
    // An enemy that is both elite and blood gets the elite bar.
    return enemy.isElite ? Elite : enemy.isBlood ? BloodMoon : Normal;
}

void DestroyWidget(Handle<RectTransform> widget) {
    if (widget) widget->sceneObject()->Destroy();
}

}  // namespace

void BattleView::UpdateEnemies() {
    const Handle<MonsterManager> roster = MonsterManager::instance();
    if (!roster || !roster->enemys) return;

    const ListRef<Enemy> living = ListPoolUtil<Enemy>::FromPool();
    for (const Enemy enemy : roster->enemys->items) {
        if (enemy && !enemy->hasDead) living->Add(enemy);
    }
    for (const Enemy enemy : *living) {
        if (enemy->battleData && enemy->m_ShowBloodUI && !enemy->isBoss()) ShowBar(*enemy);
    }
    // This must follow the loop above, in which ShowBar marks the bars of this frame. Bars without
    // a mark go back to their pool, and the marks are cleared for the next frame.
    ReleaseUnseenBars();

    HideArrows();
    bool haveBoss = false;
    for (const Enemy enemy : *living) {
        haveBoss |= enemy->isBoss();
        if (enemy->battleData) PointAtIfOffScreen(*enemy);
    }
    UpdateBossLag();
    UpdateVisibility(haveBoss);
    ListPoolUtil<Enemy>::ToPool(living);
}

void BattleView::ShowBar(EnemyControl& enemy) {
    auto bound = enemyBloodDict.find(enemy.instanceId());
    if (bound == enemyBloodDict.end()) {
        // TakeBar runs before the entry is made. If it throws on a bad template, neither the map
        // nor the id list has changed, and the two stay in step.
        bound = enemyBloodDict.emplace(enemy.instanceId(), TakeBar(BarTypeOf(enemy))).first;
        lastEnemyIDList.push_back(enemy.instanceId());
    }
    BloodBarWrap& wrap = bound->second;
    wrap.seen = true;
    ActiveWidgetUtil::Inst()->Active(wrap.trans, false);
    wrap.bar->SetFillAmount(HealthShare(*enemy.battleData));
    wrap.trans->SetAnchoredPosition(WorldToWidget(enemy.GetHeadPos(), thisRectTrans));
    // A pooled bar still has its former lag. For a new enemy at full health, this call raises the
    // lag to 1 and clears its speed.
    ShrinkLag(*wrap.bg, *wrap.bar, wrap.tween_lerp_t_add);
    wrap.tween_lerp_t_add += kEnemyLagAcceleration * Time::Delta();
}

BattleView::BloodBarWrap BattleView::TakeBar(BloodBarType type) {
    const int index = static_cast<int>(type);
    if (std::vector<BloodBarWrap>& pool = bloodBarPoolDict[index]; !pool.empty()) {
        const BloodBarWrap wrap = pool.back();
        pool.pop_back();
        return wrap;
    }
    // The order must match BloodBarType, whose value is the index here and in the pools.
    const Handle<SceneObject> original =
        std::array{normal_enemy_blood_go, elite_enemy_blood_go, blood_enemy_blood_go}[index];
    // A bad template is refused before it is copied, or there would be another copy in every frame.
    for (const char* part : {"bg", "bar"}) Part<Image>(original->rectTransform(), part);

    const Handle<RectTransform> copy = Instantiate(original, bloodContainer)->rectTransform();
    copy->SetRotation({});
    copy->SetLocalScale(kOne);
    return {type, copy, Part<Image>(copy, "bg"), Part<Image>(copy, "bar")};
}

void BattleView::ReleaseUnseenBars() {
    std::erase_if(lastEnemyIDList, [&](int id) {
        const auto bound = enemyBloodDict.find(id);
        if (bound == enemyBloodDict.end()) throw Error("enemy inst id not in dict, id : {}", id);
        BloodBarWrap& wrap = bound->second;
        if (std::exchange(wrap.seen, false)) return false;

        bloodBarPoolDict[static_cast<int>(wrap.type)].push_back(wrap);
        ActiveWidgetUtil::Inst()->Deactive(wrap.trans);
        // The entry goes last, because wrap refers into it and is still needed for the pool and
        // for hiding the widget.
        enemyBloodDict.erase(bound);
        return true;
    });
}

void BattleView::HideArrows() {
    for (const Handle<RectTransform> arrow : arrowList) {
        arrowPool.push_back(arrow);
        ActiveWidgetUtil::Inst()->Deactive(arrow);
    }
    arrowList.clear();
}

void BattleView::PointAtIfOffScreen(const EnemyControl& enemy) {
    const Vec3 viewport = GameMain::mainCamera()->WorldToViewportPoint(enemy.GetPos());
    const bool above = viewport.y >= 1;
    // Height alone decides, so an enemy beyond the left or right edge at mid-height gets no arrow.
    // On a screen of 1000 by 2000, a viewport point of (0.3, 1.2) puts the arrow at pixel (300,
    // 2000).
    if (!above && !(viewport.y <= 0)) return;

    if (arrowPool.empty()) arrowPool.push_back(Instantiate(arrowGo, transform())->rectTransform());
    const Handle<RectTransform> arrow = arrowList.emplace_back(arrowPool.back());
    arrowPool.pop_back();
    ActiveWidgetUtil::Inst()->Active(arrow, false);

    // The template points down, so the arrow at the top edge is its mirror image.
    const Vec2 onEdge = Vec2(viewport.x, above ? 1 : 0) * Vec2(Screen::Width(), Screen::Height());
    arrow->SetLocalPosition({ScreenToWidget(onEdge, thisRectTrans), 0});
    arrow->SetLocalScale({1, above ? -1 : 1, 1});
}

void BattleView::UpdateBossLag() {
    if (bossBlood->sceneObject()->activeSelf()) ShrinkLag(*bossOtherProgress, *bossProgress, bossBloodTweenAdd);
    bossBloodTweenAdd += kBossLagAcceleration * Time::Delta();
}

void BattleView::FillBossBar() {
    bossProgress->SetFillAmount(1);
    bossOtherProgress->SetFillAmount(1);
}

void BattleView::UpdateVisibility(bool haveBoss) {
    // Challenge mode hides both widgets, whatever the other modes say. A boss hides the level
    // widget at once, but its own bar waits until a warning has been shown and has ended.
    const bool showsEither = !isChallengeMode && (isNormalMode || isEndlessMode || isMatchMode) && !showWarning;
    playerLevel->sceneObject()->SetActive(showsEither && !haveBoss);
    bossBlood->sceneObject()->SetActive(showsEither && haveBoss && hasShowWarning);
}

void BattleView::OnShowBeforeBossWarningHandler(bool show) {
    showWarning = show;
    hasShowWarning |= show;
}

void BattleView::DestroyBarsAndArrows() {
    // A widget is either in use or pooled, so going through both kinds of container destroys it
    // once.
    std::ranges::for_each(arrowPool, DestroyWidget);
    std::ranges::for_each(arrowList, DestroyWidget);
    for (const auto& [id, wrap] : enemyBloodDict) DestroyWidget(wrap.trans);
    for (const auto& pool : bloodBarPoolDict) std::ranges::for_each(pool, DestroyWidget, &BloodBarWrap::trans);
}
