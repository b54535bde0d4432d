#include "app/global_reset.h"

#include "core/audio/audio_manager.h"
#include "core/pools/object_pool_manager.h"

void GlobalReset() {
    ObjectPoolManager::Clear();
    AudioManager::Clear();
}
