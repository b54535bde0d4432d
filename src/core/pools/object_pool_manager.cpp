#include "core/pools/object_pool_manager.h"

#include <algorithm>
#include <unordered_map>

#include "core/audio/audio_manager.h"
#include "core/game_main.h"
#include "core/hooks.h"
#include "core/util/util.h"
#include "core/visuals/effect_components.h"
#include "engine/base/log.h"
#include "engine/scene/templates.h"

namespace {

constexpr Vec3 defaultVec(999, 999, 999);
constexpr Quat defaultQt(0, 0, 0, 0);
constexpr Vec3 kCollectedPosition(9999, 9999, 9999);

/// First in, first out; unlike `std::deque` it allocates nothing once it has had its greatest length.
class ParkingQueue {
public:
    bool Empty() const { return head_ == copies_.size(); }
    int Count() const { return static_cast<int>(copies_.size() - head_); }
    void Push(Handle<SceneObject> copy) { copies_.push_back(copy); }
    /// Moves the first `count` copies, in their order, behind the others.
    void Rotate(int64_t count) {
        if (Empty()) return;
        const auto first = copies_.begin() + static_cast<ptrdiff_t>(head_);
        std::rotate(first, first + static_cast<ptrdiff_t>(count % Count()), copies_.end());
    }

    Handle<SceneObject> Pop() {
        const Handle<SceneObject> first = copies_[head_++];
        if (2 * head_ >= copies_.size()) copies_.erase(copies_.begin(), copies_.begin() + std::exchange(head_, 0));
        return first;
    }

private:
    std::vector<Handle<SceneObject>> copies_;
    size_t head_ = 0;
};

struct Pools {
    bool HasRoot() const { return poolRoot && !poolRoot->doomed(); }

    /// The handle that is parked under an object's index, if one is.
    Handle<SceneObject>& ParkedAt(Handle<SceneObject> object) {
        if (object.id().index >= parked.size()) parked.resize(object.id().index + 1);
        return parked[object.id().index];
    }

    /// Passes over copies that were destroyed while they were parked.
    Handle<SceneObject> Take(ParkingQueue& queue) {
        while (!queue.Empty()) {
            const Handle<SceneObject> copy = queue.Pop();
            if (!copy || copy->doomed()) continue;
            ParkedAt(copy) = nullptr;
            return copy;
        }
        return nullptr;
    }

    std::unordered_map<std::string, ParkingQueue> objPool;
    std::vector<Handle<SceneObject>> parked;
    Handle<SceneObject> poolRoot;
};

Routine CollectAfter(Handle<SceneObject> object, Seconds delay) {
    co_await GameDelay(delay);
    ObjectPoolManager::CollectObject(object);
}

}  // namespace

Handle<SceneObject> ObjectPoolManager::GetObject(Handle<SceneObject> original, bool active) {
    if (!original) {
        Log::Error("ObjectPoolManager 预制体为空！！！");
        return nullptr;
    }
    Pools& pools = Service<Pools>();
    Handle<SceneObject> copy = pools.Take(pools.objPool[original->name]);
    if (!copy) copy = CreateObject(original);
    copy->SetActive(active);
    if (!active) copy->transform()->SetPosition(defaultVec);
    return copy;
}

Handle<SceneObject> ObjectPoolManager::GetObject(const std::optional<std::string>& res, bool /*active*/) {
    if (!res || res->empty()) {
        Log::Error("地址为空！！！");
        return nullptr;
    }
    return GetObject(Service<CoreHooks>().loadTemplate(*res), true);
}

Handle<SceneObject> ObjectPoolManager::CreateObject(Handle<SceneObject> original) {
    Pools& pools = Service<Pools>();
    if (!pools.HasRoot()) pools.poolRoot = SceneObject::New("poolRoot");
    const Handle<SceneObject> copy = Instantiate(original, defaultVec, defaultQt, pools.poolRoot->transform());
    const bool lit = Service<Util::Variables>().openSceneLight;
    for (const Handle<Light> light : copy->GetAllInChildren<Light>()) light->SetEnabled(lit);
    for (const Handle<LightAnimation> animation : copy->GetAllInChildren<LightAnimation>()) animation->SetEnabled(lit);
    for (const Handle<AudioSource> source : copy->GetAllInChildren<AudioSource>()) {
        source->SetVolume(AudioManager::soundVolume());
    }
    return copy;
}

void ObjectPoolManager::CollectObject(Handle<SceneObject> obj) {
    Pools& pools = Service<Pools>();
    if (!obj || pools.ParkedAt(obj) == obj) return;
    if (obj->isTemplate()) throw Error("\"{}\" is a template, not a copy of one", obj->name);

    // Marked first, because switching it off calls code that may collect it again.
    pools.ParkedAt(obj) = obj;
    obj->SetActive(false);
    obj->SetLayer(0);
    obj->transform()->SetPosition(kCollectedPosition);

    const auto queue = pools.objPool.find(obj->name);
    if (queue != pools.objPool.end() && pools.HasRoot()) {
        queue->second.Push(obj);
    } else {
        obj->Destroy();
    }
}

void ObjectPoolManager::DelayCollectObject(Handle<SceneObject> obj, Seconds time) {
    GameMain::instance()->StartRoutine(CollectAfter(obj, time));
}

void ObjectPoolManager::PrewamObject(Handle<SceneObject> original, int count) {
    if (count <= 0) return;
    if (!original) return CollectObject(GetObject(original, false));  // Logs once, not `count` times.

    // Once every copy that was parked has had its pass, each further pass takes the first parked copy,
    // already switched off and moved away, and parks it last: those passes only turn the queue round.
    const std::string key = original->name;
    const int parked = ParkedCount(key);
    int passes = 0;
    for (; passes < std::min(count, parked); ++passes) CollectObject(GetObject(original, false));
    // Where none is left, a renamed one having gone, the next pass makes the copy that the rest turn.
    if (passes < count && ParkedCount(key) == 0) {
        CollectObject(GetObject(original, false));
        ++passes;
    }
    Service<Pools>().objPool[key].Rotate(count - passes);
}

void ObjectPoolManager::Clear() {
    Pools& pools = Service<Pools>();
    if (pools.poolRoot) pools.poolRoot->Destroy();
    pools = {};
}

void ObjectPoolManager::ClearKey(const std::string& key) {
    Pools& pools = Service<Pools>();
    const auto queue = pools.objPool.find(key);
    if (queue == pools.objPool.end()) return;
    while (const Handle<SceneObject> copy = pools.Take(queue->second)) copy->Destroy();
}

int ObjectPoolManager::ParkedCount(const std::string& key) {
    const auto& objPool = Service<Pools>().objPool;
    const auto queue = objPool.find(key);
    return queue == objPool.end() ? 0 : queue->second.Count();
}
