#pragma once

#include "battle/projectiles/script_pool_base.h"

class ChainLightning;

/// The battle script runner, `Service<ScriptPoolManager>()`. While a battle runs and is not paused it
/// steps each live script, last to first, and then the orbit holders. An error ends only that step.
class ScriptPoolManager {
public:
    using Scripts = ListRef<Ref<ScriptPoolBase>>;
    using Holders = ListRef<Ref<SurroundParent>>;

    ScriptPoolManager();
    ~ScriptPoolManager();

    /// Switching it off clears it too.
    static void SetActive(bool active);
    /// Takes everything that is in flight out of the battle, and stops stepping.
    static void Clear();
    /// Returns the script's object to its pool, clears the script and drops it.
    static void CollectScript(Ref<ScriptPoolBase> script);
    /// For a script that its own routines drive: it is not stepped, but is collected with the others.
    static void Watch(Ref<ScriptPoolBase> script);

    /// Shells go back to their pool after two seconds.
    static void CreateBulletShell(int count, Handle<SceneObject> shell, Vec3 pos, Vec3 forward);
    static Ref<ChainLightning> GenLightningScript();

    /// One that the scripts have put into `scriptPool` under the kind's name, or a new one.
    template <class T>
    static Ref<T> GenScript() {
        Scripts& queue = (*Service<ScriptPoolManager>().scriptPool)[KindOf<T>().name];
        if (!queue) queue = MakeList<Ref<ScriptPoolBase>>();
        if (queue->Empty()) return MakeRef<T>();
        const Ref<ScriptPoolBase> first = queue->At(0);
        queue->RemoveAt(0);
        return first.As<T>();
    }

    MapRef<std::string, Scripts> scriptPool = MakeMap<std::string, Scripts>();
    Scripts scriptList = MakeList<Ref<ScriptPoolBase>>();
    /// When each was ejected.
    MapRef<Handle<SceneObject>, double> bulletShell = MakeMap<Handle<SceneObject>, double>();
    Holders surroundQueue;
    Holders surroundDefenseQueue;
    Holders surroundLightsaberQueue;

private:
    Routine StepEachFrame();
    Routine CollectShellsEachSecond();
    void StepScripts();
    void CollectShells(double olderThan);

    Scripts watched_ = MakeList<Ref<ScriptPoolBase>>();
    RoutineHandle _CoUpdate;
    RoutineHandle _CoSecUpdate;
};
