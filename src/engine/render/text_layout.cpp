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
            lines.push_back(rstrip(line));
        }
        if (nl >= text.size() || full())
            break;
        start = nl + 1;
    }
    return lines;
}

TextLayout::Layout TextLayout::layOut(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                                      TextHAlignment hAlign, TextVAlignment vAlign) {
    const bool boxed = box.width > 0.f;
    const bool fixedHeight = boxed && box.height > 0.f;
    const int lineH = std::max(1, engine.lineHeight(font));
    // From the top, the lines below the box's bottom edge can never show: they are not laid out.
    size_t maxLines = std::numeric_limits<size_t>::max();
    if (fixedHeight && vAlign == TextVAlignment::Top)
        maxLines = static_cast<size_t>(std::ceil(box.height / static_cast<float>(lineH)));
    const auto lines = wrap(engine, font, text, boxed ? box.width : 0.f, maxLines);
    const int textH = lineH * static_cast<int>(lines.size());
    int outW = 0;
    if (boxed) {
        outW = static_cast<int>(std::ceil(box.width));
    } else {
        for (const auto& l : lines)
            outW = std::max(outW, l.empty() ? 0 : std::max(engine.measure(font, l), 1));
    }
    const int outH = fixedHeight ? static_cast<int>(std::ceil(box.height)) : textH;
    if (outW <= 0 || outH <= 0)
        return {};
    int y0 = 0;
    if (vAlign == TextVAlignment::Center)
        y0 = (outH - textH) / 2;
    else if (vAlign == TextVAlignment::Bottom)
        y0 = outH - textH;
    // Only the lines that reach into the box are drawn, and only their rows are kept.
    size_t first = lines.size(), last = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int ly = y0 + static_cast<int>(i) * lineH;
        if (ly + lineH > 0 && ly < outH && !lines[i].empty()) {
            first = std::min(first, i);
            last = i;
        }
    }
    // A box that grows with the text is all text: only a fixed box is trimmed to its lines.
    int top = 0, bottom = outH;
    if (fixedHeight) {
        if (first > last)
            return {};
        top = std::max(0, y0 + static_cast<int>(first) * lineH);
        bottom = std::min(outH, y0 + static_cast<int>(last + 1) * lineH);
    }
    Layout out;
    out.width = outW;
    out.height = bottom - top;
    out.top = top;
    out.hAlign = hAlign;
    for (size_t i = first; i <= last && i < lines.size(); ++i)
        if (!lines[i].empty())
            out.lines.push_back({lines[i], y0 + static_cast<int>(i) * lineH - top});
    return out;
}

Image TextLayout::paint(TextEngine& engine, const FontStyle& font, const Layout& layout, float scale) {
    if (layout.width <= 0 || layout.height <= 0 || !(scale > 0.f))
        return {};
    const bool asLaidOut = scale == 1.f;
    const int outW = asLaidOut ? layout.width : static_cast<int>(std::ceil(static_cast<float>(layout.width) * scale));
    const int outH = asLaidOut ? layout.height : static_cast<int>(std::ceil(static_cast<float>(layout.height) * scale));
    const FontStyle shown{font.name, font.size * scale};
    Image image(outW, outH);
    for (const auto& line : layout.lines) {
        const Image li = engine.renderLine(shown, line.text);
        if (li.empty())
            continue;
        int x0 = 0;
        if (layout.hAlign == TextHAlignment::Center)
            x0 = (outW - li.width) / 2;
        else if (layout.hAlign == TextHAlignment::Right)
            x0 = outW - li.width;
        const int ly = asLaidOut ? line.y : static_cast<int>(std::lround(static_cast<float>(line.y) * scale));
        for (int y = 0; y < li.height; ++y) {
            const int oy = ly + y;
            if (oy < 0 || oy >= outH)
                continue; // cut at the box's edges
            for (int x = 0; x < li.width; ++x) {
                const int ox = x0 + x;
                if (ox < 0 || ox >= outW)
                    continue;
                const uint8_t* s = li.pixel(x, y);
                uint8_t* d = image.pixel(ox, oy);
                d[0] = 255;
                d[1] = 255;
                d[2] = 255;
                d[3] = std::max(d[3], s[3]);
            }
        }
    }
    return image;
}

TextLayout::Raster TextLayout::renderVisible(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                                             TextHAlignment hAlign, TextVAlignment vAlign) {
    const Layout layout = layOut(engine, font, text, box, hAlign, vAlign);
    Raster out;
    out.top = layout.top;
    out.image = paint(engine, font, layout, 1.f);
    return out;
}

Image TextLayout::render(TextEngine& engine, const FontStyle& font, std::string_view text, Size box,
                         TextHAlignment hAlign, TextVAlignment vAlign) {
    Raster r = renderVisible(engine, font, text, box, hAlign, vAlign);
    const bool fixedHeight = box.width > 0.f && box.height > 0.f;
    if (!fixedHeight || (r.top == 0 && r.image.height == static_cast<int>(std::ceil(box.height))))
        return std::move(r.image);
    // The whole box, clear where no line is.
    Image out(static_cast<int>(std::ceil(box.width)), static_cast<int>(std::ceil(box.height)));
    for (int y = 0; y < r.image.height; ++y)
        std::copy_n(r.image.pixel(0, y), static_cast<size_t>(r.image.width) * 4, out.pixel(0, r.top + y));
    return out;
}

} // namespace wick
