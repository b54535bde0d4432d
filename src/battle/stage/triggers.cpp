/*
 * Sorts physics contacts into events. A role's contacts are told apart by the lower-cased name of
 * the collider it touched and go to the event hub. A trap's contacts go to at most one script
 * listener for entering and one for leaving, both stored through the same helper. Names that match
 * nothing raise no event.
 */
#include "battle/stage/triggers.h"

#include "battle/hooks.h"
#include "battle/roles/monster_manager.h"
#include "core/event_center.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/lua/convert.h"
#include "engine/physics/collider.h"

namespace {

// Monsters and damage numbers are cleared first, so the handlers of the two stage events run after
// the old stage's leftovers are gone.
void PassGate() {
    if (const Handle<MonsterManager> roster = MonsterManager::instance()) roster->Clear();
    if (const Action& clear = Service<BattleHooks>().clearDamageNumbers) clear();
    Service<EventCenter>().intoNextStage(-1);
    Service<EventCenter>().OnStageInitPlayerInfo();
}

/// The name is a copy, because a handler may rename the box.
void ReportBox(std::string name, bool entered) {
    // Entries must be in lower case, since they are compared with the lowered key. The event
    // itself carries the name as it was spelled.
    constexpr std::string_view kEventBoxes[] = {"solideventbox", "randomeventbox", "adseventbox", "godeventbox"};
    const std::string key = ToLower(name);
    if (std::ranges::count(kEventBoxes, key) > 0) Service<EventCenter>().triggerEventBox(name, entered);
    if (key == "experiencerolebox") Service<EventCenter>().triggerRoleEventBox(name, entered);
}

// A refused call leaves the listener that is already there untouched.
void Register(Ref<LuaEventData>& listener, Lua::Table self, Lua::Function func) {
    if (!self || !func) return Log::Error("参数错误，请检查参数");
    if (listener) return Log::Warning("已添加监听，请勿重复添加！");
    listener = MakeRef<LuaEventData>(std::move(self), std::move(func));
}

void Tell(const Ref<LuaEventData>& listener, Handle<Collider> other) {
    if (listener && listener->func) listener->func.Call(listener->self, other);
}

}  // namespace

void RoleTrigger::OnTriggerEnter(Handle<Collider> other) {
    const std::string key = ToLower(other->name());
    Log::Info(key);
    // The npc and the gate act on entering only; leaving them matches no box name.
    if (key == "npc") return Service<EventCenter>().npcTalk();
    if (key == "gateopen") return PassGate();
    ReportBox(other->name(), true);
}

void RoleTrigger::OnTriggerExit(Handle<Collider> other) { ReportBox(other->name(), false); }

void TrapTriggerObject::AddTriggerEnterListener(Lua::Table self, Lua::Function func) {
    Register(enter_, std::move(self), std::move(func));
}

void TrapTriggerObject::AddTriggerExitListener(Lua::Table self, Lua::Function func) {
    Register(exit_, std::move(self), std::move(func));
}

void TrapTriggerObject::OnTriggerEnter(Handle<Collider> other) { Tell(enter_, other); }

void TrapTriggerObject::OnTriggerExit(Handle<Collider> other) { Tell(exit_, other); }
