#pragma once

#include "engine/scene/scene_object.h"

class MeshRenderer;
class TrailRenderer;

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
