/*
 * Draws a textured rectangle, either stretched as one quad or cut into nine slices whose corners
 * keep their size. Setting a texture resets the source rect to the whole image, and the content
 * size follows that rect unless scale-9 is on, when the size is kept. A file set before a context
 * is bound is remembered and loaded once the context arrives.
 */
#include "engine/nodes/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node_context.h"

namespace wick {

Sprite::Sprite() { m_anchor = {0.5f, 0.5f}; }

bool Sprite::init() { return true; }

std::shared_ptr<Sprite> Sprite::create() { return makeNode<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(NodeContext& context, const std::string& file) {
    auto s = makeNode<Sprite>();
    s->bindContext(context);
    s->setTexture(file);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto s = makeNode<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    m_fileWaitsForContext = false;
    m_texture = std::move(texture);
    // A null texture, or one without a source file, leaves the earlier file name in place.
    if (m_texture && !m_texture->sourceFile().empty())
        m_file = m_texture->sourceFile();
    m_rect = m_texture ? Rect(0, 0, static_cast<float>(m_texture->width()), static_cast<float>(m_texture->height()))
                       : Rect();
    if (!m_scale9)
        setContentSize(m_rect.size);
    markLookChanged();
}

void Sprite::setTexture(const std::string& file) {
    NodeContext* c = getContext();
    if (!c)
        setTexture(std::shared_ptr<Texture>());
    else if (c->isAttached())
        setTexture(c->textureCache().imageOrPlaceholder(file));
    // Both fields are set last because the texture overload clears the waiting flag and may
    // replace m_file. With a context that is not attached, only the name is recorded and the
    // current texture stays.
    m_file = file;
    m_fileWaitsForContext = !c;
}

void Sprite::onContextBound() {
    if (m_fileWaitsForContext)
        setTexture(std::string(m_file));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    if (!m_scale9)
        setContentSize(rect.size);
    markLookChanged();
}

void Sprite::setScale9Enabled(bool enabled) {
    if (m_scale9 == enabled)
        return;
    m_scale9 = enabled;
    // Switching off drops any preferred size and returns to the rect's size; switching on keeps
    // the current size.
    if (!enabled)
        setContentSize(m_rect.size);
    markLookChanged();
}

void Sprite::setCapInsets(const Rect& insets) {
    m_capInsets = insets;
    markLookChanged();
}

void Sprite::setFlippedX(bool f) {
    m_flipX = f;
    markLookChanged();
}

void Sprite::setFlippedY(bool f) {
    m_flipY = f;
    markLookChanged();
}

void Sprite::setPreferredSize(const Size& size) {
    if (m_scale9)
        setContentSize(size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, float opacity) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0)
        return;
    const Color4B color(m_color, static_cast<uint8_t>(std::clamp(opacity, 0.f, 1.f) * 255.f + 0.5f));
    const Size& cs = m_contentSize;
    AffineTransform t = toWorld;
    // Mirrors inside the content box: with width 40, x = 10 lands at 40 - 10 = 30, so the sprite
    // keeps its place.
    if (m_flipX || m_flipY)
        t = t * AffineTransform::translation(m_flipX ? cs.width : 0.f, m_flipY ? cs.height : 0.f) *
            AffineTransform::scaling(m_flipX ? -1.f : 1.f, m_flipY ? -1.f : 1.f);
    // At the rect's own size each slice would map 1:1, so one quad is enough.
    if (!m_scale9 || cs == m_rect.size) {
        drawTexturedQuad(renderer, m_texture.get(), m_rect, Rect(0, 0, cs.width, cs.height), t, color);
        return;
    }
    // Nine-slice: source columns/rows from the cap insets, destination from the preferred size.
    // Slice edges sit on whole texture pixels: a fractional edge makes both neighbouring slices
    // half-cover one column, which shows as a light seam.
    Rect caps = m_capInsets;
    // Without usable insets the rect is cut in thirds, with the remainder in the middle: a width
    // of 32 gives 10, 12 and 10.
    if (caps.size.width <= 0 || caps.size.height <= 0) {
        const float cw = std::floor(m_rect.size.width / 3.f), ch = std::floor(m_rect.size.height / 3.f);
        caps = Rect(cw, ch, m_rect.size.width - 2 * cw, m_rect.size.height - 2 * ch);
    }
    // Insets are relative to m_rect, with y measured down from its top edge.
    const float sl = caps.minX(), sr = m_rect.size.width - caps.maxX();
    const float st = caps.minY(), sb = m_rect.size.height - caps.maxY();
    // When the target is smaller than the corners, corners shrink in proportion.
    const float kx = std::min(1.f, cs.width / std::max(1.f, sl + sr));
    // The floor of 1 in the divisor avoids dividing by zero when there are no borders. For kx,
    // borders of 10 + 10 in a width of 10 give 0.5, so each side becomes 5 and the middle column
    // is empty.
    const float ky = std::min(1.f, cs.height / std::max(1.f, st + sb));
    const float dl = sl * kx, dr = sr * kx, dt = st * ky, db = sb * ky;
    const float srcX[4] = {m_rect.minX(), m_rect.minX() + sl, m_rect.maxX() - sr, m_rect.maxX()};
    const float srcY[4] = {m_rect.minY(), m_rect.minY() + st, m_rect.maxY() - sb, m_rect.maxY()};
    const float dstX[4] = {0.f, dl, cs.width - dr, cs.width};
    // Destination rows from the top (source row 0 is the image's top, drawn highest).
    const float dstYTop[4] = {cs.height, cs.height - dt, db, 0.f};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const Rect src(srcX[c], srcY[r], srcX[c + 1] - srcX[c], srcY[r + 1] - srcY[r]);
            // Node space runs upwards, so a row's lower edge is the next entry in dstYTop.
            const Rect dst(dstX[c], dstYTop[r + 1], dstX[c + 1] - dstX[c], dstYTop[r] - dstYTop[r + 1]);
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0)
                continue;
            drawTexturedQuad(renderer, m_texture.get(), src, dst, t, color);
        }
    }
}

} // namespace wick
