/*
 * Keeps one shared snapshot of the frame clock, while time scale and frame count go straight to
 * the engine's clock. The getters of the snapshot return 0 until something is stored, and the same
 * value until the next store. The date conversions use neither.
 */
#pragma once

#include "engine/base/service.h"
#include "engine/scene/clock.h"

/// The frame clock as `GameMain` last stored it.
struct TimeUtils {
    static void SetAllTime(float scaled, float real, Seconds delta, Seconds unscaledDelta) {
        // The braces fill the fields in the order of their declaration, so reordering those would
        // silently mix up the values.
        Self() = {scaled, real, delta, unscaledDelta};
    }

    static float GetScaledTime() { return Self().scaledTime; }
    static float GetTime() { return Self().realtimeSinceStartup; }
    static Seconds GetDeltaTime() { return Self().deltaTime; }
    static Seconds GetUnscaledDeltaTime() { return Self().unscaledDeltaTime; }
    static void SetScaledTime(float time) { Self().scaledTime = time; }
    static void SetTime(float time) { Self().realtimeSinceStartup = time; }
    static void SetDeltaTime(Seconds delta) { Self().deltaTime = delta; }
    static void SetUnscaledDeltaTime(Seconds delta) { Self().unscaledDeltaTime = delta; }

    static float GetTimeScale() { return Time::Scale(); }
    static void SetTimeScale(float scale) { Time::SetScale(scale); }
    static int GetFrameCount() { return Time::FrameCount(); }

    /// Both take and give the device's local time.
    static int64_t ToUnixTime(DateTime dateTime) { return int64_t(dateTime.ToUniversal().SecondsSince(DateTime())); }
    // The seconds are added after the conversion, so the offset is that of the epoch.
    static DateTime ToDateTime(int64_t unixTime) { return DateTime().ToLocal().AddSeconds(double(unixTime)); }

    float scaledTime = 0;
    float realtimeSinceStartup = 0;
    Seconds deltaTime = 0;
    Seconds unscaledDeltaTime = 0;

private:
    static TimeUtils& Self() { return Service<TimeUtils>(); }
};
