#pragma once

#include <vector>

#include "engine/base/codecs.h"

/// How a curve goes on outside its keys.
enum class CurveWrap { Hold, Loop, PingPong };
constexpr auto EnumNames(CurveWrap) { return NumberedNames("Hold", "Loop", "PingPong"); }

/// A value over time, cubic between its keys. Without keys it is 0 everywhere.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inSlope = 0;
        float outSlope = 0;
    };

    Curve() = default;
    /// Throws unless the times rise.
    explicit Curve(std::vector<Key> keys, CurveWrap wrap = CurveWrap::Hold);
    /// Straight lines through (time, value) points.
    static Curve Linear(const std::vector<Vec2>& points, CurveWrap wrap = CurveWrap::Hold);

    float Evaluate(float time) const;

    const std::vector<Key>& keys() const { return keys_; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    float Wrapped(float time) const;

    std::vector<Key> keys_;
    CurveWrap wrap_ = CurveWrap::Hold;
};

/// A list of keys, or {"keys": ..., "wrap": ...}. A key is [time, value, inSlope, outSlope], or
/// [time, value] for one that heads straight for its neighbours.
template <>
struct Codec<Curve> {
    static void Load(Curve& curve, const Source& source);
};
