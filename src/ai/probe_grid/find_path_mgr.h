#pragma once

#include "ai/probe_grid/find_path.h"

/// The path finder whose walls come from physics probes. The scripts place and size its map; each
/// frame it plans again for one of its movers. Its object stands at the map's corner.
class FindPathMgr final : public Component {
public:
    /// Found in the scene or made, and kept across scene loads.
    static Handle<FindPathMgr> Instance();
    /// One mover a frame, or all of them.
    static bool& enabled_update_to_PerFrame();

    /// Probes for a new grid and clears `Pause`. Movers keep the old one until their map is updated.
    void SetMapSize(int width, int height, Vec3 pos);
    /// Centred on the origin.
    void SetMapSize(int width, int height) { SetMapSize(width, height, Vec3(-(width / 2), 0, -(height / 2))); }
    void UpdateAllNodeMap(int width, int height);
    void UpdateNodeMap(Handle<SceneObject> node, int width, int height);

    void StartFindPathNode(Handle<SceneObject> node, Vec3 startPos, Vec3 targetPos, int width, int height,
                           bool showPath);
    /// Registers a mover, or replaces it.
    void AddFindPathNode(Handle<SceneObject> node, Vec3 startPos, Vec3 targetPos, bool showPath);
    void RemoveFindPathNode(Handle<SceneObject> node);
    /// Sets `Pause` too.
    void RemoveAllFindPathNode();
    void UpdateNodeDestion(Handle<SceneObject> node, Vec3 startPos, Vec3 targetPos);
    void SetShowPath(Handle<SceneObject> node, bool showFlag);

    /// One pass of planning.
    void FindPath();
    ListRef<Vec3> FetchNodePath(Handle<SceneObject> node);
    /// None for a mover that is not registered, and beyond its path.
    std::optional<Vec3> FetchNodePathPosition(Handle<SceneObject> node, int index);

    /// Scripts may call this to end the finder.
    void OnDestroy() override;

    bool Pause = false;

private:
    void Start() override { Pause = false; }
    void Update() override;

    void InitMapGridInfo();
    Ref<::FindPath> MoverOf(Handle<SceneObject> node);
    void Unregister(Handle<SceneObject> node);
    /// False when the mover's object is gone, and it has been unregistered instead.
    bool PlanFor(int position);

    Map<Handle<SceneObject>, Ref<::FindPath>> _FindPathDic;
    int _mapWidth = 0;
    int _mapHeight = 0;
    Vec3 _mapLoction;
    Ref<NodeArray> grid;
};
