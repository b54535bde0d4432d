/*
 * Registers the battle's roles and the enemy roster with the Lua state, so that scripts can reach
 * them by name. `BindRoles` is the entry point; the four helpers before it are local and go from
 * the shared role class to the hero and the enemies, then to the roster. Nothing of the battle
 * runs here: member pointers and capture-free lambdas are handed to the state and do their work
 * when a script calls them. The lambdas mostly fill in arguments that a script may leave out. Two
 * named tables at the end carry the hero and two events.
 */
#include "battle/bindings/bindings.h"
#include "battle/projectiles/bullet.h"
#include "battle/roles/enemy_kinds.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "core/event_center.h"
#include "core/shared_state.h"
#include "engine/physics/character_controller.h"

namespace {

using Flag = std::optional<bool>;

// Binds the members that hero and enemies share. The string is the script's name and the pointer
// is the C++ member, and the two may differ: `canDeadAttack` reaches `isCanDeadAttackFlag`,
// `ShowBloodUI` reaches `m_ShowBloodUI` and `isHide` reaches `_hide`. A C++ member can be renamed
// along with its pointer here, but a changed string breaks the scripts that use it. A `Note`
// belongs to the entry just before it, so move the two together; where it has two strings, the
// first names the arguments in the order in which they are passed.
void BindRoleBase(Lua::State& lua) {
    using R = RoleControlBase;
    // Several entries look alike but answer different questions. `isDie` is true as soon as the
    // hit points are gone, while `hasDead` waits for `Die`, so for a time the first can be true
    // and the second false. During a pause `isActive` is false, but `canAttachBuff` can still be
    // true. `getBuffState` is true when no such buff is on the role. The `attachSurround` methods
    // take the last entry of `surroundSkills`, so a new skill must be appended before the call.
    // `GetSize` with radius 0.5 and x scale 1.2 gives 1.2, and keeps that when the scale changes
    // later.
    lua.Class<R, Component>("RoleControlBase")
        .Method("GetSize", &R::GetSize)
        .Note("the role's width: twice its capsule's radius times its x scale, measured once and kept")
        .Method("SetLayer", &R::SetLayer)
        .Note("layer", "puts the role and each of its shown renderers on the physics layer `layer`")
        .Method("SetJump", &R::SetJump)
        .Note("jump", "sets the animator's flag `Jump`")
        .Method("SetFly", &R::SetFly)
        .Note("fly, layer",
              "puts the role on `layer` and lifts its body 1.6 off the ground when `fly`, or lowers it to 0")
        .Method("SetWeaponType", &R::SetWeaponType)
        .Note("id", "takes the row of `Configs.weapons` with this id as `weaponCfg`; an id without a row raises")
        .Method("SetEquipmentID", &R::SetEquipmentID)
        .Note("id",
              "takes the row of `Configs.equipment` with this id as `weaponEquipCfg`, and its shot, reload and load "
              "sounds")
        .Method("PlayShootGunAudio", &R::PlayShootGunAudio)
        .Note("plays one of the equipment's shot sounds")
        .Method("PlayReLoadGunAudio", &R::PlayReLoadGunAudio)
        .Note("plays one of the equipment's reload sounds, stopping the one that plays")
        .Method("PlayLoadGunAudio", &R::PlayLoadGunAudio)
        .Note("plays one of the equipment's load sounds")
        .Method("StopReLoadGunAudio", &R::StopReLoadGunAudio)
        .Note("stops the reload sound that plays")
        .Method("setMuzzleActive", &R::setMuzzleActive)
        .Note("active", "shows or hides the weapon's muzzle flash (`resMuzzle` of `weaponCfg`) at the muzzle")
        .Method("GetBattleData", &R::GetBattleData)
        .Note("the role's `battleData`")
        .Method("attachSurroundBullet", &R::attachSurroundBullet)
        .Note("data", "sets the last of the battle data's `surroundSkills` circling the role as blades")
        .Method("attachSurroundDefense", &R::attachSurroundDefense)
        .Note("data",
              "sets the last of the battle data's `surroundSkills` circling the role as shields that stop bullets")
        .Method("attachSurroundLightsaber", &R::attachSurroundLightsaber)
        .Note("data", "sets the last of the battle data's `surroundSkills` circling the role as lightsabers")
        .Method("OnHit", &R::OnHit)
        .Note("attacker, bullet, skill",
              "a hit by `attacker` with `bullet` and `skill`, each may be nil: hands it to "
              "`CoreBattleManager.OnHit`; a hidden role ignores it")
        .Method("StopAttack", &R::StopAttack)
        .Note("ends an enemy's attack that is under way; a hero's goes on")
        .Method("DontMove", &R::DontMove)
        .Note("noMove", "true keeps the role where it is (the battle data's `canMove`)")
        .Method("StopAnim", &R::StopAnim)
        .Note("stop", "true stops the role's animation, false lets it play on")
        .Method("DontAttack", &R::DontAttack)
        .Note("noAttack", "true keeps the role from attacking (the battle data's `canAttack`)")
        .Method("EnableInvicible", &R::EnableInvicible)
        .Note("invincible", "true makes the role invincible (the battle data's `Invincible`)")
        .Method("ApplyDamage", &R::ApplyDamage)
        .Note("attacker, skill, event, bullet, damage",
              "a buff's damage to the role from `attacker`, with `skill`, its `event` and `bullet`: "
              "`LuaSkillManager.AddHp` with minus `damage`, then `CoreBattleManager.CheckRoleDie`; nothing for 0")
        .Method("AddEffect", &R::AddEffect)
        .Note("effect", "shows a copy of the template `effect` on the role's chest, or starts the one shown again")
        .Method("ApplyEffect", &R::ApplyEffect)
        .Note("skill, event, active", "shows or hides the effect of the buff `event` on the role; `skill` is not read")
        .Method("AttachRecoverHpEventBuff", &R::AttachRecoverHpEventBuff)
        .Note("attacker, skill, event, damage, bullet", "does nothing: a heal on attack is the rules' own")
        .Method("AttachEventBuff", &R::AttachEventBuff)
        .Note("attacker, skill, event, damage, bullet",
              "puts the buff of `event` (of `skill`, from `attacker`) on the role: `damage` each cycle, its effect "
              "shown, held or invincible as its kind says; refused while one of its kind runs")
        .Method("canAttach", &R::canAttach)
        .Note("event", "whether the buff of `event` may be put on the role now")
        .Method("getBuffState", &R::getBuffState)
        .Note("event", "whether no lasting buff of the kind of `event` is on the role")
        .Method("ActiveBuff", &R::ActiveBuff)
        .Note("attacker, skill, event, damage, active, bullet",
              "switches the buff of `event` on or off at once (`active`), with `damage` for its first cycle")
        .Method("Die", &R::Die)
        .Note("attacker, skill, bullet",
              "the role dies, killed by `attacker` with `skill` and `bullet`: an enemy leaves the roster and raises "
              "`EventCenter.monsterDie`, the hero raises `EventCenter.PlayerDie`")
        .Method("CreateLineBullet", &R::CreateLineBullet)
        .Note("target, data, forward, skill",
              "fires one straight projectile of `skill` (nil: the battle data's `curSkill`) from this role's muzzle "
              "along `forward`, after `target` if its skill tracks; without a `target` (nil) none is made, but a "
              "role that has died still fires. It is this role's, so it meets what the skill's `bulletLayer` meets "
              "(the hero's always meet the enemies)")
        .Method("GetbulletRootByName", &R::GetbulletRootByName)
        .Note("name", "the role's `Muzzle`, whatever the name")
        .Method("BombAnyWhere", &R::BombAnyWhere)
        .Note("skill", "drops the bombs of a `RandomBoom` skill at the points that its attack chose")
        .Method("GetSkillObj", &R::GetSkillObj)
        .Note("skill", "the projectile template of `skill`, or of the battle data's `curSkill` for nil")
        .Method("Skill", &R::Skill)
        .Note("id", "does nothing")
        .Method("GetForward", &R::GetForward)
        .Note("the way that the role aims: its aiming part's forward, or the world's z")
        .Method("GetPos", &R::GetPos)
        .Note("the role's place in the world")
        .Method("GetBulletPos", &R::GetBulletPos)
        .Note("where a role without a muzzle fires from: its place, 1.5 times its z scale high")
        .Method("GetBulletShellPos", &R::GetBulletShellPos)
        .Note("where an empty shell flies out: the hero's gun, another role's `GetBulletPos`")
        .Method("GetXZPos", &R::GetXZPos)
        .Note("the role's place on the ground, at height 0")
        .Method("GetTransform", &R::GetTransform)
        .Note("the role's own transform")
        .Method("SetDie", &R::SetDie)
        .Note("die",
              "sets the animator's flag `Death` (true: the death animation), at once or when the model is next "
              "shown; a dead role cannot move")
        .Method("ShowBlood", &R::ShowBlood)
        .Note("damage, bullet",
              "shows `damage` as wounds on the role and blood on the ground, splashed away from `bullet`, which may "
              "be nil")
        .Method("SetMove", &R::SetMove)
        .Note("move", "starts or stops the role's walk animation; the hero's steps sound as it walks")
        .Method("GetHeadPos", &R::GetHeadPos)
        .Note("the point above the role's head")
        .Method("Clear", &R::Clear)
        .Note("takes away the role's circling blades, shields and lightsabers")
        .Method("BulletLineShow", &R::BulletLineShow)
        .Note("show, data, parent, skill",
              "shows (`show`) or hides the aim lines or warning areas of `skill` from the role, under `parent`, "
              "with the bonuses of `data`; nil for the last skill shown")
        .Method("LookAt", &R::LookAt)
        .Note("point", "turns the role's aiming part toward `point`, level; an enemy redraws its aim lines")
        .Method("SetVisible", &R::SetVisible)
        .Note("visible, active",
              "hides the role (`visible` false: no collider, no health bar, not hit) and switches its object "
              "on or off (`active`)")
        .Method("CreateBullteViaAttackType", &R::CreateBullteViaAttackType)
        .Note("target, data, forward, skill",
              "fires `skill` at `target` along `forward` as its `attackType` says: its volleys of bolts, shells, "
              "curves or bombs, with the bonuses of `data`. Without a `target` (nil) only bombs fall, and a "
              "`RandomArea` skill raises; a role that has died fires only while its `canDeadAttack` is set")
        .Method("CanIgnoreBlockAndWater", &R::CanIgnoreBlockAndWater)
        .Note("data, skill",
              "whether `skill` (nil: the last one aimed) or `data` (nil: the role's) lets the role pass blocks "
              "and water")
        .Method("SetIgnoreBlockAndWater", &R::SetIgnoreBlockAndWater)
        .Note("data, skill",
              "makes the role pass blocks and water or not, by its last skill and its own battle data; returns "
              "the layers that stop it")
        .Field("lastRespawnTime", &R::lastRespawnTime)
        .Note("the scripts' own: when the role last came back")
        .Field("attackFactor", &R::attackFactor)
        .Note("multiplies the role's attack (1)")
        .Field("playerLayer", &R::playerLayer)
        .Note("the layer that `SetLayer` last gave")
        .Field("weaponType", &R::weaponType)
        .Note("the id of the role's row of `Configs.weapons`")
        .Field("bloodColor", &R::bloodColor)
        .Note("the colour of the role's blood, 0xRRGGBB; 0 for none")
        .Field("canHitDeath", &R::canHitDeath)
        .Note("the rules' own flag; a boss clears it")
        .Field("isFrozzen", &R::isFrozzen)
        .Note("the rules' own flag")
        .Field("weaponCfg", &R::weaponCfg)
        .Note("the role's row of `Configs.weapons`")
        .Field("bulletShell", &R::bulletShell)
        .Note("the template of the empty shell that flies out with each volley; nil for none")
        .Field("weaponEquipCfg", &R::weaponEquipCfg)
        .Note("the role's row of `Configs.equipment`")
        .Field("battleData", &R::battleData)
        .Note("the role's live battle values; a role without them counts as dead")
        .Field("allInjured", &R::allInjured)
        .Note("the damage taken so far, which sets how wounded the role looks")
        .Field("hasDead", &R::hasDead)
        .Note("set by `Die`, cleared when the role starts again")
        .Field("bulletRootDic", &R::bulletRootDic)
        .Note("the scripts' own named points to fire from; the program fires from `Muzzle`")
        .Field("enableMove", &R::enableMove)
        .Note("whether the role itself lets it move")
        .Field("enableAttack", &R::enableAttack)
        .Note("whether the role itself lets it attack")
        .Field("canDeadAttack", &R::isCanDeadAttackFlag)
        .Note(
            "whether the role may still fire once dead, as `CreateBullteViaAttackType` and the attacks need; "
            "`CreateLineBullet` fires regardless")
        .Field("ShowBloodUI", &R::m_ShowBloodUI)
        .Note("whether the role's health bar is to be shown")
        .Field("isHide", &R::_hide)
        .Note("whether the role is hidden; a hidden role is not hit")
        .Getter("isPlayer", &R::isPlayer)
        .Note("whether this is the hero")
        .Getter("isBoss", &R::isBoss)
        .Note("whether this is a boss")
        .Getter("isActive", &R::isActive)
        .Note("alive, not paused and in battle")
        .Getter("canAttachBuff", &R::canAttachBuff)
        .Note("alive and in battle, paused or not")
        .Getter("canMove", &R::canMove)
        .Note("whether the role and its battle data let it move")
        .Getter("canAttack", &R::canAttack)
        .Note("whether the role and its battle data let it attack, with hit points left")
        .Getter("controller", &R::controller)
        .Note("the role's character controller, if it has one")
        .Getter("isFreezenState", &R::isFreezenState)
        .Note("whether a freeze or sleep holds the role")
        .Getter("isDie", &R::isDie)
        .Note("whether its hit points are gone (or it has no battle data), whether or not `Die` has run")
        .Getter("IsMoving", &R::IsMoving)
        .Note("whether the animator's flag `Moving` is set")
        .Property("HeadRoot", &R::HeadRoot, &R::SetHeadRoot)
        .Note("the point of the head, where numbers show; the role's transform when none is set")
        .Property("ChestRoot", &R::ChestRoot, &R::SetChestRoot)
        .Note("the point of the chest, where buffs show; the role's transform when none is set")
        .Property("Muzzle", &R::Muzzle, &R::SetMuzzle)
        .Note("where the role's projectiles start; the role's transform when none is set")
        .Property("bloodPow", &R::bloodPow, &R::SetBloodPow)
        .Note("how wounded the role looks, from 0");
    // Gives scripts a pool of lists whose element is `Role`, the handle that the battle's methods
    // take. `GetEnemiesInRange` fills a list that the caller hands in and adds to what it already
    // holds, so a list used for two searches keeps the results of both unless it is emptied in
    // between.
    BindListPool<Role>(lua, "RoleListPoolUtil");
}

// Binds what the hero adds to the shared role. `Flag` has three states, nil, false and true, and
// the comparison picks the default: `playBirth == true` turns nil into false, while `enable !=
// false` turns nil into true. So `Init` without arguments plays no arrival and arms no skills, but
// `setEnableCollider` without one lets the hero collide. Swapping one comparison for the other
// changes what such a call does. Lambdas do this because a pointer to member carries no default
// arguments.
void BindPlayer(Lua::State& lua) {
    using P = PlayerControl;
    // `battleData` is bound again here under the name that the base uses, with the hero's own
    // record and a setter in place of a plain field. A write has to pass through `SetPlayerData`,
    // because the `fireRate` at that moment becomes the measure for the attack animation: set at
    // 1, the animation quickens as the rate falls, but at 0.25 it still plays at no more than
    // twice its speed. `RevDamage` relies on the rules to write `lastHitTime`: with 10.0 there and
    // the interval at 0.5, it is false at 10.3 and true at 10.6.
    lua.Class<P, RoleControlBase>("PlayerControl")
        .Method("Init", [](P& p, Flag playBirth, Flag initSkill) { p.Init(playBirth == true, initSkill == true); })
        .Note("playBirth, initSkill",
              "starts the hero at the stage's birth point, the camera over it; `playBirth` plays its arrival and "
              "sets its attributes from its data, `initSkill` arms the standing skills")
        .Method("setEnableCollider", [](P& p, Flag enable) { p.setEnableCollider(enable != false); })
        .Note("enable", "lets the hero's body collide with others or not (nil: collide)")
        .Method("AttackRandomTarget", [](P& p, SkillRef skill) { p.AttackRandomTarget(skill); })
        .Note("skill",
              "after the skill's `fireDelay`, fires `skill` (nil: the current one) at a random enemy, unless the "
              "hero moves or one such attack is waiting; nothing when no enemy is left")
        .Method("GetRoleCollider", &P::GetRoleCollider)
        .Note("finds the hero's character controller")
        .Method("InitCameraMax", &P::InitCameraMax)
        .Note("measures how far the camera may follow on a stage without bounds, and places hero and camera")
        .Method("refreshBulletShell", &P::refreshBulletShell)
        .Note("takes the empty shell of the weapon's row (`resShell`) as `bulletShell`")
        .Method("ResetStandSkills", &P::ResetStandSkills)
        .Note("disarms the standing skills and calls `LuaSkillManager.ResetStandSkills`")
        .Method("TriggerStandSkills", &P::TriggerStandSkills)
        .Note(
            "arms the standing skills: `LuaSkillManager.TryTriggerSkill` with 10 every 2 seconds while the hero "
            "stands")
        .Method("CollisionDamage", &P::CollisionDamage)
        .Note("after a touch: for 2 seconds the hero passes through enemies")
        .Method("AllowAttack", &P::AllowAttack)
        .Note("whether the hero may fire now: in battle, not paused, alive, standing and able to attack")
        .Method("Attack", &P::Attack)
        .Note("lockEnemy, skill",
              "fires `skill` (nil: the current one) at the enemy `lockEnemy`, after its aim line if it has one; "
              "moving meanwhile calls it off. A nil `lockEnemy` fires nothing and logs an error")
        .Method("RevDamage", &P::RevDamage)
        .Note("whether `damageInterval` seconds have passed since `lastHitTime`, so that the hero may be hurt again")
        .Method("GetSkillCount", &P::GetSkillCount)
        .Note("id", "how many of the hero's skills have this id")
        .Method("GetColliderRadius", &P::GetColliderRadius)
        .Note("the radius of the hero's character controller")
        .Field("playerRealDie", &P::playerRealDie)
        .Note("the rules' own: the hero is dead for good; the trees read it")
        .Field("cam_view_half_size", &P::cam_view_half_size)
        .Note("half of what the camera sees along z, for how far it follows")
        .Field("videoRespawnTimes", &P::videoRespawnTimes)
        .Note("the rules' own")
        .Field("lastHitTime", &P::lastHitTime)
        .Note("when the hero was last hurt, which the rules write and `RevDamage` reads")
        .Field("damageInterval", &P::damageInterval)
        .Note("the shortest time between two hurts, in seconds (0.5)")
        .Field("hitCounts", &P::hitCounts)
        .Note("the rules' own")
        .Property("battleData", &P::playerData, &P::SetPlayerData)
        .Note(
            "the hero's `DataStruct.PlayerBattleData`; at the `fireRate` that it has when it is set, the attack "
            "animation plays at its own speed, and up to twice as fast at a shorter one");
}

// Binds the enemies: first the class with the members that scripts use, then the kinds derived
// from it. Role members such as `Die`, `StopAttack` and the buff methods come through
// `RoleControlBase` and are not repeated. `E` is the parent named by the kinds at the end, so it
// is bound before them.
void BindEnemies(Lua::State& lua) {
    using E = EnemyControl;
    // A tree has to be given with `AddAI` before `StartAI` has one to run; with the flag true,
    // `AddAI` does both. `distanceWithPlayer` is squared, so compare it with a squared range: a
    // hero 3 away along x and 4 along z gives 25, which matches a range of 5. It dates from the
    // last choice of target and does not follow movement since then. `HitBack` takes its distance
    // from the attacker, so the same enemy is pushed differently by different attackers.
    // `monsterItem` and `enemyName` are getters without a setter, so scripts can read but not
    // assign them.
    lua.Class<E, RoleControlBase>("EnemyControl")
        .Method("Attack", &E::Attack)
        .Note("skill",
              "attacks the hero (`Data.playerControl`) with `skill` (nil: the current one, and the next one comes "
              "round): an area attack or the skill's projectiles, after its warning; no projectile flies while "
              "there is no hero, nor once the enemy has died")
        .Method("PlayHitAnim", &E::PlayHitAnim)
        .Note("plays the animation of being hit")
        .Method("HitBack", &E::HitBack)
        .Note("attacker", "knocks the enemy back from `attacker` by that one's `hitBackDis`")
        .Method("CheckWater", &E::CheckWater)
        .Note("does nothing")
        .Method("AddAI", &E::AddAI)
        .Note("name, start", "gives the enemy the tree `behavior/<name>`, and runs it at once when the flag is true")
        .Method("StartAI", &E::StartAI)
        .Note("runs the enemy's tree")
        .Method("StopAI", &E::StopAI)
        .Note("stops the enemy's tree")
        .Field("id", &E::id)
        .Note("the monster's id, its row of `Configs.monster`")
        .Field("distanceWithPlayer", &E::distanceWithPlayer)
        .Note("the squared distance to the hero when the target was last chosen")
        .Field("isElite", &E::isElite)
        .Note("the rules' own")
        .Field("isBlood", &E::isBlood)
        .Note("the rules' own")
        .Field("oneAtkNum", &E::oneAtkNum)
        .Note("the rules' own (1)")
        .Field("canHitBack", &E::canHitBack)
        .Note("whether hits knock the enemy back")
        .Getter("monsterItem", &E::monsterItem)
        .Note("the enemy's row of `Configs.monster`")
        .Getter("enemyName", &E::enemyName)
        .Note("the `name` of that row");
    // The three kinds are bound without members of their own. A script that holds one reaches the
    // members of `EnemyControl` and, through that, those of `RoleControlBase`. A member that
    // belongs to one kind alone would be chained onto that kind's line, as on `E` the other kinds
    // would get it too.
    lua.Class<MoveEnemyControl, E>("MoveEnemyControl");
    lua.Class<ThrowEnemyControl, E>("ThrowEnemyControl");
    lua.Class<BossEnemyControl, E>("BossEnemyControl");
}

// Binds the roster, which follows an enemy from its entry to its reuse. `AddEnemy` puts it in the
// battle; once it has died, `RemoveEnemy` takes it out, and `AddInDestroyPool` hides it and keeps
// or destroys it. A kept one that comes back from `FromPool` needs its parent and layer restored,
// and `AddEnemy` to join the battle again. The id ties the two pool methods together: an enemy
// stored with `ToPool(7, enemy)` is handed out for 7 and not for 8, so pass the monster's own
// `id`.
void BindRoster(Lua::State& lua) {
    using M = MonsterManager;
    using Range = std::optional<float>;
    // `Range` is empty when a script leaves the number out: a search for the nearest enemy then
    // reaches to `kInfinity`, and `RemoveEnemy` hides with a delay of 0. `GetNeastEnemy` and
    // `GetEnemiesInRange` are each bound twice, and the first argument, a role or a point, tells
    // the overloads apart. In `GetEnemiesInRange` the fourth argument changes as well: after a
    // role it is a flag that lets that role in, after a point it is a role to leave out. The role
    // form also adds dead enemies. `isRoleActive` is static, so its lambda ignores the roster it
    // is called on.
    lua.Class<M, Component>("MonsterManager")
        .Variable("instance", M::instance)
        .Note("the roster of the battle")
        .Field("enemys", &M::enemys)
        .Note("the enemies in the battle, in the order in which they were added")
        .Field("lockObj", &M::lockObj)
        .Note("the marker shown over the hero's target")
        .Field("waitCloneCount", &M::waitCloneCount)
        .Note("clones that the rules have announced but not yet added; a stage is not clear while there are any")
        .Method("FromPool", &M::FromPool)
        .Note("id",
              "a dead enemy of this monster id kept for another turn, or nil; it needs a parent and its layer back")
        .Method("ToPool", &M::ToPool)
        .Note("id, enemy", "keeps the hidden `enemy` of monster id `id` for another turn")
        .Method("ClearPool", &M::ClearPool)
        .Note("destroys the enemies kept for another turn, and those waiting to be destroyed")
        .Method("AddEnemy", &M::AddEnemy)
        .Note("enemy", "adds an enemy to the battle; a boss's hit points, with its clones', count into the boss bar")
        .Method("GetAllBossBaseHp", &M::GetAllBossBaseHp)
        .Note("the hit points of the stage's bosses and their clones, summed")
        .Method("OpenGate", &M::OpenGate)
        .Note("raises `EventCenter.allmonsterDie` with true and hides the target's marker")
        .Method("AddInDestroyPool", &M::AddInDestroyPool)
        .Note("enemy, delay", "hides a dead `enemy`, at once or after `delay` seconds, and keeps or destroys it")
        .Method("HaveEnemy", &M::HaveEnemy)
        .Note("whether any enemy is in the battle")
        .Method("LockEnemy", &M::LockEnemy)
        .Note(
            "chooses the hero's target: the nearest live enemy, or for a weapon of bolts the nearest in plain "
            "sight, if any")
        .Method("GetLockEnemy", &M::GetLockEnemy)
        .Note("the hero's target, or nil")
        .Method("Clear", &M::Clear)
        .Note("destroys every enemy in the battle and forgets the target")
        .Method("CrossingLineCheck", &M::CrossingLineCheck)
        .Note("does nothing")
        .Method("GetMonsterPos", &M::GetMonsterPos)
        .Note("result", "adds the place of each live enemy to the list")
        .Method("MonsterIsCleaned", &M::MonsterIsCleaned)
        .Note("whether no enemy is left and no clone is on its way")
        .Method("isRoleActive", [](M&, Role role) { return M::isRoleActive(role); })
        .Note("role", "whether `role` is there, shown and alive")
        .Method("RemoveEnemy", [](M& m, Enemy enemy, Range delayHide) { m.RemoveEnemy(enemy, delayHide.value_or(0)); })
        .Note("enemy, delayHide",
              "takes a dead `enemy` out of the battle and hides it after `delayHide` seconds (0); when none is left "
              "and no clone is on its way, `OpenGate`")
        .Method("GetRandomMonster", [](M& m, Role role, Flag self) { return m.GetRandomMonster(role, self == true); })
        .Note("role, self", "a random enemy, other than `role` unless the flag is true")
        .Method("GetNeastEnemy",
                [](M& m, Role role, Range range) { return m.GetNeastEnemy(role, range.value_or(kInfinity)); })
        .Note("role, range", "the live enemy nearest to `role`, other than it, within `range` if given; or nil")
        .Method("GetNeastEnemy",
                [](M& m, Vec3 at, Range range) { return m.GetNeastEnemy(at, range.value_or(kInfinity)); })
        .Note("point, range", "the live enemy nearest to `point`, within `range` if given; or nil")
        .Method("GetEnemiesInRange", [](M& m, Role role, float range, RoleList result,
                                        Flag self) { m.GetEnemiesInRange(role, range, result, self == true); })
        .Note("role, range, result, self",
              "adds to `result` each enemy within `range` of `role`, dead or alive, and `role` only when the flag "
              "is true")
        .Method("GetEnemiesInRange", [](M& m, Vec3 at, float range, RoleList result,
                                        Role except) { m.GetEnemiesInRange(at, range, result, except); })
        .Note("point, range, result, except",
              "adds to `result` each live enemy within `range` of `point` but `except`");
}

}  // namespace

// Goes from base to derived: `RoleControlBase` is bound before the hero and the enemies, which
// name it as their parent. Keep a new role class after the class that it derives from. The
// variables at the end belong to no bound class, so they go into named tables instead.
void BindRoles(Lua::State& lua) {
    BindRoleBase(lua);
    BindPlayer(lua);
    BindEnemies(lua);
    // The roster follows the role classes that its methods take and return. Its end-of-stage test
    // needs two things: with no enemy left but `waitCloneCount` at 1, `MonsterIsCleaned` is false
    // and the last `RemoveEnemy` does not open the gate. A script that raises the count must
    // therefore see to it that it comes down again.
    BindRoster(lua);
    // Passes the variable's address rather than the hero it refers to now, so a hero set later is
    // the one that scripts then find. `EnemyControl.Attack` takes its target from the same
    // variable, and while there is no hero no projectile flies, so clearing it also silences the
    // enemies' shots.
    lua.Namespace("Data").Variable("playerControl", &Data::playerControl);
    // `monsterDie` reports one enemy's death, not the end of a stage: when three enemies die
    // through `Die`, it is raised three times. The clear stage is told by `allmonsterDie`, which
    // `OpenGate` raises once no enemy is left and no clone is on its way.
    lua.Namespace("EventCenter")
        .Variable("monsterDie", &EventCenter::monsterDie)
        .Variable("jumpEnd", &EventCenter::jumpEnd);
}
