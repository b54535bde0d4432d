#include "engine/module.h"

#include "engine/behavior/behavior_tree.h"
#include "engine/lua/bindings/bindings.h"
#include "engine/scene/scene_object.h"

void RegisterEngineKinds() {
    RegisterKinds<Transform, RectTransform>();
    RegisterKinds<TextAsset>();
    RegisterBehaviorKinds();
}

void BindEngine(Lua::State& lua) {
    Lua::BindValues(lua);
    Lua::BindApplication(lua);
    Lua::BindScene(lua);
    Lua::BindTweens(lua);
}
