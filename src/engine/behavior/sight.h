#pragma once

#include <optional>
#include <vector>

#include "engine/physics/physics.h"

/// A joint of a figure: the descendant that bears this name.
enum class Bone { Hips, Spine, Chest, Neck, Head, LeftHand, RightHand, LeftFoot, RightFoot };
constexpr auto EnumNames(Bone) {
    return NumberedNames("Hips", "Spine", "Chest", "Neck", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot");
}

/// A field of view. Triggers and the viewer's own colliders never block it.
class Sight {
public:
    /// Degrees off the view direction; none for a target that is missing, switched off or out of sight.
    std::optional<float> AngleTo(Handle<SceneObject> target);
    /// Of those in sight, the first at the smallest angle; or none.
    Handle<SceneObject> BestOf(const std::vector<Handle<SceneObject>>& targets);
    /// The same among the objects that have a collider on one of `layers`.
    Handle<SceneObject> Search(LayerMask layers);

    Vec3 Eye() const { return viewer->TransformPoint(offset); }
    /// The middle of the cone; with `flatAngle`, in the x-y plane.
    Vec3 Ahead() const;
    /// The cone's far rim, for drawing it: from one edge to the other, in steps of at most `step` degrees.
    std::vector<Vec3> Rim(float step) const;

    Handle<Transform> viewer;
    /// The eye, in the viewer's own frame.
    Vec3 offset;
    /// The whole opening of the cone.
    float fieldOfView = 90;
    float distance = 1000;
    /// The point looked at, in the frame of the target or its bone.
    Vec3 targetOffset;
    /// A target that lacks the bone is looked at as a whole.
    std::optional<Bone> bone;
    LayerMask seeThrough;
    /// With this the view lies in the x-y plane, along the viewer's up axis turned by so many degrees.
    std::optional<float> flatAngle;

private:
    Vec3 AimPoint(Handle<Transform> target) const;
    bool IsBlocked(Vec3 eye, Vec3 way, Handle<Transform> target);

    // Kept, so that looking allocates nothing.
    std::vector<RaycastHit> hits_;
    std::vector<Handle<Collider>> nearby_;
    std::vector<Handle<SceneObject>> candidates_;
};
