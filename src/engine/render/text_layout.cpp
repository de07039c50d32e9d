#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.h"

namespace wick {
namespace {

// A piece that stays on one line: one CJK character (with any punctuation that must follow it),
// or a run of other characters up to and including a following space.
std::vector<std::string> tokens(std::string_view line) {
    std::vector<std::string> out;
    const auto cps = utf8::decode(line);
    std::string current;
    bool currentIsWord = false;
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // Such a character joins the piece just finished, so a line break cannot fall before it.
        // At the very start of a paragraph there is no piece to join, and it is handled like other
        // characters.
        if (utf8::isNoLineStart(c) && !out.empty() && current.empty()) {
            out.back() += utf8::encode(c);
            continue;
        }
        if (utf8::isNoLineStart(c) && !current.empty()) {
            current += utf8::encode(c);
            continue;
        }
        if (utf8::isBreakAnywhere(c)) {
            if (!current.empty())
                out.push_back(std::move(current));
            current.clear();
            current = utf8::encode(c);
            currentIsWord = false;
            out.push_back(std::move(current));
            current.clear();
            continue;
        }
        if (!currentIsWord && !current.empty()) {
            out.push_back(std::move(current));
            current.clear();
        }
        current += utf8::encode(c);
        currentIsWord = true;
        if (c == U' ') {
            out.push_back(std::move(current));
            current.clear();
            currentIsWord = false;
        }
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

// Spaces at a line's end do not count towards its width, so a word still fits when only the space
// after it passes the edge.
std::string rstrip(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

std::vector<std::string> TextLayout::wrap(TextEngine& engine, const FontStyle& font, std::string_view text,
                                          float maxWidth, size_t maxLines) {
    std::vector<std::string> lines;
    if (maxLines == 0)
        return lines;
    auto full = [&] { return lines.size() >= maxLines; };
    size_t start = 0;
    // The test lets start equal the size, so empty text gives one empty line, and "a\n" gives "a"
    // and an empty line when maxLines allows two.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view para = text.substr(start, nl - start);
        if (!para.empty() && para.back() == '\r')
            para.remove_suffix(1);
        if (maxWidth <= 0.f) {
            lines.emplace_back(para);
        } else {
            std::string line;
            for (auto& tok : tokens(para)) {
                std::string candidate = line + tok;
                if (line.empty() || engine.measure(font, rstrip(candidate)) <= maxWidth) {
                    line = std::move(candidate);
                    // A single piece wider than the box is broken by characters.
                    while (engine.measure(font, rstrip(line)) > maxWidth && utf8::length(line) > 1) {
                        const auto b = utf8::boundaries(line);
                        // Starting at 1 moves at least one character per round, so the loop ends
                        // even when no character fits; a lone character that is too wide stays as
                        // it is. With 10-pixel characters and a width of 25, "abcde" first gives
                        // up "ab" and "cde" goes round again.
                        size_t cut = 1;
                        while (cut + 1 < b.size() - 1 && engine.measure(font, line.substr(0, b[cut + 1])) <= maxWidth)
                            ++cut;
                        lines.push_back(rstrip(line.substr(0, b[cut])));
                        if (full())
                            return lines;
                        line = line.substr(b[cut]);
                    }
                } else {
                    lines.push_back(rstrip(line));
                    if (full())
                        return lines;
                    line = tok;
                }
            }
            // The earlier pushes returned when full, so there is room for this line. An empty
            // paragraph also ends here and keeps its blank line.
            lines.push_back(rstrip(line));
        }
        if (nl >= text.size() || full())
            break;
        start = nl + 1;
    }
    return lines;
}

TextLayout::Plan TextLayout::plan(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                                  TextVAlignment vAlign) {
    const bool boxed = box.width > 0.f;
    const bool fixedHeight = boxed && box.height > 0.f;
    Plan p;
    p.lineHeight = std::max(1, engine.lineHeight(font));
    // From the top, the lines below the box's bottom edge can never show: they are not laid out.
    size_t maxLines = std::numeric_limits<size_t>::max();
    if (fixedHeight && vAlign == TextVAlignment::Top)
        maxLines = static_cast<size_t>(std::ceil(box.height / static_cast<float>(p.lineHeight)));
    p.lines = wrap(engine, font, text, boxed ? box.width : 0.f, maxLines);
    const int textH = p.lineHeight * static_cast<int>(p.lines.size());
    if (boxed) {
        p.width = static_cast<int>(std::ceil(box.width));
    } else {
        for (const auto& l : p.lines)
            p.width = std::max(p.width, l.empty() ? 0 : std::max(engine.measure(font, l), 1));
    }
    const int outH = fixedHeight ? static_cast<int>(std::ceil(box.height)) : textH;
    if (p.width <= 0 || outH <= 0)
        return Plan{};
    if (vAlign == TextVAlignment::Center)
        p.firstY = (outH - textH) / 2;
    else if (vAlign == TextVAlignment::Bottom)
        p.firstY = outH - textH;
    // Only the lines that reach into the box are drawn, and only their rows are kept.
    p.first = p.lines.size();
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const int ly = p.firstY + static_cast<int>(i) * p.lineHeight;
        if (ly + p.lineHeight > 0 && ly < outH && !p.lines[i].empty()) {
            p.first = std::min(p.first, i);
            p.last = i;
        }
    }
    // A box that grows with the text is all text: only a fixed box is trimmed to its lines.
    p.bottom = outH;
    if (fixedHeight) {
        if (p.first > p.last)
            return Plan{};
        p.top = std::max(0, p.firstY + static_cast<int>(p.first) * p.lineHeight);
        p.bottom = std::min(outH, p.firstY + static_cast<int>(p.last + 1) * p.lineHeight);
    }
    return p;
}

namespace {
// Adds one line's coverage to `out` (box rows from `top`), cut at the kept rows and the width.
void blendLine(const Image& line, int x0, int ly, int top, int bottom, Image& out) {
    for (int y = 0; y < line.height; ++y) {
        const int oy = ly + y;
        if (oy < top || oy >= bottom)
            continue; // cut at the box's edges
        for (int x = 0; x < line.width; ++x) {
            const int ox = x0 + x;
            if (ox < 0 || ox >= out.width)
                continue;
            const uint8_t* s = line.pixel(x, y);
            uint8_t* d = out.pixel(ox, oy - top);
            d[0] = 255;
            d[1] = 255;
            d[2] = 255;
            d[3] = std::max(d[3], s[3]);
        }
    }
}
} // namespace

TextLayout::Raster TextLayout::paint(TextEngine& engine, const FontStyle& font, const Plan& plan, TextHAlignment hAlign,
                                     float scale) {
    if (plan.empty() || !(scale > 0.f))
        return {};
    const bool asPlanned = scale == 1.f;
    auto scaled = [&](int v) { return asPlanned ? v : static_cast<int>(std::ceil(static_cast<float>(v) * scale)); };
    Raster out;
    out.top = plan.top;
    const FontStyle shown{font.name, font.size * scale};
    // Glyphs made at another size keep whole-pixel advances, so a line can come out a few pixels
    // wider than its planned width times the scale: the raster widens to hold it, never cuts it.
    std::vector<Image> lines(plan.lines.size());
    int width = scaled(plan.width);
    for (size_t i = plan.first; i <= plan.last && i < plan.lines.size(); ++i) {
        if (!plan.lines[i].empty())
            lines[i] = engine.renderLine(shown, plan.lines[i]);
        width = std::max(width, lines[i].width);
    }
    out.image = Image(width, scaled(plan.bottom - plan.top));
    for (size_t i = plan.first; i <= plan.last && i < plan.lines.size(); ++i) {
        const Image& li = lines[i];
        if (li.empty())
            continue;
        int x0 = 0;
        if (hAlign == TextHAlignment::Center)
            x0 = (out.image.width - li.width) / 2;
        else if (hAlign == TextHAlignment::Right)
            x0 = out.image.width - li.width;
        // The line's top in the kept rows, then at the scale.
        const int ly = plan.firstY + static_cast<int>(i) * plan.lineHeight - plan.top;
        const int y = asPlanned ? ly : static_cast<int>(std::lround(static_cast<float>(ly) * scale));
        blendLine(li, x0, y, 0, out.image.height, out.image);
    }
    return out;
}

TextLayout::Raster TextLayout::renderVisible(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                                             TextHAlignment hAlign, TextVAlignment vAlign) {
    return paint(engine, font, plan(engine, font, text, box, vAlign), hAlign);
}

Image TextLayout::render(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                         TextHAlignment hAlign, TextVAlignment vAlign) {
    Raster r = renderVisible(engine, font, text, box, hAlign, vAlign);
    const bool fixedHeight = box.width > 0.f && box.height > 0.f;
    // r.image is a member, so without std::move the return would copy it. An empty raster in a
    // fixed box fails this test and gives a clear image of the full box size.
    if (!fixedHeight || (r.top == 0 && r.image.height == static_cast<int>(std::ceil(box.height))))
        return std::move(r.image);
    // The whole box, clear where no line is.
    Image out(static_cast<int>(std::ceil(box.width)), static_cast<int>(std::ceil(box.height)));
    for (int y = 0; y < r.image.height; ++y)
        std::copy_n(r.image.pixel(0, y), static_cast<size_t>(r.image.width) * 4, out.pixel(0, r.top + y));
    return out;
}

} // namespace wick
