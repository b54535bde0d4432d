#pragma once

#include "engine/scene/scene_object.h"

/// The start-up component of the first scene, and the host of the static services' routines.
/// Its object is also the base of the user interface.
class GameMain final : public Component {
public:
    static void Describe(Description<GameMain>& d);

    /// The newest one.
    static Handle<GameMain>& instance();

    /// Only waits. It exists for the scripts.
    void ReloadMaxAd(Seconds delay, const std::string& id);

    /// The start-up record: a `BaseConfig` as JSON.
    Ref<TextAsset> config;
    bool isQuit = false;

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
};

namespace Util {

/// The global reset: empties every pool and cache.
void ClearAllPool();

}  // namespace Util
