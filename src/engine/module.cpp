#include "engine/module.h"

#include "engine/lua/bindings/bindings.h"
#include "engine/render/formats.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/module.h"

void RegisterEngineKinds() {
    RegisterKinds<Transform, RectTransform>();
    RegisterRenderKinds();
    RegisterKinds<TextAsset>();
    RegisterWidgetKinds();
}

void BindEngine(Lua::State& lua) {
    Lua::BindValues(lua);
    Lua::BindApplication(lua);
    Lua::BindScene(lua);
    Lua::BindDrawing(lua);
    Lua::BindTweens(lua);
    Lua::BindInput(lua);
    Lua::BindWidgets(lua);
}
