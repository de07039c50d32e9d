/*
 * Keeps the stack of nested clips and turns rectangles into triangles for the backend's
 * drawTriangles. Clip changes reach the backend through applyClip at once, so pushClip and popClip
 * must be paired around the draws they cover. The quad helpers keep no state and send two
 * triangles per rectangle.
 */
#include "engine/render/renderer.h"

namespace wick {

void Renderer::pushClip(const Rect& rect) {
    // Each stack entry is already cut by the ones below it, so popClip can restore the outer clip
    // from the top entry alone.
    Rect r = m_clips.empty() ? rect : m_clips.back().intersection(rect);
    m_clips.push_back(r);
    applyClip(r);
}

void Renderer::popClip() {
    if (!m_clips.empty())
        m_clips.pop_back();
    if (m_clips.empty())
        applyClip(std::nullopt);
    else
        applyClip(m_clips.back());
}

void drawTexturedQuad(Renderer& renderer, const Texture* texture, const Rect& src, const Rect& dst,
                      const AffineTransform& t, Color4B color) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return;
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    const float u0 = src.minX() / tw, u1 = src.maxX() / tw;
    const float v0 = src.minY() / th, v1 = src.maxY() / th;
    const Vec2 bl = t.apply({dst.minX(), dst.minY()});
    const Vec2 br = t.apply({dst.maxX(), dst.minY()});
    const Vec2 tl = t.apply({dst.minX(), dst.maxY()});
    const Vec2 tr = t.apply({dst.maxX(), dst.maxY()});
    // Texture rows run down while y runs up, so v0, the source's top edge, goes to the top
    // corners. A source 32 wide from x = 0 in a 64 wide texture gives u from 0 to 0.5.
    const Vertex v[6] = {{tl, color, {u0, v0}}, {bl, color, {u0, v1}}, {br, color, {u1, v1}},
                         {tl, color, {u0, v0}}, {br, color, {u1, v1}}, {tr, color, {u1, v0}}};
    renderer.drawTriangles(texture, v, 6);
}

void fillQuad(Renderer& renderer, const Rect& dst, const AffineTransform& t, Color4B color) {
    const Vec2 bl = t.apply({dst.minX(), dst.minY()});
    const Vec2 br = t.apply({dst.maxX(), dst.minY()});
    const Vec2 tl = t.apply({dst.minX(), dst.maxY()});
    const Vec2 tr = t.apply({dst.maxX(), dst.maxY()});
    const Vertex v[6] = {{tl, color, {}}, {bl, color, {}}, {br, color, {}},
                         {tl, color, {}}, {br, color, {}}, {tr, color, {}}};
    renderer.drawTriangles(nullptr, v, 6);
}

} // namespace wick
