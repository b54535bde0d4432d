/*
 * Maps a tween's progress to an eased value. `Eased` settles the ends and the special cases, then
 * picks a family from a table and derives the out and in-out forms from its "in" curve by
 * mirroring and halving.
 */
#include "engine/tween/ease.h"

#include "engine/base/math.h"

namespace {

using Shape = float (*)(float);

float Bounce(float t) {
    const auto arc = [u = 1 - t](float top, float height) { return 1 - (7.5625f * (u - top) * (u - top) + height); };
    if (1 - t < 1 / 2.75f) return arc(0, 0);
    if (1 - t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (1 - t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

float Elastic(float t, float period) {
    return -std::exp2(10 * (t - 1)) * std::sin((t - 1 - period / 4) * 2 * kPi / period);
}

// Dips below 0 before it climbs: with an overshoot of 1.70158 it stays negative until t is about
// 0.63.
float Back(float t, float overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }

/// The "in" form of each family. The in-out forms of two families are made of a wider one.
struct Family {
    Shape in;
    Shape half = in;
};

// Must follow the order of the families in `Ease`, three enumerators to each, because `Eased`
// finds them by division.
constexpr Family kFamilies[] = {
    {[](float t) { return 1 - std::cos(t * kPi / 2); }},
    {[](float t) { return t * t; }},
    {[](float t) { return t * t * t; }},
    {[](float t) { return t * t * t * t; }},
    {[](float t) { return t * t * t * t * t; }},
    {[](float t) { return std::exp2(10 * (t - 1)); }},
    {[](float t) { return 1 - std::sqrt(1 - t * t); }},
    {[](float t) { return Elastic(t, 0.3f); }, [](float t) { return Elastic(t, 0.45f); }},
    {[](float t) { return Back(t, 1.70158f); }, [](float t) { return Back(t, 1.70158f * 1.525f); }},
    {Bounce},
};

}  // namespace

float Eased(Ease ease, float t) {
    // `InExpo` would give about 0.001 at 0, so the ends are answered here exactly.
    if (t <= 0 || t >= 1) return Clamp01(t);
    if (ease == Ease::Unset) ease = Ease::OutQuad;
    if (ease >= Ease::Flash && ease <= Ease::InOutFlash) {
        constexpr Ease kSweeps[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad};
        return Eased(kSweeps[static_cast<int>(ease) - static_cast<int>(Ease::Flash)],
                     1 - std::abs(Repeat(3 * t, 2) - 1));
    }
    if (ease < Ease::InSine || ease > Ease::InOutBounce) return t;

    // `InOutCubic` is number 8, so family 2 and form 2. At t = 0.25 it gives 0.125 / 2 = 0.0625,
    // and at 0.75 the mirrored 0.9375.
    const int number = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const Family& family = kFamilies[number / 3];
    switch (number % 3) {
        case 0: return family.in(t);
        case 1: return 1 - family.in(1 - t);
        default: return t < 0.5f ? family.half(2 * t) / 2 : 1 - family.half(2 - 2 * t) / 2;
    }
}
