/*
 * Runs the two projectiles that stay in place: a bomb that strikes once after a delay, and a
 * burning area that hurts the player again and again. `Init` places the projectile, has
 * `ScriptPoolManager` watch it and starts its routines, and `Clear` stops them and gives the scene
 * object back. Since a hit can end the projectile that caused it, the code checks or copies its
 * state around hits.
 */
#include "battle/projectiles/area_projectiles.h"

#include "battle/global_manager.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "core/game_main.h"
#include "core/pools/object_pool_manager.h"
#include "engine/scene/clock.h"

namespace {

/// Less than a second is one frame, and nothing is no wait.
Routine WaitWholeSeconds(int milliseconds) {
    // Integer division drops the rest: 2500 ms waits 2 seconds, and 600 ms gives a delay of 0.
    const int seconds = milliseconds / 1000;
    if (milliseconds > 0) co_await GameDelay(static_cast<Seconds>(seconds));
}

}  // namespace

void RandomBomb::Init(Role shooter, Vec3 point, SkillRef fired) {
    owner = shooter;
    skill = std::move(fired);
    setPos(pos = point);
    sceneObject()->SetActive(true);
    ScriptPoolManager::Watch(this);
    bombing_ = GameMain::instance()->StartRoutine(Bomb());
    // With no damage time the strike may already have happened, and if it led to the bomb being
    // collected there is nothing left to clear.
    if (!collected()) clearing_ = GameMain::instance()->StartRoutine(ClearBomb());
}

Routine RandomBomb::Bomb() {
    co_await WaitWholeSeconds(skill->randomBomb->damageTime);
    if (owner) Strike();
}

void RandomBomb::Strike() {
    // Copies, because a hit can lead to `Clear`, which resets `owner` while the loop still needs
    // it.
    const Role shooter = owner;
    const SkillRef fired = skill;
    const float radius = fired->randomBomb->radius;
    const RoleList victims = RoleListPoolUtil::FromPool();
    if (shooter->isPlayer()) {
        if (const Handle<MonsterManager> roster = MonsterManager::instance())
            roster->GetEnemiesInRange(pos, radius, victims, nullptr);
    } else if (const Role player = Service<Data>().playerControl) {
        // Compares squares to spare a root, and height counts too. With a radius of 3, a player 2
        // away in x and 2 in z is hit, since 8 is at most 9.
        if (SqrMagnitude(player->GetPos() - pos) <= radius * radius) victims->Add(player);
    }
    for (const Role victim : *victims) {
        // An earlier hit in this loop may have put a later victim out of play.
        if (victim->isActive()) victim->OnHit(shooter, this, fired);
    }
    RoleListPoolUtil::ToPool(victims);
}

Routine RandomBomb::ClearBomb() {
    co_await WaitWholeSeconds(skill->randomBomb->effectTime);
    Clear();
}

void RandomBomb::Clear() {
    bombing_.Stop();
    clearing_.Stop();
    CollectSceneObject();
    owner = nullptr;
}

void DOTBullet::Init(Role shooter, SkillRef fired, Vec3 pos) {
    // Drops the routine, object and hit time of an earlier use before new ones are set.
    Clear();
    owner = shooter;
    skill = std::move(fired);
    SetSceneObject(ObjectPoolManager::GetObject(skill->DOTeffect, true));
    setPos(OnGround(pos));
    startTime = Time::Now();
    ScriptPoolManager::Watch(this);
    cor = GameMain::instance()->StartRoutine(Burn());
}

bool DOTBullet::IsOver() const {
    // A pause counts as the end, so an area that wakes during one is cleared and does not resume.
    // The tolerance accepts a wake-up that comes slightly early.
    return !owner || !sceneObject() || GlobalManager::pause() || !GlobalManager::inBattle() ||
           Time::Now() - startTime + kTimeTolerance >= skill->DOT;
}

Routine DOTBullet::Burn() {
    // With a `DOT` of 2.5 the waits are 1, 1 and 0.5 seconds. The player can be hurt at 1 and 2,
    // and at 2.5 the area is over before a hit. `Clear` empties `skill`, which also ends the loop.
    while (skill) {
        // The last wait is cut short, so that the area goes when its time is over.
        co_await GameDelay(std::min(interval, static_cast<Seconds>(startTime + skill->DOT - Time::Now())));
        if (!skill || IsOver()) break;
        const Role player = Service<Data>().playerControl;
        if (!player || !(Distance(player->GetPos(), transform->position()) < skill->boomRange)) continue;
        // Keeps hits a full interval apart, even when a shortened wait wakes the routine sooner.
        if (Time::Now() - lastHit_ + kTimeTolerance < interval) continue;
        lastHit_ = Time::Now();
        // An error in the hit must not break off the routine, or the area would never reach its
        // `Clear`.
        Guarded([&] { player->OnHit(owner, this, skill); });
    }
    Clear();
}

void DOTBullet::Clear() {
    cor.Stop();
    CollectSceneObject();
    // Minus infinity lets the first hit of the next use pass the interval test.
    lastHit_ = -kInfinity;
    owner = nullptr;
    skill = nullptr;
}
