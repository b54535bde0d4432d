#pragma once

#include "core/pools/deferred_hiding.h"

/// Hides a widget at once by moving it out of sight, and switches it off a few seconds later, so that
/// showing it again soon is cheap.
class ActiveWidgetUtil final : public Component {
public:
    static Handle<ActiveWidgetUtil> Inst();

    /// Does nothing for a widget that is missing, switched off or hidden already.
    void Deactive(Handle<RectTransform> trans);
    /// Switches the widget on and calls off its hiding; on request it goes back to where it was.
    void Active(Handle<RectTransform> trans, bool recovery_src_pos);

private:
    void Awake() override;
    void Update() override { pending_.Step(); }

    DeferredHiding pending_;
};

namespace Util {

inline void ActiveWidget(Handle<RectTransform> trans, bool recovery_src_pos) {
    ActiveWidgetUtil::Inst()->Active(trans, recovery_src_pos);
}
inline void DeactiveWidget(Handle<RectTransform> trans) { ActiveWidgetUtil::Inst()->Deactive(trans); }

}  // namespace Util
