#pragma once

#include "engine/scene/scene_object.h"
#include "script/lua_behaviours.h"

/// On a role: turns its contacts with the gate, an npc and the event boxes into events of the hub.
/// It knows them by their colliders' names, in any letter case.
class RoleTrigger final : public Component {
public:
    void OnTriggerEnter(Handle<Collider> other) override;
    void OnTriggerExit(Handle<Collider> other) override;
};

/// On a trap: reports its contacts to the scripts, as `func(self, collider)`.
class TrapTriggerObject final : public Component {
public:
    /// The first listener of each kind stays for the trap's life.
    void AddTriggerEnterListener(Lua::Table self, Lua::Function func);
    void AddTriggerExitListener(Lua::Table self, Lua::Function func);

    void OnTriggerEnter(Handle<Collider> other) override;
    void OnTriggerExit(Handle<Collider> other) override;

private:
    Ref<LuaEventData> enter_;
    Ref<LuaEventData> exit_;
};
