#pragma once

#include <string>
#include <string_view>

#include "engine/base/color.h"
#include "engine/render/image.h"

namespace wick {

// A font: a family name and a size in points at the design scale. Labels and edit boxes ask for
// the default family (an empty name); a backend with several faces maps names to its files.
struct FontStyle {
    std::string name;
    float size = 12.f;
    bool operator==(const FontStyle&) const = default;
};

// Turns one line of UTF-8 text into pixels. Line breaking and alignment live above it
// (TextLayout), so every backend wraps Chinese text the same way. Main thread only.
class TextEngine {
public:
    virtual ~TextEngine() = default;

    // False when no font could be opened: labels then have no pixels (but keep their box).
    [[nodiscard]] virtual bool available() const = 0;
    // Distance from one baseline to the next, in pixels.
    virtual int lineHeight(const FontStyle& font) = 0;
    // Advance width of `text` on one line, in pixels.
    virtual int measure(const FontStyle& font, std::string_view text) = 0;
    // White glyphs with alpha coverage, lineHeight(font) pixels high, measure(font, text) wide.
    virtual Image renderLine(const FontStyle& font, std::string_view text) = 0;
};

} // namespace wick
