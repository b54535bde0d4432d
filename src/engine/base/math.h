#pragma once

#include <cmath>
#include <cstdint>
#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>
#include <limits>

// Space is left-handed: x right, y up, z forward, and yaw turns z toward x. Angles are degrees.
// Vectors start as zero, rotations and matrices as identity.

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
/// Its constructor takes w first; scripts and files write x, y, z, w.
using Quat = glm::quat;
using Seconds = float;

constexpr float kPi = 3.14159274f;
constexpr float kDegToRad = kPi / 180;
constexpr float kRadToDeg = 180 / kPi;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr Vec3 kZero(0, 0, 0);
constexpr Vec3 kOne(1, 1, 1);
constexpr Vec3 kRight(1, 0, 0);
constexpr Vec3 kUp(0, 1, 0);
constexpr Vec3 kForward(0, 0, 1);

constexpr Seconds FromMilliseconds(float milliseconds) { return milliseconds / 1000; }

// Numbers

/// Unlike `std::clamp`, this is defined for bounds in the wrong order: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

/// Toward zero. Unlike a cast it is defined for every input: it saturates, and NaN gives 0.
constexpr int ToInt(double value) { return value != value ? 0 : int(Clamp<double>(value, INT32_MIN, INT32_MAX)); }
inline int FloorToInt(double value) { return ToInt(std::floor(value)); }
inline int CeilToInt(double value) { return ToInt(std::ceil(value)); }
/// Halves go to the even neighbour.
inline int RoundToInt(double value) { return ToInt(std::nearbyint(value)); }

/// `value` wrapped into 0 to `length`.
inline float Repeat(float value, float length) {
    return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}
/// `t` is clamped to 0 to 1.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

// Vectors

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
inline float SqrMagnitude(Vec2 v) { return Dot(v, v); }
inline float SqrMagnitude(Vec3 v) { return Dot(v, v); }
inline float Magnitude(Vec2 v) { return std::sqrt(Dot(v, v)); }
inline float Magnitude(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline float Distance(Vec2 a, Vec2 b) { return Magnitude(a - b); }
inline float Distance(Vec3 a, Vec3 b) { return Magnitude(a - b); }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
/// The point of the ground plane below `v`.
inline Vec3 OnGround(Vec3 v) { return {v.x, 0, v.z}; }
/// Closer than 0.00001.
inline bool Approximately(Vec3 a, Vec3 b) { return SqrMagnitude(a - b) < 1e-10f; }

/// Zero for a vector that is too short to have a direction.
template <glm::length_t N>
glm::vec<N, float> Normalized(glm::vec<N, float> v) {
    const float length = Magnitude(v);
    return length > 1e-5f && length < kInfinity ? v / length : glm::vec<N, float>(0);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
inline Vec3 Reflect(Vec3 direction, Vec3 normal) { return direction - 2 * Dot(normal, direction) * normal; }
/// 0 to 180; 0 when either vector is zero.
float Angle(Vec3 a, Vec3 b);
inline float Angle(Vec2 a, Vec2 b) { return Angle(Vec3(a, 0), Vec3(b, 0)); }
/// -180 to 180: the turn about `axis` that takes `from` toward `to`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

// Rotations

/// Of length 1. A rotation that is all zero, or not finite, counts as none.
Quat Normalized(Quat rotation);
inline Quat Inverse(Quat rotation) { return {rotation.w, -rotation.x, -rotation.y, -rotation.z}; }
/// Applies z, then x, then y.
Quat Euler(Vec3 angles);
inline Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
/// Each angle is 0 to 360.
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float angle, Vec3 axis);
/// No rotation when `forward` is zero.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat FromToRotation(Vec3 from, Vec3 to);
float Angle(Quat a, Quat b);
/// Both go the short way round and clamp `t` to 0 to 1.
Quat Lerp(Quat from, Quat to, float t);
Quat Slerp(Quat from, Quat to, float t);
Quat RotateTowards(Quat from, Quat to, float maxAngle);

/// Scales, then rotates, then moves.
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

// Shapes

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return min() + size() * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

/// A box along the axes.
struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool Contains(Vec3 point) const;
    bool operator==(const Bounds&) const = default;
};
