#include "ai/module.h"

#include "ai/astar/astar.h"
#include "ai/probe_grid/find_path_mgr.h"
#include "ai/tasks/composites.h"

void RegisterAiKinds() {
    RegisterKinds<AStar, FindPathMgr, SharedAStarPoint, SharedAStarPointList>();
    RegisterKinds<BTSelector, BTSequence, BTParallel, BTRandomSelector>();
}
