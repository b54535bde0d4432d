/*
 * Works out steps, angles and rotations, taking and giving degrees and using radians only around
 * the trigonometric and glm calls. The functions keep no state and build on each other:
 * RotateTowards gets its fraction from Angle and leaves the turn to Slerp, and LookRotation falls
 * back on FromToRotation.
 */
#include "engine/base/math.h"

#include <glm/gtc/quaternion.hpp>

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const float distance = Distance(from, to);
    // A negative maxStep moves away from `to`; the test for zero keeps that case from dividing by
    // zero.
    if (distance == 0 || distance <= maxStep) return to;
    return from + (to - from) / distance * maxStep;
}

float Angle(Vec3 a, Vec3 b) {
    const float lengths = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(Clamp(Dot(a, b) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Dot(axis, Cross(from, to)) < 0 ? -Angle(from, to) : Angle(from, to);
}

Quat Normalized(Quat rotation) {
    const float length = glm::length(rotation);
    return length > 1e-6f && length < kInfinity ? rotation / length : Quat();
}

Quat Euler(Vec3 angles) {
    const Vec3 radians = angles * kDegToRad;
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) * glm::angleAxis(radians.z, kForward);
}

Vec3 EulerAngles(Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(Normalized(rotation));
    // m[2] is the turned forward axis and `level` the length of its horizontal part. Looking up by
    // 30 degrees gives a pitch of -30, which leaves the loop below as 330.
    const float level = std::hypot(m[2].x, m[2].z);
    const float pitch = std::atan2(-m[2].y, level);
    // Looking straight up or down, yaw and roll are one turn; it is all given to yaw.
    const Vec3 radians = level > 1e-4f ? Vec3(pitch, std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y))
                                       : Vec3(pitch, std::atan2(-m[0].z, m[0].x), 0);
    Vec3 angles = radians * kRadToDeg;
    for (int axis = 0; axis < 3; ++axis) {
        // Rounding noise below zero must not come out as a full turn.
        if (angles[axis] <= 0) angles[axis] = angles[axis] < -1e-4f ? angles[axis] + 360 : 0;
    }
    return angles;
}

Quat AngleAxis(float angle, Vec3 axis) {
    axis = Normalized(axis);
    return axis == kZero ? Quat() : glm::angleAxis(angle * kDegToRad, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == kZero) return {};
    const Vec3 right = Normalized(Cross(up, forward));
    // `up` is zero or parallel to `forward`, so it cannot settle the roll.
    if (right == kZero) return FromToRotation(kForward, forward);
    return Normalized(glm::quat_cast(glm::mat3(right, Cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    const float cosine = Dot(from, to);
    // For opposite vectors the formula below shrinks to zero. Any axis at right angles to `from`
    // will do, so it is crossed with an axis it does not lie along.
    if (cosine < -0.999999f) return AngleAxis(180, Cross(from, std::abs(from.x) < 0.9f ? kRight : kUp));
    // Normalizing halves the angle: at 90 degrees, w is 1 and the cross product has length 1,
    // which become 0.707 each, the cosine and sine of 45.
    return Normalized(Quat(1 + cosine, Cross(from, to)));
}

float Angle(Quat a, Quat b) {
    const float cosine = std::abs(glm::dot(Normalized(a), Normalized(b)));
    // A quaternion and its negative are the same rotation, hence the abs. Turns under about 0.16
    // degrees count as 0, which makes RotateTowards land exactly on `to`.
    return cosine > 0.999999f ? 0 : 2 * std::acos(cosine) * kRadToDeg;
}

Quat Lerp(Quat from, Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return Normalized(from + (to - from) * Clamp01(t));
}

Quat Slerp(Quat from, Quat to, float t) { return Normalized(glm::slerp(Normalized(from), Normalized(to), Clamp01(t))); }

Quat RotateTowards(Quat from, Quat to, float maxAngle) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and a maxAngle of 30, t is 1/3. Slerp clamps t, so a larger maxAngle
    // cannot overshoot.
    return angle == 0 ? to : Slerp(from, to, maxAngle / angle);
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    return {Vec4(m[0] * scale.x, 0), Vec4(m[1] * scale.y, 0), Vec4(m[2] * scale.z, 0), Vec4(position, 1)};
}

bool Bounds::Contains(Vec3 point) const {
    return glm::all(glm::greaterThanEqual(point, min())) && glm::all(glm::lessThanEqual(point, max()));
}
