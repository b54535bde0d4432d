/*
 * Keeps one FindPath per scene object on a shared grid and gives them their turns from Update: one
 * mover a frame, or the whole set when enabled_update_to_PerFrame is off. SetMapSize has to build
 * the grid before AddFindPathNode accepts an object. Results are fetched by object afterwards;
 * objects that have been destroyed drop out when their turn comes.
 */
#include "ai/probe_grid/find_path_mgr.h"

#include "engine/base/log.h"

namespace {

struct FinderStatics {
    Handle<FindPathMgr> _Ins;
    bool enabled_update_to_PerFrame = true;
};

}  // namespace

Handle<FindPathMgr> FindPathMgr::Instance() {
    // Uses the cached finder, then one already in the scene, and makes one if neither exists.
    Handle<FindPathMgr>& instance = Service<FinderStatics>()._Ins;
    if (!instance) instance = SceneObject::FindComponent<FindPathMgr>();
    if (!instance) instance = SceneObject::New("FindPathMgrInstacne")->Add<FindPathMgr>();
    instance->sceneObject()->KeepAcrossScenes();
    return instance;
}

bool& FindPathMgr::enabled_update_to_PerFrame() { return Service<FinderStatics>().enabled_update_to_PerFrame; }

void FindPathMgr::SetMapSize(int width, int height, Vec3 pos) {
    _mapWidth = width;
    _mapHeight = height;
    _mapLoction = pos;
    // Done before the grid is made, because NodeArray is built from this transform.
    transform()->SetPosition(pos);
    InitMapGridInfo();
}

void FindPathMgr::InitMapGridInfo() {
    Pause = false;
    // Movers added earlier are not given the new grid here; UpdateAllNodeMap and UpdateNodeMap do
    // that.
    grid = MakeRef<NodeArray>(_mapWidth, _mapHeight, *transform());
}

void FindPathMgr::UpdateAllNodeMap(int width, int height) {
    _mapWidth = width;
    _mapHeight = height;
    for (const auto& [node, mover] : _FindPathDic.entries()) mover->UpdateMap(width, height, sceneObject(), grid);
}

void FindPathMgr::UpdateNodeMap(Handle<SceneObject> node, int width, int height) {
    _mapWidth = width;
    _mapHeight = height;
    // The leading :: is needed because the member function FindPath hides the class of that name.
    if (const Ref<::FindPath> mover = MoverOf(node)) mover->UpdateMap(width, height, sceneObject(), grid);
}

void FindPathMgr::StartFindPathNode(Handle<SceneObject> node, Vec3 startPos, Vec3 targetPos, int width, int height,
                                    bool showPath) {
    SetMapSize(width, height, _mapLoction);
    AddFindPathNode(node, startPos, targetPos, showPath);
}

void FindPathMgr::AddFindPathNode(Handle<SceneObject> node, Vec3 startPos, Vec3 targetPos, bool showPath) {
    if (_mapWidth <= 0 || _mapHeight <= 0)
        return Log::Error("寻路地图没有设置长宽，需先调用SetMapSize，初始化地图大小");
    if (!grid || grid->Empty()) return Log::Error("没有地图的网格信息数据，请检查调用接口逻辑");

    const auto mover = MakeRef<::FindPath>(node->instanceId());
    mover->StartAi(_mapWidth, _mapHeight, sceneObject(), grid, startPos, targetPos);
    if (const Ref<::FindPath> old = std::exchange(_FindPathDic[node], mover)) {
        // Otherwise an object added again and again would get its turn ahead of the others in the
        // same cycle.
        mover->hadTurn = old->hadTurn;
        old->Stop();
    }
    mover->SetShowPath(showPath);
    if (!showPath) return;
    for (const Handle<Transform> child : transform()->Children()) child->sceneObject()->Destroy();
}

void FindPathMgr::RemoveFindPathNode(Handle<SceneObject> node) {
    if (node) {
        Unregister(node);
    } else {
        Log::Error("移除的寻路对象为空，需检查数据");
    }
}

void FindPathMgr::RemoveAllFindPathNode() {
    // AddFindPathNode does not lift this pause; SetMapSize does.
    Pause = true;
    while (_FindPathDic.Count() > 0) Unregister(_FindPathDic.entries().back().first);
}

void FindPathMgr::UpdateNodeDestion(Handle<SceneObject> node, Vec3 startPos, Vec3 targetPos) {
    if (!node) return Log::Error("查找的寻路对象为空，需检查数据");
    if (const Ref<::FindPath> mover = MoverOf(node)) mover->UpdateDestination(startPos, targetPos);
}

void FindPathMgr::SetShowPath(Handle<SceneObject> node, bool showFlag) {
    if (const Ref<::FindPath> mover = MoverOf(node)) mover->SetShowPath(showFlag);
}

void FindPathMgr::Update() {
    if (!Pause) FindPath();
}

void FindPathMgr::FindPath() {
    const auto& movers = _FindPathDic.entries();
    if (!enabled_update_to_PerFrame()) {
        // When a dead entry is removed, another moves into its position, so the index then stays.
        for (int position = 0; position < _FindPathDic.Count();) position += PlanFor(position) ? 1 : 0;
        return;
    }
    const auto next = std::ranges::find_if(movers, [](const auto& entry) { return !entry.second->hadTurn; });
    if (next == movers.end()) {
        // The reset takes a frame of its own: three movers need four frames for a cycle.
        for (const auto& [node, mover] : movers) mover->hadTurn = false;
        return;
    }
    // Marked before planning, since PlanFor may remove the entry and leave next dangling.
    next->second->hadTurn = true;
    PlanFor(static_cast<int>(next - movers.begin()));
}

bool FindPathMgr::PlanFor(int position) {
    // Copies, so both outlive the entry that Unregister removes.
    const auto [node, mover] = _FindPathDic.entries()[position];
    if (node) {
        mover->Plan();
    } else {
        Unregister(node);
    }
    return bool(node);
}

ListRef<Vec3> FindPathMgr::FetchNodePath(Handle<SceneObject> node) {
    const Ref<::FindPath> mover = MoverOf(node);
    // Null means an unknown object; a known one without a path gives an empty list.
    return mover ? mover->FetchPath() : nullptr;
}

std::optional<Vec3> FindPathMgr::FetchNodePathPosition(Handle<SceneObject> node, int index) {
    const Ref<::FindPath> mover = MoverOf(node);
    return mover ? mover->getPosition(index) : std::nullopt;
}

void FindPathMgr::OnDestroy() {
    RemoveAllFindPathNode();
    sceneObject()->Destroy();
    // Another finder may be the cached one; it then stays.
    if (Service<FinderStatics>()._Ins == this) Service<FinderStatics>()._Ins = nullptr;
}

Ref<FindPath> FindPathMgr::MoverOf(Handle<SceneObject> node) {
    const Ref<::FindPath>* mover = _FindPathDic.Find(node);
    return mover ? *mover : nullptr;
}

void FindPathMgr::Unregister(Handle<SceneObject> node) {
    if (const Ref<::FindPath> mover = MoverOf(node)) mover->Stop();
    _FindPathDic.Remove(node);
}
