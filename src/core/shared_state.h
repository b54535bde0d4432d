#pragma once

#include "engine/base/handle.h"
#include "engine/scene/layer_names.h"

// Small holders of shared state, each reached as `Service<T>()`.

class PlayerControl;

struct Data {
    /// Only the scripts set it.
    Handle<PlayerControl> playerControl;
};

struct CDataCache {
    /// The current user's id. Only the scripts set it.
    int currentUUID = 0;
};

/// Layer numbers, looked up at first use; -1 for a name that the settings do not give.
/// "Walk" and "Fly" are the player's side, "OtherWalk" and "OtherFly" the enemies'.
struct Layers {
    int wall = LayerNames::Number("Wall");
    int water = LayerNames::Number("Water");
    int trap = LayerNames::Number("Trap");
    int myWalk = LayerNames::Number("Walk");
    int myFly = LayerNames::Number("Fly");
    int otherWalk = LayerNames::Number("OtherWalk");
    int otherFly = LayerNames::Number("OtherFly");
    int myBullet = LayerNames::Number("MyBullet");
    int myBulletThrow = LayerNames::Number("MyBulletThrow");
    int otherBullet = LayerNames::Number("OtherBullet");
    int otherBulletThrow = LayerNames::Number("OtherBulletThrow");
    int MySurroundBullet = LayerNames::Number("MySurroundBullet");
    int OtherSurroundBullet = LayerNames::Number("OtherSurroundBullet");
    int MySurroundDefense = LayerNames::Number("MySurroundDefense");
    int OtherSurroundDefense = LayerNames::Number("OtherSurroundDefense");
    int Block = LayerNames::Number("Block");
    int Trap = LayerNames::Number("Trap");
    int Ground = LayerNames::Number("Ground");
};
