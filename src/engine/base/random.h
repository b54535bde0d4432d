#pragma once

#include <cstdint>

#include "engine/base/math.h"

/// A small generator whose draws depend on nothing but its seed.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0) : state_(seed) {}

    uint32_t Next();
    /// `min` is included and `max` is not, whichever is greater; equal bounds give `min`.
    int Range(int min, int max);
    /// Both bounds are included.
    float Range(float min, float max);
    /// 0 to 1, both included.
    float Value();

private:
    uint64_t state_;
};

/// The one generator that every draw of the game comes from.
namespace Random {

void Seed(uint64_t seed);
int Range(int min, int max);
float Range(float min, float max);
float Value();
Vec2 InsideUnitCircle();

}  // namespace Random
