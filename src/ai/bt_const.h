#pragma once

#include <string>

/// The debug switches of the AI: `Service<BTConst>()`, and `BTConst` for the scripts.
struct BTConst {
    /// The tasks whose `showGizmos` is set draw what they are about. Only a designer asks for that, so
    /// a game starts without it.
    bool isShowGizmos = false;
    /// A grid search shows its cells as cubes.
    bool isOpenAstarSreachPath = false;
};

struct BTResData {
    std::string AIMove;
    std::string AIStand;
};
