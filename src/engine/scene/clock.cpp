/*
 * Moves game time and real time once a frame, and deals out fixed steps by comparing their count
 * with the total of scaled time.
 */
#include "engine/scene/clock.h"

#include <algorithm>
#include <chrono>

#include "engine/base/service.h"

Clock::Clock()
    : unixStart(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()) {}

void Clock::Advance(double elapsed) {
    // The cap comes before the scale: 0.5 s with a cap of 0.1 and scale 2 adds 0.2 to `now`, but
    // 0.5 to `realNow`.
    const double scaled = std::min(elapsed, longestFrame) * scale;
    ++frame;
    now += scaled;
    realNow += elapsed;
    delta = static_cast<Seconds>(scaled);
    unscaledDelta = static_cast<Seconds>(elapsed);
}

bool Clock::TakeFixedStep() {
    // At `now` 0.05 the steps ending at 0.02 and 0.04 are taken and 0.06 is refused; the remaining
    // 0.01 counts towards the next frame.
    if (static_cast<double>(fixedSteps + 1) * Time::kFixedStep > now + kTimeTolerance) return false;
    ++fixedSteps;
    return true;
}

Seconds Time::Delta() { return Service<Clock>().delta; }

Seconds Time::UnscaledDelta() { return Service<Clock>().unscaledDelta; }

double Time::Now() { return Service<Clock>().now; }

double Time::RealNow() { return Service<Clock>().realNow; }

double Time::WallNow() {
    if (const std::function<double()>& wall = Service<Clock>().wall) return wall();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Time::UnixNow() { return Service<Clock>().unixStart + RealNow(); }

int Time::FrameCount() { return Service<Clock>().frame; }

float Time::Scale() { return Service<Clock>().scale; }

// The comparison also turns a NaN into 0.
void Time::SetScale(float scale) { Service<Clock>().scale = scale > 0 ? std::min(scale, 100.0f) : 0; }
