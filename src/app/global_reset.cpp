#include "app/global_reset.h"

#include "core/pools/object_pool_manager.h"

void GlobalReset() { ObjectPoolManager::Clear(); }
