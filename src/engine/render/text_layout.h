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
    static Raster renderVisible(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                                TextHAlignment hAlign, TextVAlignment vAlign);

    // Where renderVisible puts a text's lines, worked out without drawing any: `imageSize` is the
    // size renderVisible's image will have (0 x 0 when it draws nothing) and `top` its `top`.
    struct Plan {
        std::vector<std::string> lines;
        int lineHeight = 1;
        int width = 0;    // the image's width
        int firstY = 0;   // box row of the first line's top
        size_t first = 0; // lines first .. last are drawn
        size_t last = 0;
        int top = 0; // box rows top .. bottom - 1 are kept
        int bottom = 0;
        [[nodiscard]] bool empty() const { return width <= 0 || bottom <= top; }
        [[nodiscard]] Size imageSize() const {
            return empty() ? Size() : Size(static_cast<float>(width), static_cast<float>(bottom - top));
        }
    };
    static Plan plan(TextEngine& engine, const FontStyle& font, std::string_view text, Size box, TextVAlignment vAlign);
    // The pixels of a plan made with the same engine and font, made `scale` times their size (the
    // font too, so that glyphs are made at the size they are shown): ceil(width * scale) x
    // ceil((bottom - top) * scale), the lines at their rows times `scale`, aligned in that width;
    // wider where a line made at that size is (whole-pixel advances), so that nothing is cut.
    // `top` stays in the plan's own pixels. At scale 1 this is renderVisible's raster.
    static Raster paint(TextEngine& engine, const FontStyle& font, const Plan& plan, TextHAlignment hAlign,
                        float scale = 1.f);

    // White text with alpha coverage. With a box (`box` width > 0) the lines wrap at its width, are
    // placed by the alignments, and whatever falls below the box's bottom edge is cut; a box
    // height of 0 grows with the text. Without a box the image is as large as the text.
    static Image render(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                        TextHAlignment hAlign, TextVAlignment vAlign);
};

} // namespace wick
