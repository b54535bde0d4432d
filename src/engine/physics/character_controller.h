#pragma once

#include "engine/physics/collider.h"

/// A component that is also this hears what its object's character controller runs into.
class ControllerHitHandler {
public:
    virtual void OnControllerColliderHit(const Collision& hit) = 0;

protected:
    ~ControllerHitHandler() = default;
};

/// A capsule that walks: it moves only when told to, slides along walls and stands on floors.
class CharacterController final : public Capsule {
public:
    static void Describe(Description<CharacterController>& d);

    /// Walks at the level part of `velocity` for the length of this frame, and falls. True when it ends
    /// on a floor. A controller that is switched off stays where it is.
    bool SimpleMove(Vec3 velocity);
    bool isGrounded() const { return isGrounded_; }

    /// While this is off, rigid bodies and other controllers pass through it and it through them.
    /// Walls, triggers and queries still meet it.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect) { Change(detectCollisions_, detect); }

private:
    void OnEnable() override;
    void OnDisable() override;
    bool MeetsBodies() const override { return detectCollisions_; }
    void Report(const std::vector<Collision>& hits);

    bool detectCollisions_ = true;
    bool isGrounded_ = false;
    float fallSpeed_ = 0;
};
