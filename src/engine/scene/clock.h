#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/date_time.h"
#include "engine/base/math.h"

/// The one clock. It stands still within a frame, and only the frame loop moves it.
namespace Time {

constexpr Seconds kFixedStep = 0.02f;

/// The scaled length of this frame; during a fixed step, that step's length.
Seconds Delta();
Seconds UnscaledDelta();
/// Scaled seconds since the start. It stops at time scale 0.
double Now();
/// Real seconds since the start.
double RealNow();
/// Real seconds that go on within a frame too, for work that gives the frame back once it has taken long enough.
/// Nothing else may read it: the game keeps to the frame's time.
double WallNow();
/// Real seconds since 1970-01-01 UTC.
double UnixNow();
inline DateTime UtcNow() { return DateTime().AddSeconds(UnixNow()); }
/// 0 before the first frame, which is frame 1.
int FrameCount();

float Scale();
/// Clamped to 0 to 100. It counts from the next frame.
void SetScale(float scale);

}  // namespace Time

/// The state behind `Time`.
struct Clock {
    Clock();

    void Advance(double elapsed);
    /// Takes one fixed step out of the scaled time gathered; false when there is not enough.
    bool TakeFixedStep();

    /// No frame counts for more scaled time than this, so that a stall does not throw the game ahead.
    double longestFrame = kInfinity;
    /// Where `WallNow` comes from: the machine's steady clock, unless a test gives one that it moves by hand.
    std::function<double()> wall;
    double unixStart = 0;
    double now = 0;
    double realNow = 0;
    int64_t fixedSteps = 0;
    Seconds delta = 0;
    Seconds unscaledDelta = 0;
    float scale = 1;
    int frame = 0;
};

/// Sums of steps land a rounding error short of the moment that they should reach; this forgives it.
constexpr double kTimeTolerance = 1e-6;
