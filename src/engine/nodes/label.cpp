#include "engine/nodes/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/text_raster_cache.h"
#include "engine/scene/node_context.h"

namespace wick {

Label::Label() { m_anchor = {0.5f, 0.5f}; }

std::shared_ptr<Label> Label::createWithSystemFont(NodeContext& context, const std::string& text, float fontSize,
                                                   Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto l = makeNode<Label>();
    l->m_text = text;
    l->m_font = {{}, fontSize};
    l->m_dimensions = dimensions;
    l->m_hAlign = hAlign;
    l->m_vAlign = vAlign;
    l->bindContext(context); // measures
    return l;
}

// The equality test lets callers set the same text every frame without causing a new raster.
void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    markDirty();
}

void Label::setSystemFontSize(float size) {
    if (size == m_font.size)
        return;
    m_font.size = size;
    markDirty();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == m_dimensions)
        return;
    m_dimensions = Size(width, height);
    markDirty();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == m_hAlign && v == m_vAlign)
        return;
    m_hAlign = h;
    m_vAlign = v;
    markDirty();
}

void Label::setTextColor(const Color4B& color) {
    if (color == m_textColor)
        return;
    // Colour only tints the quad, so the raster stays valid and m_dirty is left alone.
    m_textColor = color;
    markLookChanged();
}

void Label::measure() {
    m_rasterDirty = true;
    m_plan.reset();
    NodeContext* c = getContext();
    if (!c || !c->isAttached())
        return;
    m_key = rasterKey();
    Size size;
    if (const TextRasterCache::Entry* hit = c->textRasters().find(m_key)) {
        size = hit->imageSize;
        m_textTop = hit->top;
    } else {
        m_plan = TextLayout::plan(c->textEngine(), m_font, m_text, m_dimensions, m_vAlign);
        size = m_plan->imageSize();
        m_textTop = m_plan->top;
    }
    m_textRows = size.height;
    if (m_dimensions.width > 0.f) {
        size.width = m_dimensions.width;
        if (m_dimensions.height > 0.f)
            size.height = m_dimensions.height;
    }
    m_contentSize = size;
    markTransformDirty();
}

void Label::rasterize(Renderer& renderer, float scale, Color3B color) {
    NodeContext* c = getContext();
    if (!c || !c->isAttached())
        return;
    m_rasterDirty = false;
    m_rasterScale = scale;
    m_rasterColor = color;
    TextRasterCache& cache = c->textRasters();
    std::string key = m_key;
    key += '\x1e';
    key += std::to_string(scale);
    for (uint8_t channel : {color.r, color.g, color.b})
        key += static_cast<char>(channel);
    if (const TextRasterCache::Entry* hit = cache.find(key)) {
        m_texture = hit->texture;
        m_rasterTop = hit->top;
        m_rasterSize = hit->imageSize;
        m_plan.reset();
        return;
    }
    ++m_rasterCount;
    if (!m_plan)
        m_plan = TextLayout::plan(c->textEngine(), m_font, m_text, m_dimensions, m_vAlign);
    TextLayout::Raster raster = TextLayout::paint(c->textEngine(), m_font, *m_plan, m_hAlign, scale);
    m_rasterSize = m_plan->imageSize();
    m_plan.reset();
    Image& image = raster.image;
    // The colour is in the pixels: a tinted draw takes the software renderer's slow path, several
    // times the cost of a plain blend.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        image.rgba[i] = color.r;
        image.rgba[i + 1] = color.g;
        image.rgba[i + 2] = color.b;
    }
    m_texture = image.empty() ? nullptr : renderer.createTexture(image);
    m_rasterTop = raster.top;
    // Large texts (a page) are one of a kind; keeping them would only hold memory. The measured
    // size goes under the label's own key, for the next label of the same text.
    if (static_cast<size_t>(image.width) * static_cast<size_t>(image.height) <= kMostCachedPixels) {
        cache.put(key, {m_texture, m_rasterSize, raster.top});
        cache.put(m_key, {nullptr, m_rasterSize, raster.top});
    }
}

float Label::rasterScaleFor(const AffineTransform& t, float pixelsPerUnit) {
    const float s = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d)) * pixelsPerUnit;
    // Sixty-fourths: a scale a hair off (0.49999997) makes the same pixels; far smaller or larger
    // scales (a label zoomed in from nothing) are made at the nearest sensible size.
    return std::clamp(std::round(s * 64.f) / 64.f, 1.f / 16.f, 8.f);
}

float Label::getTextBottom() const {
    if (m_textRows <= 0.f)
        return 0.f;
    const float bottom = static_cast<float>(m_textTop) + m_textRows;
    return m_dimensions.height > 0.f ? std::min(bottom, m_dimensions.height) : bottom;
}

float Label::getLineHeight() const {
    NodeContext* c = getContext();
    return c ? static_cast<float>(c->textEngine().lineHeight(m_font)) : 0.f;
}

std::string Label::rasterKey() const {
    std::string key;
    key.reserve(m_text.size() + 48);
    for (float v : {m_font.size, m_dimensions.width, m_dimensions.height}) {
        key += std::to_string(v);
        key += '\x1f';
    }
    key += static_cast<char>('0' + static_cast<int>(m_hAlign));
    key += static_cast<char>('0' + static_cast<int>(m_vAlign));
    key += '\x1f';
    key += m_text;
    return key;
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld, float opacity) {
    const float scale = rasterScaleFor(toWorld, renderer.pixelsPerUnit());
    const Color3B tint{static_cast<uint8_t>(m_textColor.r * m_color.r / 255),
                       static_cast<uint8_t>(m_textColor.g * m_color.g / 255),
                       static_cast<uint8_t>(m_textColor.b * m_color.b / 255)};
    if (m_rasterDirty || !(tint == m_rasterColor) || (scale != m_rasterScale && scale == m_lastDrawScale))
        rasterize(renderer, scale, tint);
    m_lastDrawScale = scale;
    if (!m_texture)
        return;
    const float a = std::clamp(opacity * (m_textColor.a / 255.f), 0.f, 1.f);
    const Color4B color(255, 255, 255, static_cast<uint8_t>(a * 255.f + 0.5f));
    const float tw = static_cast<float>(m_texture->width()), th = static_cast<float>(m_texture->height());
    // The pixels cover the box's rows from m_rasterTop down, in a box of whole pixels whose bottom
    // edge is the node's; node space runs upwards. Made at m_rasterScale, each covers
    // 1 / m_rasterScale of node space.
    const float w = tw / m_rasterScale, h = th / m_rasterScale;
    const bool fixedBox = m_dimensions.width > 0.f && m_dimensions.height > 0.f;
    const float boxH = fixedBox ? std::ceil(m_dimensions.height) : m_rasterSize.height;
    // A raster wider than planned (lines made at another size) overhangs as its lines are aligned.
    const float planned = std::ceil(m_rasterSize.width * m_rasterScale);
    const float overhang = std::max(0.f, tw - planned) / m_rasterScale;
    const float x = m_hAlign == TextHAlignment::Center  ? -overhang / 2
                    : m_hAlign == TextHAlignment::Right ? -overhang
                                                        : 0.f;
    const Rect dst(x, boxH - static_cast<float>(m_rasterTop) - h, w, h);
    drawTexturedQuad(renderer, m_texture.get(), Rect(0, 0, tw, th), dst, toWorld, color);
}

} // namespace wick
