/*
 * Binds a view by name matching. AddLuaClass first makes sure that the mask component is there,
 * then walks the view's own components to bind buttons and linked fields, and last attaches a Lua
 * instance of the class. Buttons are bound at a view's first binding alone, so a second call does
 * not add the same listener twice, while fields are tried each time and skip those that are
 * linked. The steps share one try block, so a step that throws also cuts off those after it.
 */
#include "ui/views/view_binding.h"

#include <unordered_set>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/widgets/button.h"
#include "script/lua_behaviours.h"
#include "script/lua_manager.h"
#include "ui/views/update_mask.h"

namespace UI::UIManager {

namespace {

/// True the first time that it is asked about a view.
bool TakeFirstBinding(Handle<SceneObject> view) {
    // The set has a type of its own, since a service is asked for by its type.
    struct BoundViews : std::unordered_set<Handle<SceneObject>> {};
    BoundViews& bound = Service<BoundViews>();
    // Handles whose object is gone are dropped first, so the set does not grow with each view that
    // ever existed.
    std::erase_if(bound, [](Handle<SceneObject> known) { return !known; });
    return bound.insert(view).second;
}

/// "OnCloseBtn" goes to the first button named "CloseBtn", or "Close", in any letter case.
void BindButtons(const SceneObject& view, Component& component) {
    for (const Kind::Method& method : component.kind().methods) {
        const std::string name = ToLower(method.name);
        if (!name.starts_with("on")) continue;
        for (const Handle<Button> button : view.GetAllInChildren<Button>(true)) {
            // The button's name must stand right after "on", at position 2, and may be shorter
            // than the rest: both "closebtn" and "close" are found at 2 in "onclosebtn". An empty
            // name is found at 0 and so never matches.
            if (button->hasStoredListeners() || name.find(ToLower(button->name())) != 2) continue;
            // The listener refers to the kind's method entry without copying it, so that list has
            // to stay in place while the button can be clicked.
            button->onClick.Add({&component, [&component, &method] { method.call(static_cast<Object*>(&component)); }});
            break;
        }
    }
}

void BindFields(const SceneObject& view, Component& component) {
    Object* record = &component;
    for (const Kind::Field& field : component.kind().fields) {
        if (!field.link || field.isLinked(record)) continue;
        std::vector<Handle<Transform>> nodes = view.GetAllInChildren<Transform>(true);
        const std::string name = ToLower(field.name);
        std::erase_if(nodes, [&](Handle<Transform> node) { return ToLower(node->name()) != name; });
        // Several nodes of one name are reported but do not end the binding; the loop below still
        // picks among them.
        if (nodes.size() > 1) Log::Error("{}:该脚本中的字段:{} 有重复", component.kind().name, field.name);
        for (const Handle<Transform> node : nodes) {
            // A component comes from the first node that has one; an object is the last of its name.
            if (field.link(record, *node->sceneObject()) && !field.linksObject) break;
        }
    }
}

void AutoRegAndField(const SceneObject& view, Component& component, bool firstBinding) {
    if (firstBinding) BindButtons(view, component);
    BindFields(view, component);
}

void AutoReg(Handle<SceneObject> view) {
    const bool firstBinding = TakeFirstBinding(view);
    view->ForEach<Component>([&](Component& component) {
        if (!Kinds::IsEngineKind(component.kind())) AutoRegAndField(*view, component, firstBinding);
    });
}

void AttachScript(const std::string& name, SceneObject& view) {
    const Handle<Lua::LuaManager> host = Lua::LuaManager::instance();
    if (!host || view.Get<Lua::LuaBehaviourBase>()) return;
    host->lua().Require("View/" + name);
    const Lua::Table classTable = host->lua().globals().GetTable(name);
    // A script that loads without leaving a global table of this name is passed over in silence.
    if (!classTable) return;

    const Lua::Function construct = classTable.GetFunction("new");
    const Lua::Table instance = construct ? construct.Call<Lua::Table>() : nullptr;
    if (!instance) throw Error("the class \"{}\" has no function \"new\" that gives a table", name);
    view.Add<Lua::LuaBehaviour>()->SetLuaTable(instance);
    // The class table decides whether pointer and drag parts are needed, but they are given the
    // same instance as the main behaviour, so all share its state.
    if (Lua::LuaPointerBehavior::Have(classTable)) view.Add<Lua::LuaPointerBehavior>()->SetLuaTable(instance);
    if (Lua::LuaDragBehavior::Have(classTable)) view.Add<Lua::LuaDragBehavior>()->SetLuaTable(instance);
}

}  // namespace

void AddLuaClass(const std::string& name, Handle<SceneObject> view) {
    try {
        view->GetOrAdd<::UpdateMask>();
        AutoReg(view);
        AttachScript(name, *view);
    } catch (const std::exception& error) {
        const std::string_view message = error.what();
        // Lua's `require` begins its message with "module" and says "not found" when there is no
        // such script, which is normal for a view, so it is logged as information.
        if (message.starts_with("module") && Contains(message, "not found")) {
            Log::Info("该页面没有lua脚本:{}", name);
        } else if (!IsQuitting(error)) {
            Log::Error(message);
        }
    }
}

}  // namespace UI::UIManager
