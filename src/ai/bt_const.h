#pragma once

#include <string>

/// The debug switches of the AI: `Service<BTConst>()`.
struct BTConst {
    bool isShowGizmos = true;
    /// A grid search shows its cells as cubes.
    bool isOpenAstarSreachPath = false;
};

struct BTResData {
    std::string AIMove;
    std::string AIStand;
};
