/*
 * Registers FloatDamage with Lua, wrapping only Show, whose last argument may be left out.
 */
#include "battle/roles/role_control_base.h"
#include "ui/bindings/bindings.h"
#include "ui/bindings/no_more.h"
#include "ui/hud/float_damage.h"

void BindDamageNumbers(Lua::State& lua) {
    using F = FloatDamage;
    lua.Class<F>("FloatDamage")
        .Constructor<>()
        .StaticGetter("instance", &F::instance)
        .Variable("using_new_float_txt", &F::using_new_float_txt)
        .Method("Show",
                [](F& self, std::optional<std::string> key, Role caster, Role effector, std::string msg,
                   std::optional<bool> criticalStrike, NoMore) {
                    // Without criticalStrike the number counts as a normal hit. The key stays
                    // optional, so Show itself deals with its absence. NoMore takes the place
                    // after criticalStrike, so one argument too many raises an error instead of
                    // being dropped.
                    self.Show(std::move(key), caster, effector, std::move(msg), criticalStrike.value_or(false));
                })
        .Method("Clear", &F::Clear)
        .Method("CollecDamageItem", &F::CollecDamageItem)
        .Method("Update", &F::Update)
        .Method("LUpdate", &F::LUpdate)
        .Field("cam_init_wpos", &F::cam_init_wpos)
        .Field("text", &F::text)
        .Field("role", &F::role)
        .Field("container", &F::container)
        .Field("container_parent", &F::container_parent)
        .Field("min_dur", &F::min_dur);
}
