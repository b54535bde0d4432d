#pragma once

#include <vector>

#include "battle/projectiles/script_pool_base.h"

/// One bolt: a line between two points that is bent anew in each frame of its short life.
class ChainLightning final : public ScriptPoolBase {
public:
    using ScriptPoolBase::Init;
    /// The end comes first.
    void Init(Vec3 endTrans, Vec3 startTrans);
    void Update() override;
    /// Takes the bolt out of sight before its time. The scripts know this as `Clear`.
    void Hide();

    /// Bends of `displacement`, then of half that, and so on while that is at least `detail`.
    float detail = 0.8f;
    float displacement = 1.5f;
    Vec3 EndPostion;
    Vec3 StartPosition;
    float yOffset = 0;
    Seconds lastTime = 0.15f;

private:
    Handle<LineRenderer> _lineRender;
    std::vector<Vec3> _linePosList;
    double startTime = -kInfinity;
};

/// The same line, for good, between two objects of the scene.
class LightningTest final : public Component {
public:
    static void Describe(Description<LightningTest>& d);

    float detail = 1;
    float displacement = 1;
    Handle<Transform> EndPostion;
    Handle<Transform> StartPosition;
    float yOffset = 0.1f;

private:
    void Update() override;

    std::vector<Vec3> _linePosList;
};
