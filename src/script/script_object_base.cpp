/*
 * Keeps the reset event in a service, so callers share one event.
 */
#include "script/script_object_base.h"

namespace {

struct ScriptBaseStatics {
    Event<> clearAction;
};

}  // namespace

Event<>& ScriptBase::clearAction() { return Service<ScriptBaseStatics>().clearAction; }
