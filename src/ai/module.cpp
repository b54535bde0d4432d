/*
 * Registers the AI's components, shared values, composites and tasks in a single call.
 */
#include "ai/module.h"

#include "ai/astar/astar.h"
#include "ai/astar/debug_map_editor.h"
#include "ai/probe_grid/find_path_mgr.h"
#include "ai/tasks/composites.h"
#include "ai/tasks/shared_types.h"
#include "ai/tasks/task_kinds.h"

void RegisterAiKinds() {
    RegisterKinds<AStar, AStarReSetStartPoin, FindPathMgr>();
    RegisterKinds<SharedAStarPoint, SharedAStarPointList, ShareSkillList, SharedIntArr>();
    RegisterKinds<BTSelector, BTSequence, BTParallel, BTRandomSelector>();
    // These kinds are listed inside the called functions, so a new one joins its group there.
    RegisterDecorators();
    RegisterConditions();
    RegisterActions();
    RegisterGroundMoves();
    RegisterProbingMoves();
    RegisterPathMoves();
    RegisterTurns();
    RegisterJumps();
    RegisterCurveMove();
    RegisterVanishing();
}
