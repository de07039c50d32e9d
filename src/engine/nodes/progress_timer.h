#pragma once

#include <memory>
#include <vector>

#include "engine/nodes/sprite.h"
#include "engine/scene/action.h"

namespace wick {

// Shows part of a sprite as a bar that fills with a percentage. The bar grows from `midpoint`
// (normalised: (0, y) grows rightwards from the left edge, (1, y) leftwards from the right edge)
// along the axes whose bar change rate is 1; with reverse direction the shown part is the rest of
// the sprite outside that bar, so the bar empties towards the far side as the percentage rises
// (midpoint (1, y): full at 0, the right end moving left).
class ProgressTimer : public Node {
public:
    enum class Type { Bar };
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
    ProgressTimer();

    void setType(Type t);
    Type getType() const { return m_type; }
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 r);
    Vec2 getBarChangeRate() const { return m_rate; }
    void setReverseDirection(bool r);
    bool isReverseDirection() const { return m_reverse; }
    // 0 .. 100.
    void setPercentage(float p);
    float getPercentage() const { return m_percentage; }
    Sprite* getSprite() const { return m_sprite.get(); }

    // The shown part in the sprite's content space: one rectangle, or with reverse direction the
    // pieces around the normal bar (none of zero size; none at all when nothing shows).
    std::vector<Rect> visibleRects() const;
    void draw(Renderer& renderer, const AffineTransform& toWorld, float opacity) override;
    const char* kind() const override { return "ProgressTimer"; }
    std::string describeImage() const override { return m_sprite ? m_sprite->describeImage() : std::string(); }

private:
    // The normal (not reversed) bar.
    Rect barRect() const;

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Bar;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1.f, 1.f};
    bool m_reverse = false;
    float m_percentage = 0.f;
};

// Moves a progress timer's percentage from `from` to `to` over `duration`.
class ProgressFromTo final : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(float duration, float from, float to);
    ProgressFromTo(float d, float from, float to) : ActionInterval(d), m_from(from), m_to(to) {}
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_duration, m_from, m_to); }

private:
    float m_from, m_to;
};

} // namespace wick
