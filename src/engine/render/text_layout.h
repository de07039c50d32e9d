#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/image.h"
#include "engine/render/text_engine.h"

namespace wick {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Line breaking and alignment shared by every backend. Breaks at newlines, at spaces between
// words, and between any two CJK characters; punctuation such as "，" or "。" never starts a line.
class TextLayout {
public:
    // Splits `text` into lines no wider than `maxWidth` pixels (0: only at newlines), stopping
    // after `maxLines` lines (the rest of the text is not looked at).
    static std::vector<std::string> wrap(TextEngine& engine, const FontStyle& font, std::string_view text,
                                         float maxWidth, size_t maxLines = std::numeric_limits<size_t>::max());

    // The pixels of a text in its box, kept to the rows that have lines in them: `image` holds
    // the box's rows `top` .. `top` + image.height - 1, and the box's other rows are clear. A
    // page-sized box with a few lines then costs a few lines' pixels; lines that fall outside the
    // box are never drawn, and with top alignment never even laid out.
    struct Raster {
        Image image;
        int top = 0;
    };
    // Where the lines of a text go in its box, in pixels of the font's own size: what renderVisible
    // draws, worked out without drawing. `width` x `height` is the part of the box that has lines
    // (all of it for a box that grows with the text), `top` the box rows above it.
    struct Layout {
        struct Line {
            std::string text; // not empty
            int y = 0;        // the line's top row in the part with lines (may be above it: cut)
        };
        std::vector<Line> lines; // only those that reach into the box
        int width = 0, height = 0;
        int top = 0;
        TextHAlignment hAlign = TextHAlignment::Left;
    };
    static Layout layOut(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                         TextHAlignment hAlign, TextVAlignment vAlign);
    // The layout's pixels drawn `scale` times their size (the font too, so glyphs are made at the
    // size they are shown): ceil(width * scale) x ceil(height * scale), lines at their rows times
    // `scale`, aligned in that width. At scale 1 this is renderVisible's image.
    static Image paint(TextEngine& engine, const FontStyle& font, const Layout& layout, float scale);
    static Raster renderVisible(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                                TextHAlignment hAlign, TextVAlignment vAlign);

    // White text with alpha coverage. With a box (`box` width > 0) the lines wrap at its width, are
    // placed by the alignments, and whatever falls below the box's bottom edge is cut; a box
    // height of 0 grows with the text. Without a box the image is as large as the text.
    static Image render(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                        TextHAlignment hAlign, TextVAlignment vAlign);
};

} // namespace wick
