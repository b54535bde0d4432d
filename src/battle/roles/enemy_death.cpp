/*
 * Takes an enemy out of the battle and may send a heal to the player. `Die` lets one death through
 * and starts `Perish`, which announces it, counts the kill, hands over to the base class and then
 * removes the enemy from the roster. The heal is a separate routine run by `GameMain`, so it does
 * not depend on the enemy's own routines. It looks at the battle and the player again after its
 * waits, since either may have changed.
 */
#include "battle/global_manager.h"
#include "battle/projectiles/bullet.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "battle/skill_manager.h"
#include "core/event_center.h"
#include "core/game_main.h"
#include "core/pools/object_pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/io/preferences.h"
#include "engine/tween/tweens.h"
#include "resources/mapping_data.h"

namespace {

/// The monster whose first death has a scene of its own.
constexpr int kDoctor = 151;

/// A heal that hops out of the dead enemy and then flies to the player. It outlives the enemy.
Routine RestoreAni(Role enemy, Vec3 from, int hp) {
    const Handle<SceneObject> heal = ObjectPoolManager::GetObject(ObjectResData::GetResByID("fx_shizi"), true);
    // Gives the heal back to the pool however the routine ends, also when the battle is over or
    // the player is dead.
    const ScopeExit collect([heal] { ObjectPoolManager::CollectObject(heal); });
    heal->transform()->SetPosition(from);
    Tweens::Move(heal->transform(), from + Vec3{Random::Range(-1.0f, 1.0f), 0.5f, Random::Range(-1.0f, 1.0f)}, 0.5f);

    const ThisBattle battle;
    co_await GameDelay(1.2f);
    // A null object ends the flight before its first step, which covers a battle that ended during
    // the hop.
    co_await Util::FlyToRole(battle.IsOver() ? nullptr : heal, Service<Data>().playerControl, 0.2f, {0, 0.5f, 0});
    const Role player = Service<Data>().playerControl;
    if (!battle.IsOver() && player && !player->isDie()) SkillManager::LuaSkillManagerAddHp(enemy, player, hp);
}

}  // namespace

Routine Util::FlyToRole(Handle<SceneObject> obj, Role role, float speed, Vec3 targetPosOffset) {
    // `distance` holds a squared distance, so the flight ends within about 0.32 units, the root of
    // 0.1. Starting at infinity lets the first pass through.
    for (float distance = kInfinity; distance > 0.1f && GlobalManager::inBattle() && obj && role && !role->hasDead;) {
        // Read anew each frame, so the object follows a role that moves.
        const Vec3 target = role->GetPos() + targetPosOffset;
        obj->transform()->SetPosition(MoveTowards(obj->transform()->position(), target, speed));
        distance = SqrMagnitude(target - obj->transform()->position());
        co_await EndOfFrame();
    }
}

void EnemyControl::Die(Role attacker, SkillRef skill, Ref<Bullet> bullet) {
    // The handlers of the death event run before `hasDead` is set, and may hit this enemy again.
    if (hasDead || std::exchange(dying_, true)) return;
    StartTimedRoutine(this, Perish(attacker, std::move(skill), std::move(bullet)));
    dying_ = false;
}

Routine EnemyControl::Perish(Role attacker, SkillRef skill, Ref<Bullet> bullet) {
    // A failing handler must not leave an enemy that never leaves the roster.
    Guarded([&] { Service<EventCenter>().monsterDie(monsterItem()->id, GetXZPos(), this); });
    const Handle<PlayerControl> player = Service<Data>().playerControl;
    if (player && player->playerData()) ++player->playerData()->monsterKillCount;
    RoleControlBase::Die(attacker, skill, bullet);
    openShapeDector = false;

    // With `BloodShow` on, this stays 5 and nothing is waited for. Otherwise it becomes the length
    // of the clip playing half a second later, or 0.5 when there is none.
    Seconds hideDelay = 5;
    if (!Service<GlobalManager>().BloodShow) {
        co_await RealDelay(0.5f);
        const Ref<AnimationClip> clip = animator ? animator->currentState().clip : nullptr;
        hideDelay = clip ? clip->length : 0.5f;
    }
    Guarded([&] { MonsterManager::instance()->RemoveEnemy(this, hideDelay); });
    // No projectile meets this layer.
    sceneObject()->SetLayer(0);
    MayDropHeal();

    if (!isDie() || id != kDoctor) co_return;
    co_await RealDelay(0.002f);
    if (Preferences::GetInt(fmt::format("killDoctor-{}", Service<CDataCache>().currentUUID)) == 0) {
        Service<EventCenter>().showSpecialInBattle(1);
    }
}

void EnemyControl::MayDropHeal() {
    const ListRef<int> restore = monsterItem()->restore_hp;
    const Role player = Service<Data>().playerControl;
    // `restore_hp` needs two entries: a percentage of the player's `Hp` and the number the roll is
    // tested against. A first entry of 0 or less drops nothing.
    if (!restore || restore->Count() < 2 || restore->At(0) <= 0 || !player || !player->battleData) return;
    if (Random::Range(1, 101) >= restore->At(1)) return;
    // With `Hp` at 2000 and a first entry of 5, the heal is 100. Multiplying as double keeps a
    // large `Hp` from overflowing an int.
    const int hp = ToInt(double(player->battleData->orgAttr->Hp) * restore->At(0) / 100);
    GameMain::instance()->StartRoutine(RestoreAni(this, GetPos(), hp));
}
