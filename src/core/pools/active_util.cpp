/*
 * Hides objects by moving them to a far point, and leaves the later switching off to
 * DeferredHiding.
 */
#include "core/pools/active_util.h"

#include "core/driver.h"
#include "engine/base/log.h"

namespace {

constexpr Vec3 _invisible_pos(99999, 0, 0);

}  // namespace

Handle<ActiveUtil> ActiveUtil::Inst() { return Driver<ActiveUtil>(); }

void ActiveUtil::Awake() {
    if (DriverSlot<ActiveUtil>()) Log::Error("ActiveUtil.Inst != null");
    DriverSlot<ActiveUtil>() = this;
}

void ActiveUtil::Deactive(Handle<SceneObject> go) {
    // Begin refuses an object that is already pending, so the far point never replaces the
    // recorded position.
    if (go && pending_.Begin(go, go->transform()->position())) go->transform()->SetPosition(_invisible_pos);
}

void ActiveUtil::Active(Handle<SceneObject> go, bool recovery_src_pos) {
    const std::optional<Vec3> src_pos = pending_.Cancel(go);
    if (src_pos && recovery_src_pos) go->transform()->SetPosition(*src_pos);
}
