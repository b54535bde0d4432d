/*
 * Draws repeatable numbers by stepping and mixing one 64-bit state. The Random functions share a
 * single RandomSource, so an added or dropped draw shifts all later ones until Seed replaces it.
 */
#include "engine/base/random.h"

#include "engine/base/service.h"

// SplitMix64.
uint32_t RandomSource::Next() {
    uint64_t mixed = state_ += 0x9E3779B97F4A7C15;
    mixed = (mixed ^ mixed >> 30) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ mixed >> 27) * 0x94D049BB133111EB;
    return static_cast<uint32_t>((mixed ^ mixed >> 31) >> 32);
}

int RandomSource::Range(int min, int max) {
    const int64_t span = int64_t{max} - min;
    // The high half of the 64-bit product scales the draw to 0 up to |span| - 1. Range(5, 2) has
    // span -3 and offsets 0 to 2, giving 5, 4 or 3.
    const auto offset = static_cast<int64_t>(Next() * static_cast<uint64_t>(std::abs(span)) >> 32);
    return static_cast<int>(span < 0 ? min - offset : min + offset);
}

float RandomSource::Range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * Value());
}

// The 24 bits kept fit a float exactly, and the largest draw gives exactly 1.
float RandomSource::Value() { return static_cast<float>(Next() >> 8) / 0xFFFFFF; }

void Random::Seed(uint64_t seed) { Service<RandomSource>() = RandomSource(seed); }

int Random::Range(int min, int max) { return Service<RandomSource>().Range(min, max); }

float Random::Range(float min, float max) { return Service<RandomSource>().Range(min, max); }

float Random::Value() { return Service<RandomSource>().Value(); }

Vec2 Random::InsideUnitCircle() {
    // Points outside the circle are redrawn to keep the spread even, so the number of draws
    // varies.
    while (true) {
        const Vec2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (SqrMagnitude(point) <= 1) return point;
    }
}
