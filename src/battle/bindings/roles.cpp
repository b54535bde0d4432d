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

void BindRoleBase(Lua::State& lua) {
    using R = RoleControlBase;
    lua.Class<R, Component>("RoleControlBase")
        .Method("GetSize", &R::GetSize)
        .Method("SetLayer", &R::SetLayer)
        .Method("SetJump", &R::SetJump)
        .Method("SetFly", &R::SetFly)
        .Method("SetWeaponType", &R::SetWeaponType)
        .Method("SetEquipmentID", &R::SetEquipmentID)
        .Method("PlayShootGunAudio", &R::PlayShootGunAudio)
        .Method("PlayReLoadGunAudio", &R::PlayReLoadGunAudio)
        .Method("PlayLoadGunAudio", &R::PlayLoadGunAudio)
        .Method("StopReLoadGunAudio", &R::StopReLoadGunAudio)
        .Method("setMuzzleActive", &R::setMuzzleActive)
        .Method("GetBattleData", &R::GetBattleData)
        .Method("attachSurroundBullet", &R::attachSurroundBullet)
        .Method("attachSurroundDefense", &R::attachSurroundDefense)
        .Method("attachSurroundLightsaber", &R::attachSurroundLightsaber)
        .Method("OnHit", &R::OnHit)
        .Method("StopAttack", &R::StopAttack)
        .Method("DontMove", &R::DontMove)
        .Method("StopAnim", &R::StopAnim)
        .Method("DontAttack", &R::DontAttack)
        .Method("EnableInvicible", &R::EnableInvicible)
        .Method("ApplyDamage", &R::ApplyDamage)
        .Method("AddEffect", &R::AddEffect)
        .Method("ApplyEffect", &R::ApplyEffect)
        .Method("AttachRecoverHpEventBuff", &R::AttachRecoverHpEventBuff)
        .Method("AttachEventBuff", &R::AttachEventBuff)
        .Method("canAttach", &R::canAttach)
        .Method("getBuffState", &R::getBuffState)
        .Method("ActiveBuff", &R::ActiveBuff)
        .Method("Die", &R::Die)
        .Method("CreateLineBullet", &R::CreateLineBullet)
        .Method("GetbulletRootByName", &R::GetbulletRootByName)
        .Method("BombAnyWhere", &R::BombAnyWhere)
        .Method("GetSkillObj", &R::GetSkillObj)
        .Method("Skill", &R::Skill)
        .Method("GetForward", &R::GetForward)
        .Method("GetPos", &R::GetPos)
        .Method("GetBulletPos", &R::GetBulletPos)
        .Method("GetBulletShellPos", &R::GetBulletShellPos)
        .Method("GetXZPos", &R::GetXZPos)
        .Method("GetTransform", &R::GetTransform)
        .Method("SetDie", &R::SetDie)
        .Method("ShowBlood", &R::ShowBlood)
        .Method("SetMove", &R::SetMove)
        .Method("GetHeadPos", &R::GetHeadPos)
        .Method("Clear", &R::Clear)
        .Method("BulletLineShow", &R::BulletLineShow)
        .Method("LookAt", &R::LookAt)
        .Method("SetVisible", &R::SetVisible)
        .Method("CreateBullteViaAttackType", &R::CreateBullteViaAttackType)
        .Method("CanIgnoreBlockAndWater", &R::CanIgnoreBlockAndWater)
        .Method("SetIgnoreBlockAndWater", &R::SetIgnoreBlockAndWater)
        .Field("lastRespawnTime", &R::lastRespawnTime)
        .Field("attackFactor", &R::attackFactor)
        .Field("playerLayer", &R::playerLayer)
        .Field("weaponType", &R::weaponType)
        .Field("bloodColor", &R::bloodColor)
        .Field("canHitDeath", &R::canHitDeath)
        .Field("isFrozzen", &R::isFrozzen)
        .Field("weaponCfg", &R::weaponCfg)
        .Field("bulletShell", &R::bulletShell)
        .Field("weaponEquipCfg", &R::weaponEquipCfg)
        .Field("battleData", &R::battleData)
        .Field("allInjured", &R::allInjured)
        .Field("hasDead", &R::hasDead)
        .Field("bulletRootDic", &R::bulletRootDic)
        .Field("enableMove", &R::enableMove)
        .Field("enableAttack", &R::enableAttack)
        .Field("canDeadAttack", &R::isCanDeadAttackFlag)
        .Field("ShowBloodUI", &R::m_ShowBloodUI)
        .Field("isHide", &R::_hide)
        .Getter("isPlayer", &R::isPlayer)
        .Getter("isBoss", &R::isBoss)
        .Getter("isActive", &R::isActive)
        .Getter("canAttachBuff", &R::canAttachBuff)
        .Getter("canMove", &R::canMove)
        .Getter("canAttack", &R::canAttack)
        .Getter("controller", &R::controller)
        .Getter("isFreezenState", &R::isFreezenState)
        .Getter("isDie", &R::isDie)
        .Getter("IsMoving", &R::IsMoving)
        .Property("HeadRoot", &R::HeadRoot, &R::SetHeadRoot)
        .Property("ChestRoot", &R::ChestRoot, &R::SetChestRoot)
        .Property("Muzzle", &R::Muzzle, &R::SetMuzzle)
        .Property("bloodPow", &R::bloodPow, &R::SetBloodPow);
    BindListPool<Role>(lua, "RoleListPoolUtil");
}

void BindPlayer(Lua::State& lua) {
    using P = PlayerControl;
    lua.Class<P, RoleControlBase>("PlayerControl")
        .Method("Init", [](P& p, Flag playBirth, Flag initSkill) { p.Init(playBirth == true, initSkill == true); })
        .Method("setEnableCollider", [](P& p, Flag enable) { p.setEnableCollider(enable != false); })
        .Method("AttackRandomTarget", [](P& p, SkillRef skill) { p.AttackRandomTarget(skill); })
        .Method("GetRoleCollider", &P::GetRoleCollider)
        .Method("InitCameraMax", &P::InitCameraMax)
        .Method("refreshBulletShell", &P::refreshBulletShell)
        .Method("ResetStandSkills", &P::ResetStandSkills)
        .Method("TriggerStandSkills", &P::TriggerStandSkills)
        .Method("CollisionDamage", &P::CollisionDamage)
        .Method("AllowAttack", &P::AllowAttack)
        .Method("Attack", &P::Attack)
        .Method("RevDamage", &P::RevDamage)
        .Method("GetSkillCount", &P::GetSkillCount)
        .Method("GetColliderRadius", &P::GetColliderRadius)
        .Field("playerRealDie", &P::playerRealDie)
        .Field("cam_view_half_size", &P::cam_view_half_size)
        .Field("videoRespawnTimes", &P::videoRespawnTimes)
        .Field("lastHitTime", &P::lastHitTime)
        .Field("damageInterval", &P::damageInterval)
        .Field("hitCounts", &P::hitCounts)
        .Property("battleData", &P::playerData, &P::SetPlayerData);
}

void BindEnemies(Lua::State& lua) {
    using E = EnemyControl;
    lua.Class<E, RoleControlBase>("EnemyControl")
        .Method("Attack", &E::Attack)
        .Method("PlayHitAnim", &E::PlayHitAnim)
        .Method("HitBack", &E::HitBack)
        .Method("CheckWater", &E::CheckWater)
        .Method("AddAI", &E::AddAI)
        .Method("StartAI", &E::StartAI)
        .Method("StopAI", &E::StopAI)
        .Field("id", &E::id)
        .Field("distanceWithPlayer", &E::distanceWithPlayer)
        .Field("isElite", &E::isElite)
        .Field("isBlood", &E::isBlood)
        .Field("oneAtkNum", &E::oneAtkNum)
        .Field("canHitBack", &E::canHitBack)
        .Getter("monsterItem", &E::monsterItem)
        .Getter("enemyName", &E::enemyName);
    lua.Class<MoveEnemyControl, E>("MoveEnemyControl");
    lua.Class<ThrowEnemyControl, E>("ThrowEnemyControl");
    lua.Class<BossEnemyControl, E>("BossEnemyControl");
}

void BindRoster(Lua::State& lua) {
    using M = MonsterManager;
    using Range = std::optional<float>;
    lua.Class<M, Component>("MonsterManager")
        .Variable("instance", M::instance)
        .Field("enemys", &M::enemys)
        .Field("lockObj", &M::lockObj)
        .Field("waitCloneCount", &M::waitCloneCount)
        .Method("FromPool", &M::FromPool)
        .Method("ToPool", &M::ToPool)
        .Method("ClearPool", &M::ClearPool)
        .Method("AddEnemy", &M::AddEnemy)
        .Method("GetAllBossBaseHp", &M::GetAllBossBaseHp)
        .Method("OpenGate", &M::OpenGate)
        .Method("AddInDestroyPool", &M::AddInDestroyPool)
        .Method("HaveEnemy", &M::HaveEnemy)
        .Method("LockEnemy", &M::LockEnemy)
        .Method("GetLockEnemy", &M::GetLockEnemy)
        .Method("Clear", &M::Clear)
        .Method("CrossingLineCheck", &M::CrossingLineCheck)
        .Method("GetMonsterPos", &M::GetMonsterPos)
        .Method("MonsterIsCleaned", &M::MonsterIsCleaned)
        .Method("isRoleActive", [](M&, Role role) { return M::isRoleActive(role); })
        .Method("RemoveEnemy", [](M& m, Enemy enemy, Range delayHide) { m.RemoveEnemy(enemy, delayHide.value_or(0)); })
        .Method("GetRandomMonster", [](M& m, Role role, Flag self) { return m.GetRandomMonster(role, self == true); })
        .Method("GetNeastEnemy",
                [](M& m, Role role, Range range) { return m.GetNeastEnemy(role, range.value_or(kInfinity)); })
        .Method("GetNeastEnemy",
                [](M& m, Vec3 at, Range range) { return m.GetNeastEnemy(at, range.value_or(kInfinity)); })
        .Method("GetEnemiesInRange", [](M& m, Role role, float range, RoleList result,
                                        Flag self) { m.GetEnemiesInRange(role, range, result, self == true); })
        .Method("GetEnemiesInRange", [](M& m, Vec3 at, float range, RoleList result, Role except) {
            m.GetEnemiesInRange(at, range, result, except);
        });
}

}  // namespace

void BindRoles(Lua::State& lua) {
    BindRoleBase(lua);
    BindPlayer(lua);
    BindEnemies(lua);
    BindRoster(lua);
    lua.Namespace("Data").Variable("playerControl", &Data::playerControl);
    lua.Namespace("EventCenter")
        .Variable("monsterDie", &EventCenter::monsterDie)
        .Variable("jumpEnd", &EventCenter::jumpEnd);
}
