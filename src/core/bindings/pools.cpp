/*
 * Gives scripts the object pool and a pool of Vec3 lists.
 */
#include "core/bindings/bindings.h"
#include "core/pools/object_pool_manager.h"

void BindPools(Lua::State& lua) {
    using namespace ObjectPoolManager;
    // GetObject takes either an object to copy from or a resource name. Wrapping the name in an
    // optional selects the C++ overload for names.
    lua.Namespace("ObjectPoolManager")
        .Function("GetObject", [](Handle<SceneObject> original, bool active) { return GetObject(original, active); })
        .Function("GetObject", [](std::string res, bool active) { return GetObject(std::optional(res), active); })
        .Function("CollectObject", CollectObject)
        .Function("DelayCollectObject", DelayCollectObject)
        .Function("PrewamObject", PrewamObject)
        .Function("Clear", Clear)
        .Function("ClearKey", ClearKey);
    BindListPool<Vec3>(lua, "Vec3ListPoolUtil");
}
