#pragma once

#include <string>

#include "engine/base/callback.h"

class SceneObject;

/// What this floor needs from those above it. app/wiring.cpp connects them.
struct BattleHooks {
    // The behaviour-tree manager.
    Callback<void(Handle<SceneObject>, const std::string& aiName, bool isAddAndStart)> addTree;
    Callback<void(Handle<SceneObject>, bool run)> runTree;
    Callback<void(bool run)> runAllTrees;
    Action destroyTrees;

    Callback<void(const std::string& view)> hideView;
    Action clearDamageNumbers;
};
