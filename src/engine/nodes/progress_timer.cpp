/*
 * Draws a chosen share of a sprite's picture as a bar. The percentage, midpoint and change rate
 * give one rectangle in content space; reverse direction swaps it for the pieces around it, and
 * each piece is mapped back to the matching part of the texture. The held sprite is not drawn
 * itself: it supplies the texture, texture rectangle and colour. ProgressFromTo animates the
 * percentage.
 */
#include "engine/nodes/progress_timer.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace wick {

ProgressTimer::ProgressTimer() { m_anchor = {0.5f, 0.5f}; }

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto p = makeNode<ProgressTimer>();
    // Copied once, before the sprite is moved from; if the sprite changes size later, the timer
    // keeps this size and stretches the picture to it.
    if (sprite)
        p->setContentSize(sprite->getContentSize());
    p->m_sprite = std::move(sprite);
    return p;
}

void ProgressTimer::setPercentage(float pct) {
    // Clamped before the comparison, so 120 on a full bar counts as no change.
    const float p = std::clamp(pct, 0.f, 100.f);
    if (p == m_percentage)
        return;
    m_percentage = p;
    markLookChanged();
}

void ProgressTimer::setType(Type t) {
    m_type = t;
    markLookChanged();
}

void ProgressTimer::setMidpoint(Vec2 m) {
    m_midpoint = m;
    markLookChanged();
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    m_rate = r;
    markLookChanged();
}

void ProgressTimer::setReverseDirection(bool r) {
    m_reverse = r;
    markLookChanged();
}

Rect ProgressTimer::barRect() const {
    const Size cs = m_contentSize;
    const float f = m_percentage / 100.f;
    // Both ends move away from mid in proportion to the room on their side. At 25 percent, rate 1
    // and length 200, mid 0 gives 0 to 50, mid 1 gives 150 to 200 and mid 0.5 gives 75 to 125.
    auto span = [&](float mid, float rate, float length, float& lo, float& hi) {
        const float w = f * rate + (1.f - rate); // rate 0: this axis is always full
        lo = (mid - mid * w) * length;
        hi = (mid + (1.f - mid) * w) * length;
    };
    float x0, x1, y0, y1;
    span(std::clamp(m_midpoint.x, 0.f, 1.f), std::clamp(m_rate.x, 0.f, 1.f), cs.width, x0, x1);
    span(std::clamp(m_midpoint.y, 0.f, 1.f), std::clamp(m_rate.y, 0.f, 1.f), cs.height, y0, y1);
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

std::vector<Rect> ProgressTimer::visibleRects() const {
    const Rect bar = barRect();
    std::vector<Rect> out;
    // Takes edges, not sizes, and drops empty pieces.
    auto add = [&out](float x0, float y0, float x1, float y1) {
        if (x1 - x0 > 0.f && y1 - y0 > 0.f)
            out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    };
    if (!m_reverse) {
        add(bar.minX(), bar.minY(), bar.maxX(), bar.maxY());
        return out;
    }
    // The sprite minus the bar: full-height strips left and right of it, then the pieces below
    // and above it.
    const Size cs = m_contentSize;
    // The four pieces do not overlap, so a translucent sprite is not blended twice anywhere. With
    // a 200 wide sprite, midpoint x 1, rate (1, 0) and 25 percent, the bar is 150 to 200 and only
    // the left strip, 0 to 150, remains.
    add(0.f, 0.f, bar.minX(), cs.height);
    add(bar.maxX(), 0.f, cs.width, cs.height);
    add(bar.minX(), 0.f, bar.maxX(), bar.minY());
    add(bar.minX(), bar.maxY(), bar.maxX(), cs.height);
    return out;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld, float opacity) {
    if (!m_sprite || !m_sprite->getTexture())
        return;
    const Rect& tr = m_sprite->getTextureRect();
    const Size cs = m_contentSize;
    // The mapping below divides by both sides.
    if (cs.width <= 0.f || cs.height <= 0.f)
        return;
    const Color3B c = m_sprite->getColor();
    const Color4B color(c, static_cast<uint8_t>(std::clamp(opacity, 0.f, 1.f) * 255.f + 0.5f));
    // For a 40 high sprite and texture rectangle, a piece from y 0 to 10 reads from (1 - 10 / 40)
    // * 40 = 30 rows below the rectangle's top, which are its lowest 10 rows.
    for (const Rect& vis : visibleRects()) {
        // Content space is y-up; texture rows run from the top.
        const Rect src(tr.minX() + vis.minX() / cs.width * tr.size.width,
                       tr.minY() + (1.f - vis.maxY() / cs.height) * tr.size.height,
                       vis.size.width / cs.width * tr.size.width, vis.size.height / cs.height * tr.size.height);
        drawTexturedQuad(renderer, m_sprite->getTexture().get(), src, vis, toWorld, color);
    }
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float d, float from, float to) {
    return std::make_shared<ProgressFromTo>(d, from, to);
}

// Starts from m_from whatever the timer shows at that moment. From 100 to 0, t = 0.25 sets 75.
// Targets of another type are left alone.
void ProgressFromTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(m_target))
        p->setPercentage(m_from + (m_to - m_from) * t);
}

} // namespace wick
