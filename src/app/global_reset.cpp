#include "app/global_reset.h"

#include "core/pools/object_pool_manager.h"
#include "script/script_object_base.h"

void GlobalReset() {
    ObjectPoolManager::Clear();
    ScriptBase::clearAction()();
    ScriptBase::clearAction().Clear();
}
