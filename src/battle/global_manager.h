#pragma once

#include <string>

#include "engine/scene/application.h"

/// The battle-wide switches, `Service<GlobalManager>()`. Only the scripts write them.
class GlobalManager {
public:
    static constexpr int DeviceType = 2;

    static bool pause() { return Service<GlobalManager>()._pause; }
    static bool enabledBT() { return Service<GlobalManager>()._enabledBT; }
    static bool inBattle() { return Service<GlobalManager>()._inBattle; }

    /// Stops the behaviour trees and scaled time, or lets them go on.
    static void SetPause(bool value);
    static void SetEnabledBT(bool value);
    /// Starts the battle's machinery, or stops it and clears away what it has in flight.
    static void SetInBattle(bool value);
    static void BehaviorTreeClear();

    /// The one chapter whose content is loaded; a negative number means all.
    int selectChapter = -1;
    std::string TeaAppid = Settings::Text("analyticsAppId");
    bool MeshBroken = true;
    bool BloodShow = true;

private:
    friend class ThisBattle;

    bool _pause = false;
    bool _enabledBT = true;
    bool _inBattle = false;
    int battlesEnded_ = 0;
};

/// Taken before a wait in real time, which nothing else cuts short, to tell whether it outlived the battle.
class ThisBattle {
public:
    bool IsOver() const {
        return !GlobalManager::inBattle() || Service<GlobalManager>().battlesEnded_ != battlesEnded_;
    }

private:
    int battlesEnded_ = Service<GlobalManager>().battlesEnded_;
};

/// For a number of things that a script or a table asks to have made in one go. Throws for an absurd one.
int CheckedBurst(int count, std::string_view what);
