/*
 * Registers both guidance controllers and the switch for the debug overlay with Lua.
 */
#include "ui/bindings/bindings.h"
#include "ui/debug/show_log.h"
#include "ui/guidance/guidance_controllers.h"

namespace {

// One template serves both controllers because they offer the same members. The lambdas pick the
// inite overload by their parameter lists, as a bare member pointer would be ambiguous.
template <class Controller>
void BindGuidance(Lua::State& lua) {
    lua.Class<Controller, Component>(KindOf<Controller>().name)
        .Variable("instance", &Controller::instance)
        .Field("corners", &Controller::corners)
        .Field("material", &Controller::material)
        .Method("inite", [](Controller& self, Handle<Image> target) { self.inite(target); })
        .Method("inite", [](Controller& self, Vec2 pos, Vec3 scale, Handle<Transform> parent) {
            self.inite(pos, scale, parent);
        });
}

}  // namespace

void BindOverlays(Lua::State& lua) {
    BindGuidance<CircleGuidanceController>(lua);
    BindGuidance<RectGuidanceController>(lua);
    lua.Namespace("Util").Function("ShowLog", Util::ShowLog);
}
