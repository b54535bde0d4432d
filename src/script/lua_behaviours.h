#pragma once

#include "engine/input/pointer.h"
#include "engine/lua/convert.h"
#include "engine/scene/component.h"

namespace Lua {

/// Turns what happens to a scene object into calls of a script table's functions. An adapter is attached
/// first and given its table afterwards; while the table is missing or released it calls nothing.
class LuaBehaviourBase : public Component {
public:
    virtual void SetLuaTable(Table table) { lua = std::move(table); }

    /// Calls the table's function of that name, if it has one, as a method. An error is logged.
    template <class... Args>
    void CallFun(std::string_view name, const Args&... args) const {
        try {
            if (const Function function = lua ? lua.GetFunction(name) : nullptr) function.Call(lua, args...);
        } catch (const Error& error) {
            Report(error);
        }
    }

    Table lua;

protected:
    /// Releases the table for every adapter that shares it.
    void OnDestroy() override { lua.Release(); }

private:
    static void Report(const Error& error);
};

class LuaBehaviour final : public LuaBehaviourBase {
public:
    /// Gives the table `transform`, `sceneObject` and `rectTransform`, and calls its "_Init".
    void SetLuaTable(Table table) override;

private:
    void Awake() override { CallFun("_Awake"); }
    void Start() override { CallFun("_Start"); }
    void OnEnable() override { CallFun("_OnEnable"); }
    void OnDisable() override { CallFun("_OnDisable"); }
    void OnDestroy() override;
};

class LuaPointerBehavior final : public LuaBehaviourBase,
                                 public PointerClickHandler,
                                 public PointerDownHandler,
                                 public PointerHoverHandler,
                                 public PointerUpHandler {
public:
    /// Whether the class has any function that this adapter calls.
    static bool Have(const Table& classTable);

    void OnPointerClick(Ref<PointerEvent> event) override { CallFun("OnPointerClick", event); }
    void OnPointerDown(Ref<PointerEvent> event) override { CallFun("OnPointerDown", event); }
    void OnPointerEnter(Ref<PointerEvent> event) override { CallFun("OnPointerEnter", event); }
    void OnPointerExit(Ref<PointerEvent> event) override { CallFun("OnPointerExit", event); }
    void OnPointerUp(Ref<PointerEvent> event) override { CallFun("OnPointerUp", event); }
};

class LuaDragBehavior final : public LuaBehaviourBase, public DragHandler {
public:
    static bool Have(const Table& classTable);

    void OnBeginDrag(Ref<PointerEvent> event) override { CallFun("OnBeginDrag", event); }
    void OnDrag(Ref<PointerEvent> event) override { CallFun("OnDrag", event); }
    void OnEndDrag(Ref<PointerEvent> event) override { CallFun("OnEndDrag", event); }
};

/// Keeps the table's "Update" and "LateUpdate" as they were when it was given the table.
class LuaUpdateBehavior final : public LuaBehaviourBase {
public:
    static bool Have(const Table& classTable);

    void SetLuaTable(Table table) override;

private:
    void Update() override;
    void LateUpdate() override;

    Function update;
    Function lateUpdate;
};

}  // namespace Lua

/// A script function and the table that it is called on, kept as one listener.
class LuaEventData final : public Counted {
public:
    LuaEventData(Lua::Table self, Lua::Function func) : self(std::move(self)), func(std::move(func)) {}

    void Dispose() {
        self.Release();
        func.Release();
    }

    Lua::Table self;
    Lua::Function func;
};
