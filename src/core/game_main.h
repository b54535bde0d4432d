#pragma once

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

/// The start-up component of the first scene, and the host of the static services' routines.
/// Its object is also the base of the user interface.
class GameMain final : public Component {
public:
    static void Describe(Description<GameMain>& d);

    /// The newest one.
    static Handle<GameMain>& instance();
    /// The main camera as it was when that one was made. Its parent is the rig that follows the battle.
    static Handle<Camera>& mainCamera();
    /// Resizes that camera's view so that it is as wide as on the reference screen.
    static void FitCamera();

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
