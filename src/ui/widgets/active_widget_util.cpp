/*
 * Hides a widget by moving it, with its old position kept in the pending list, and shows it by
 * cancelling that entry.
 */
#include "ui/widgets/active_widget_util.h"

#include "core/driver.h"
#include "engine/base/log.h"

namespace {

constexpr Vec2 _invisible_pos(99999, 0);

}  // namespace

Handle<ActiveWidgetUtil> ActiveWidgetUtil::Inst() { return Driver<ActiveWidgetUtil>(); }

void ActiveWidgetUtil::Awake() {
    Handle<ActiveWidgetUtil>& _inst = DriverSlot<ActiveWidgetUtil>();
    if (_inst) Log::Error("ActiveWidgetUtil: its instance is already set");
    _inst = this;
}

void ActiveWidgetUtil::Deactive(Handle<RectTransform> trans) {
    // The position is recorded before the move, and a refused widget is not moved, so the far-off
    // place is not recorded as its source.
    if (trans && pending_.Begin(trans->sceneObject(), {trans->anchoredPosition(), 0})) {
        trans->SetAnchoredPosition(_invisible_pos);
    }
}

void ActiveWidgetUtil::Active(Handle<RectTransform> trans, bool recovery_src_pos) {
    if (!trans) return;
    // Without a recorded position the widget stays where it is, even if recovery was asked for.
    const std::optional<Vec3> src_pos = pending_.Cancel(trans->sceneObject());
    if (src_pos && recovery_src_pos) trans->SetAnchoredPosition(Vec2(*src_pos));
}
