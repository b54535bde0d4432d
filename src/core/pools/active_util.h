#pragma once

#include "core/pools/deferred_hiding.h"

/// Hides an object at once by moving it far away, and switches it off a few seconds later.
class ActiveUtil final : public Component {
public:
    static Handle<ActiveUtil> Inst();

    /// Does nothing for an object that is missing, switched off or hidden already.
    void Deactive(Handle<SceneObject> go);
    /// Switches the object on and calls off its hiding; on request it goes back to where it was.
    void Active(Handle<SceneObject> go, bool recovery_src_pos);
    void Clear() { pending_.Clear(); }

private:
    void Awake() override;
    void Update() override { pending_.Step(); }

    DeferredHiding pending_;
};

namespace Util {

inline void Active(Handle<SceneObject> go, bool recovery_src_pos) { ActiveUtil::Inst()->Active(go, recovery_src_pos); }
inline void Deactive(Handle<SceneObject> go) { ActiveUtil::Inst()->Deactive(go); }

}  // namespace Util
