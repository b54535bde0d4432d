/*
 * Runs the buffs that skill events put on a role. AttachEventBuff starts a RunBuff routine, which
 * switches the buff on and off through ActiveBuff for as many cycles as the model asks; ActiveBuff
 * deals the damage, notes the state, and sets the locks and the visible effect. One-time and
 * repeating buffs are noted in separate sets with a slot for each kind, so that the end of one
 * doesn't release what the other still holds. A generation number in each slot makes a newer buff
 * take over from an older routine.
 */
#include "battle/global_manager.h"
#include "battle/projectiles/bullet.h"
#include "battle/skill_manager.h"
#include "core/pools/object_pool_manager.h"
#include "engine/base/log.h"
#include "resources/manager.h"

namespace {

size_t SlotOf(eBuffType kind) { return CheckedIndex(static_cast<int>(kind), EnumNames(kind).size()); }

}  // namespace

// True while the repeating variant of this kind is off, which is when another may start.
bool RoleControlBase::getBuffState(Ref<SkillEvent> _event) const {
    return !repeatingBuffs_.enabled[SlotOf(_event->buffModel->buffType)];
}

// A one-time buff may attach at any moment and restarts its slot; a repeating one has to wait
// until the running one has ended.
bool RoleControlBase::canAttach(Ref<SkillEvent> _event) const {
    return _event->buffModel->times == 1 || getBuffState(_event);
}

// If a one-time Sleep ends while a repeating Sleep is on, this is false and the role stays locked.
bool RoleControlBase::CanDisableBuff(const EventBuffModel& buff) const {
    const Buffs& otherVariant = buff.times == 1 ? repeatingBuffs_ : onceBuffs_;
    return !otherVariant.enabled[SlotOf(buff.buffType)];
}

bool RoleControlBase::isFreezenState() const {
    const auto isOn = [&](eBuffType kind) {
        return repeatingBuffs_.enabled[SlotOf(kind)] || onceBuffs_.enabled[SlotOf(kind)];
    };
    return isOn(eBuffType::Sleep) || isOn(eBuffType::Frozzen);
}

void RoleControlBase::AttachEventBuff(Role attacker, SkillRef skill, Ref<SkillEvent> _event, int damage,
                                      Ref<Bullet> bullet) {
    if (canAttach(_event)) StartTimedRoutine(this, RunBuff(attacker, skill, _event, damage, bullet));
}

Routine RoleControlBase::RunBuff(Role attacker, SkillRef skill, Ref<SkillEvent> event, int damage, Ref<Bullet> bullet) {
    const Ref<EventBuffModel> buff = event->buffModel;
    int& generation = BuffsLike(*buff).generation[SlotOf(buff->buffType)];
    // The first buff in a slot gets 1, the next one 2. The first then finds a number that isn't
    // its own and stops.
    const int myIndex = ++generation;
    const auto activate = [&](bool active) { ActiveBuff(attacker, skill, event, damage, active, bullet); };

    // -1 stands for an endless buff. With 0 times no cycle runs, and just the switching off below
    // takes place.
    for (int cycle = 0, cycles = buff->times == -1 ? INT32_MAX : buff->times; cycle < cycles; ++cycle) {
        if (!canAttachBuff() || isDie() || generation != myIndex) break;
        // A failing rule must not leave the role locked for good.
        if (!Guarded([&] { activate(true); })) break;
        co_await WaitBuffTime(buff->duration);
        // Without an interval the buff stays on between cycles and is activated again, which deals
        // its damage anew: 3 times at 1000 ms hit at about 0, 1 and 2 s.
        if (canAttachBuff() && generation == myIndex && buff->intervalTime > 0) {
            activate(false);
            co_await WaitBuffTime(buff->intervalTime);
        }
        // An endless buff whose cycles take no time would otherwise never let the frame end.
        if (cycle % 100 == 99 && buff->duration <= 0 && buff->intervalTime <= 0) co_await NextFrame();
    }
    // An outdated routine leaves without switching off, since the state now belongs to its
    // successor.
    if (generation == myIndex) activate(false);
}

// Waits in slices of up to a second, and a slice that ends during a pause isn't counted. 2500 ms
// take slices of 1000, 1000 and 500. The wait ends early once the role can't hold buffs.
Routine RoleControlBase::WaitBuffTime(int milliseconds) {
    constexpr int kSlice = 1000;
    while (milliseconds > 0 && canAttachBuff()) {
        co_await RealDelay(FromMilliseconds(static_cast<float>(std::min(milliseconds, kSlice))));
        if (!GlobalManager::pause()) milliseconds -= kSlice;
    }
}

void RoleControlBase::ActiveBuff(Role attacker, SkillRef skill, Ref<SkillEvent> _event, int damage, bool active,
                                 Ref<Bullet> bullet) {
    // Damage belongs to the switching on, so ending a buff costs no health.
    if (active) ApplyDamage(attacker, skill, _event, bullet, damage);
    const Ref<EventBuffModel> buff = _event->buffModel;
    if (buff->buffType != eBuffType::Default) BuffsLike(*buff).enabled[SlotOf(buff->buffType)] = active;
    if (!active && !CanDisableBuff(*buff)) return;
    // A boss that shrugs off the lock doesn't show its effect either.
    if (ApplyLocks(buff->buffType, active)) ApplyEffect(nullptr, _event, active);
}

// Returns false just for a boss hit by one of the three locking kinds. Frozzen stops movement,
// attacks and animation; StandFool leaves the attacks, and Sleep leaves the animation running.
bool RoleControlBase::ApplyLocks(eBuffType kind, bool active) {
    using enum eBuffType;
    if (kind == Invincible) EnableInvicible(active);
    if (kind != Frozzen && kind != StandFool && kind != Sleep) return true;
    if (isBoss()) return false;

    DontMove(active);
    if (kind != StandFool) DontAttack(active);
    if (kind != Sleep && battleData) StopAnim(active);
    return true;
}

void RoleControlBase::ApplyDamage(Role attacker, SkillRef skill, Ref<SkillEvent> _event, Ref<Bullet> bullet,
                                  int damage) {
    if (damage == 0) return;
    // Damage is passed on as negative health: 30 becomes -30. The death check has to follow, once
    // the health has changed.
    SkillManager::LuaSkillManagerAddHp(attacker, this, -damage, false, false, false, false,
                                       _event->buffModel->buffType);
    SkillManager::CheckRoleDie(attacker, this, skill, bullet);
}

// Made on first use at the role's chest. A failed load returns null and is tried again on the next
// call.
Handle<Transform> RoleControlBase::BuffRoot() {
    if (!buffRoot) {
        buffRoot = Res::Manager::LoadTemplate("buffRoot", ChestRoot()->sceneObject());
        if (!buffRoot) return nullptr;
        buffRoot->transform()->SetLocalPosition(kZero);
    }
    return buffRoot->transform();
}

// Needs an existing buffRoot, so callers go through BuffRoot() first.
Handle<SceneObject> RoleControlBase::PutInBuffRoot(Handle<SceneObject> effect) {
    const Handle<SceneObject> copy = ObjectPoolManager::GetObject(effect, true);
    copy->transform()->SetParent(buffRoot->transform());
    copy->transform()->SetLocalPosition(kZero);
    return copy;
}

void RoleControlBase::ApplyEffect(SkillRef /*skill*/, Ref<SkillEvent> _event, bool active) {
    // Switching off needs no living role and no battle, or a reused role would still wear the effect.
    const Handle<SceneObject> effect = _event->buffModel->effect;
    if (!effect || (active ? !canAttachBuff() || !BuffRoot() : !buffRoot)) return;

    const std::vector<Transform*>& shown = buffRoot->transform()->childList();
    // Effects are matched by name, so a repeated buff switches its earlier copy on again instead
    // of stacking another. Switching off merely deactivates the copy.
    const auto present = std::ranges::find(shown, effect->name, &Transform::name);
    if (present != shown.end()) return (*present)->sceneObject()->SetActive(active);
    if (active) PutInBuffRoot(effect);
}

void RoleControlBase::AddEffect(Handle<SceneObject> effect) {
    if (!effect) return Log::Warning("添加的特效为空！！！");
    if (!BuffRoot()) return;
    if (const Handle<SceneObject> present = effectMap[effect->name]) {
        // Switching it off and on restarts an effect that is already there.
        present->SetActive(false);
        present->SetActive(true);
        return;
    }
    const Handle<SceneObject> copy = PutInBuffRoot(effect);
    effectMap[effect->name] = copy;
}

Routine RoleControlBase::destroyEffect(Handle<SceneObject> eff, Seconds time) {
    // Waits in game time, unlike the buffs above, and then gives the effect back to its pool.
    co_await GameDelay(time);
    ObjectPoolManager::CollectObject(eff);
}
