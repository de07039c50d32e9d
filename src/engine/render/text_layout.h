#pragma once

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
    // Splits `text` into lines no wider than `maxWidth` pixels (0: only at newlines).
    static std::vector<std::string> wrap(TextEngine& engine, const FontSpec& font, std::string_view text,
                                         float maxWidth);

    // White text with alpha coverage. With a box (`box` width > 0) the lines wrap at its width, are
    // placed by the alignments, and whatever falls below the box's bottom edge is cut; a box
    // height of 0 grows with the text. Without a box the image is as large as the text.
    static Image render(TextEngine& engine, const FontSpec& font, std::string_view text, Size box,
                        TextHAlignment hAlign, TextVAlignment vAlign);
};

} // namespace wick
