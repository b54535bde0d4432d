/*
 * Carries the role through its life: Start finds the part that aims, Init makes it live again, Die
 * marks it dead, and OnDestroy releases what would outlast it. Death shows in two places, the
 * hasDead flag that Die sets and the hit points in the battle data, and the two can differ for a
 * while. The animator's death flag is separate again and may have to wait on a timer.
 */
#include "battle/global_manager.h"
#include "battle/projectiles/orbit_weapons.h"
#include "battle/roles/ani_id.h"
#include "battle/roles/role_control_base.h"
#include "battle/skill_manager.h"
#include "core/timers/timer_mgr.h"
#include "core/util/scene_util.h"
#include "engine/physics/collider.h"

void RoleControlBase::Describe(Description<RoleControlBase>& d) {
    d.Field("Muzzle", &RoleControlBase::_Muzzle)
        .Field("HeadRoot", &RoleControlBase::_headRoot)
        .Field("ChestRoot", &RoleControlBase::_chestRoot)
        .Field("bloodColor", &RoleControlBase::bloodColor)
        .Field("bulletShell", &RoleControlBase::bulletShell)
        .Field("attackFactor", &RoleControlBase::attackFactor);
}

bool RoleControlBase::isActive() const { return canAttachBuff() && !GlobalManager::pause(); }

// This looks at hasDead and not at the hit points, so a role at 0 still counts as active until Die
// has run.
bool RoleControlBase::canAttachBuff() const { return !hasDead && GlobalManager::inBattle() && App::IsPlaying(); }

void RoleControlBase::Start() {
    rotRoot = Util::FindChildRecursion(transform(), "RotRoot");
    // LookAt and GetForward then turn and read the whole role.
    if (!rotRoot) rotRoot = GetTransform();
}

void RoleControlBase::OnDestroy() {
    // The timer calls back into this object, so it must not outlive it.
    RemoveSetDeathActTimer();
    Clear();
    // Warning areas stand in the world by themselves, and would outlast the role.
    HideAimLines();
    if (buffRoot) buffRoot->Destroy();
    // Others may still hold this battle data, and zero hit points tell them that the role is gone.
    // The emptied field makes isDie true here as well.
    if (battleData) std::exchange(battleData, nullptr)->curHp = 0;
}

void RoleControlBase::Init() {
    _hide = hasDead = isCanDeadAttackFlag = false;
    SetBloodPow(0);
    SetMove(false);
    // This also sets enableMove again. The hit points are not refilled here, and isDie stays true
    // until they are.
    SetDie(false);
    SetSkillAnimation(0, 1);
    moveDir = kZero;
}

void RoleControlBase::OnHit(Role attacker, Ref<Bullet> bullet, SkillRef skill) {
    if (!_hide) SkillManager::OnHit(attacker, this, std::move(bullet), std::move(skill));
}

void RoleControlBase::Die(Role /*attacker*/, SkillRef /*skill*/, Ref<Bullet> /*bullet*/) {
    // Neither the animation nor enableMove changes here; SetDie handles both.
    hasDead = true;
    BulletLineShow(false);
    SpillDeathPool();
}

void RoleControlBase::SetDie(bool die) {
    enableMove = !die;
    // A wait left from an earlier call would otherwise set its older value after this one.
    RemoveSetDeathActTimer();
    if (!animator) return;
    if (animator->sceneObject()->activeInHierarchy()) return animator->SetBool(AniID::death, die);
    // The timer keeps calling TrySetDeathFlag until that method removes it.
    _SetDeathActTimer =
        TimerMgr<bool>::Inst().AddTimer({this, &RoleControlBase::TrySetDeathFlag}, die, nullptr, false, 0, 0, true);
}

void RoleControlBase::TrySetDeathFlag(bool die) {
    // Returning early leaves the timer in place for another try. If the animator itself is gone,
    // the wait ends without setting a flag.
    if (animator && !animator->sceneObject()->activeInHierarchy()) return;
    if (animator) animator->SetBool(AniID::death, die);
    RemoveSetDeathActTimer();
}

void RoleControlBase::RemoveSetDeathActTimer() {
    // -1 stands for no timer. The field is reset before the removal, so calling this again does
    // nothing.
    if (_SetDeathActTimer != -1) TimerMgr<bool>::Inst().RemoveTimerById(std::exchange(_SetDeathActTimer, -1));
}

Handle<Collider> RoleControlBase::OwnCollider() {
    if (!_collider) _collider = sceneObject()->Get<Collider>();
    return _collider;
}

// The two arguments are independent: (false, true) keeps the object active, but without collider,
// hits or bar.
void RoleControlBase::SetVisible(bool visible, bool active) {
    if (OwnCollider()) _collider->SetEnabled(visible);
    m_ShowBloodUI = visible;
    sceneObject()->SetActive(active);
    _hide = !visible;
}

void RoleControlBase::DontMove(bool noMove) {
    // This flag is separate from enableMove, which SetDie switches; canMove() needs both.
    if (battleData) battleData->canMove = !noMove;
}

void RoleControlBase::DontAttack(bool noAttack) {
    if (battleData) battleData->canAttack = !noAttack;
}

void RoleControlBase::EnableInvicible(bool invincible) {
    if (battleData) battleData->Invincible = invincible;
}

void RoleControlBase::StopAnim(bool stopAnim) {
    if (animator) animator->speed = stopAnim ? 0 : 1;
}

void RoleControlBase::Clear() {
    for (Ref<SurroundParent>* holder : {&surroundParent, &surroundDefenseParent, &surroundLightsaberParent}) {
        // The field is emptied before the call, so a second Clear finds nothing left to destroy.
        if (*holder) std::exchange(*holder, nullptr)->Destroy();
    }
}
