#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Channels from 0 to 1. Starts as opaque white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    /// From 0xRRGGBB, opaque.
    static constexpr Color FromRgb(uint32_t rgb) {
        return {float(rgb >> 16 & 0xFF) / 255, float(rgb >> 8 & 0xFF) / 255, float(rgb & 0xFF) / 255, 1};
    }

    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the basic HTML colour names.
    static std::optional<Color> Parse(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    bool operator==(const Color&) const = default;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kTransparent{0, 0, 0, 0};
