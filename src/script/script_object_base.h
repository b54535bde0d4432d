#pragma once

#include "engine/base/description.h"
#include "engine/base/log.h"
#include "script/hooks.h"

/// The base of the game's data assets.
class ScriptBase : public DataAsset {
public:
    /// What the next global reset runs, once.
    static Event<>& clearAction();
};

/// A data asset with one live instance. `T` says where it comes from, with one of
///
///     static constexpr std::string_view kAssetName = "skillBuff";
///     static Ref<Asset> Build();
template <class T>
class ScriptObjectBase : public ScriptBase {
public:
    /// Loaded at the first request after each global reset. None when that fails; the next request tries again.
    static Ref<T> Instance() {
        Ref<T>& _instance = Service<Slot>().instance;
        if (IsLoaded(_instance)) return _instance;
        _instance = Obtain().template As<T>();
        clearAction().Add(&Reset);
        return _instance;
    }

private:
    struct Slot {
        Ref<T> instance;
    };

    static void Reset() { Service<Slot>().instance = nullptr; }

    static Ref<Asset> Obtain() {
        if constexpr (requires { T::kAssetName; }) {
            return Service<ScriptHooks>().loadDataAsset(KindOf<T>(), T::kAssetName);
        } else if constexpr (requires { T::Build(); }) {
            return T::Build();
        } else {
            Log::Error("{}：还未实现", KindOf<T>().name);
            return nullptr;
        }
    }
};

class GameConfig final : public ScriptObjectBase<GameConfig> {
public:
    static constexpr std::string_view kAssetName = "gameConfig";
    static void Describe(Description<GameConfig>& d) { d.Field("Release", &GameConfig::Release); }

    bool Release = false;
};
