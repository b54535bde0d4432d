#include "app/global_reset.h"

#include "core/audio/audio_manager.h"
#include "core/pools/object_pool_manager.h"
#include "script/script_object_base.h"

void GlobalReset() {
    ObjectPoolManager::Clear();
    AudioManager::Clear();
    ScriptBase::clearAction()();
    ScriptBase::clearAction().Clear();
}
