#pragma once

#include <cstdint>

namespace wick {

// An opaque RGB colour, 0-255 per channel.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B gray() { return {166, 166, 166}; }
};

// An RGBA colour, 0-255 per channel; a = 255 is opaque.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(Color3B c, uint8_t aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
};

} // namespace wick
