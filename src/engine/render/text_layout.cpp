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

std::vector<std::string> TextLayout::wrap(TextEngine& engine, const FontSpec& font, std::string_view text,
                                          float maxWidth) {
    std::vector<std::string> lines;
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
                        line = line.substr(b[cut]);
                    }
                } else {
                    lines.push_back(rstrip(line));
                    line = tok;
                }
            }
            lines.push_back(rstrip(line));
        }
        if (nl >= text.size())
            break;
        start = nl + 1;
    }
    return lines;
}

Image TextLayout::render(TextEngine& engine, const FontSpec& font, std::string_view text, Size box,
                         TextHAlignment hAlign, TextVAlignment vAlign) {
    const bool boxed = box.width > 0.f;
    const auto lines = wrap(engine, font, text, boxed ? box.width : 0.f);
    const int lineH = std::max(1, engine.lineHeight(font));
    std::vector<Image> rendered;
    rendered.reserve(lines.size());
    int textW = 0;
    for (const auto& l : lines) {
        rendered.push_back(l.empty() ? Image() : engine.renderLine(font, l));
        textW = std::max(textW, rendered.back().width);
    }
    const int textH = lineH * static_cast<int>(lines.size());
    const int outW = boxed ? static_cast<int>(std::ceil(box.width)) : textW;
    const int outH = boxed && box.height > 0.f ? static_cast<int>(std::ceil(box.height)) : textH;
    if (outW <= 0 || outH <= 0)
        return Image();
    Image out(outW, outH);
    int y0 = 0;
    if (vAlign == TextVAlignment::Center)
        y0 = (outH - textH) / 2;
    else if (vAlign == TextVAlignment::Bottom)
        y0 = outH - textH;
    for (size_t i = 0; i < rendered.size(); ++i) {
        const Image& li = rendered[i];
        if (li.empty())
            continue;
        int x0 = 0;
        if (hAlign == TextHAlignment::Center)
            x0 = (outW - li.width) / 2;
        else if (hAlign == TextHAlignment::Right)
            x0 = outW - li.width;
        const int ly = y0 + static_cast<int>(i) * lineH;
        for (int y = 0; y < li.height; ++y) {
            const int oy = ly + y;
            if (oy < 0 || oy >= outH)
                continue; // cut at the box's edges
            for (int x = 0; x < li.width; ++x) {
                const int ox = x0 + x;
                if (ox < 0 || ox >= outW)
                    continue;
                const uint8_t* s = li.pixel(x, y);
                uint8_t* d = out.pixel(ox, oy);
                d[0] = 255;
                d[1] = 255;
                d[2] = 255;
                d[3] = std::max(d[3], s[3]);
            }
        }
    }
    return out;
}

} // namespace wick
