#pragma once

#include "engine/scene/scene_object.h"

class MeshRenderer;
class TrailRenderer;

namespace EnvirmentManager {

/// Switches the light on the object "MainLight", if there is one.
void SetActive(bool active);
inline void Clear() {}

}  // namespace EnvirmentManager

/// A mark that stage templates may carry.
class StageManager final : public Component {};

/// Feeds a coin's shader, which spins it.
class CoinInstancingScript final : public Component {
public:
    static void Describe(Description<CoinInstancingScript>& d);

    /// In degrees. Coins that are made at different moments turn out of step.
    float angle_offset = 0;
    /// Only kept for the scripts.
    Handle<TrailRenderer> trail_renderer;
    Handle<MeshRenderer> mesh_renderer;
    /// While it is off, the coin is drawn where it last was.
    bool enabled_update = true;

private:
    void Awake() override;
    void LateUpdate() override;
    void Feed();
};

/// `Service<ChallengeModeData>()`: counters that only the scripts use, and that nothing resets.
struct ChallengeModeData {
    int CurrentTaskNum = 1;
    int KillNum = 1;
    int RecordKillWaves = 1;
    int BattleKillWaves = 1;
    int TotalBattleTime = 1;
    int BattleTime = 1;
    int BattleKillSum = 1;
};
