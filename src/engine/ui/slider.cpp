#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/touch.h"
#include "engine/nodes/sprite.h"

namespace wick {

namespace {
constexpr Color3B kDimmed{140, 140, 140};
}

Slider::Slider() { m_anchor = {0.5f, 0.5f}; }

std::shared_ptr<Slider> Slider::create() { return makeNode<Slider>(); }

std::shared_ptr<Slider> Slider::create(NodeContext& context) {
    auto s = makeNode<Slider>();
    if (s)
        s->bindContext(context);
    return s;
}

bool Slider::init() {
    m_bar = Sprite::create();
    m_progress = Sprite::create();
    m_bar->setAnchorPoint({0.f, 0.5f});
    m_progress->setAnchorPoint({0.f, 0.5f});
    addChild(m_bar, -2);
    addChild(m_progress, -1);
    for (auto& t : m_thumb) {
        t = Sprite::create();
        t->setVisible(false);
        addChild(t, 1);
    }
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& file) {
    m_bar->setTexture(file);
    updateLooks();
}
void Slider::loadProgressBarTexture(const std::string& file) {
    m_progress->setTexture(file);
    updateLooks();
}
void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    const std::string* files[3] = {&normal, &pressed, &disabled};
    for (int i = 0; i < 3; ++i) {
        if (!files[i]->empty())
            m_thumb[i]->setTexture(*files[i]);
        // The flag decides whether updateLooks may show this image; without it a pressed or
        // disabled slider falls back to the normal thumb.
        m_hasThumb[i] = !files[i]->empty() && m_thumb[i]->getTexture();
    }
    updateLooks();
}
void Slider::loadBarTexture(std::shared_ptr<Texture> texture) {
    m_bar->setTexture(std::move(texture));
    updateLooks();
}
void Slider::loadProgressBarTexture(std::shared_ptr<Texture> texture) {
    m_progress->setTexture(std::move(texture));
    updateLooks();
}
void Slider::loadSlidBallTextures(std::shared_ptr<Texture> normal, std::shared_ptr<Texture> pressed,
                                  std::shared_ptr<Texture> disabled) {
    std::shared_ptr<Texture> textures[3] = {std::move(normal), std::move(pressed), std::move(disabled)};
    for (int i = 0; i < 3; ++i) {
        // The flag must be set before the next line moves the pointer away.
        m_hasThumb[i] = textures[i] != nullptr;
        m_thumb[i]->setTexture(std::move(textures[i]));
    }
    updateLooks();
}

void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, m_max);
    if (percent == m_percent)
        return;
    m_percent = percent;
    updateLooks();
}

void Slider::setMaxPercent(int maximum) {
    // A maximum of at least 1 keeps the division in updateLooks and the clamp in setPercent valid.
    // With a value of 80, a new maximum of 50 lowers the value to 50.
    m_max = std::max(1, maximum);
    m_percent = std::min(m_percent, m_max);
    updateLooks();
}

void Slider::updateLooks() {
    // Before init there are no sprites to lay out.
    if (!m_bar)
        return;
    const Size barSize = m_bar->getTexture() ? Size(static_cast<float>(m_bar->getTexture()->width()),
                                                    static_cast<float>(m_bar->getTexture()->height()))
                                             : Size();
    setContentSize(barSize);
    const float h = barSize.height * 0.5f;
    const float frac = static_cast<float>(m_percent) / static_cast<float>(m_max);
    m_bar->setPosition(0.f, h);
    // The progress image is shown from its left edge up to the value, scaled to the bar's length.
    if (const auto& tex = m_progress->getTexture()) {
        const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        // Cutting the texture by the fraction and scaling by the full width makes the fill end at
        // the thumb. With a bar 200 wide, a progress texture 100 wide and 25 of 100, the cut is
        // 25, the scale 2 and the drawn length 50, which is also the thumb's x.
        m_progress->setTextureRect(Rect(0, 0, tw * frac, th));
        m_progress->setScale(barSize.width > 0 && tw > 0 ? barSize.width / tw : 1.f,
                             th > 0 && barSize.height > 0 ? barSize.height / th : 1.f);
        m_progress->setVisible(frac > 0.f);
    }
    m_progress->setPosition(0.f, h);
    int shown = 0;
    if (!isEnabled())
        shown = m_hasThumb[2] ? 2 : 0;
    else if (m_sliding)
        shown = m_hasThumb[1] ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        m_thumb[i]->setVisible(i == shown);
        m_thumb[i]->setPosition(barSize.width * frac, h);
    }
    const Color3B tint = isEnabled() ? Color3B::white() : kDimmed;
    m_bar->setColor(tint);
    m_progress->setColor(tint);
    m_thumb[0]->setColor(shown == 0 && !isEnabled() ? kDimmed : Color3B::white());
}

void Slider::onEnabledChanged() {
    // A slide in progress ends silently when the slider is disabled under the finger.
    if (!isEnabled())
        m_sliding = false;
    updateLooks();
}

bool Slider::hitTest(Vec2 worldPoint) const {
    if (isClippedAway(worldPoint))
        return false;
    if (getWorldBoundingBox().containsPoint(worldPoint))
        return true;
    // The bar is thin: its box widened to the thumb's height also counts, and so does the thumb.
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size size = getContentSize();
    // For a bar 10 high and a thumb 30 high, mid is 5 and half is 15, so y from -10 to 20 counts.
    const float half = std::max(size.height, m_thumb[0]->getContentSize().height) * 0.5f;
    const float mid = size.height * 0.5f;
    if (p.x >= 0 && p.x <= size.width && p.y >= mid - half && p.y <= mid + half)
        return true;
    for (const auto& t : m_thumb)
        if (t->isVisible() && t->getBoundingBox().containsPoint(p))
            return true;
    return false;
}

int Slider::percentAt(Vec2 worldPoint) const {
    const float w = getContentSize().width;
    // With no width there is no position to measure, so the value stays and the division by zero
    // is avoided.
    if (w <= 0.f)
        return m_percent;
    const float x = convertToNodeSpace(worldPoint).x;
    const float frac = std::clamp(x / w, 0.f, 1.f);
    // Rounds to the nearest step: with width 200 and maximum 10, x = 47 gives 2.35 and so 2, while
    // x = 260 is limited to 10.
    return static_cast<int>(std::lround(frac * static_cast<float>(m_max)));
}

bool Slider::onTouchBegan(Touch* touch) {
    m_sliding = false;
    if (!isTouchEnabled() || !isEnabledInTree() || !isVisibleInTree() || !isRunning())
        return false;
    if (!hitTest(touch->getLocation()))
        return false;
    m_sliding = true;
    setPercent(percentAt(touch->getLocation()));
    // setPercent returns early when the value is unchanged, so this call is needed to show the
    // pressed thumb.
    updateLooks();
    emit(EventType::OnSlideBallDown);
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    if (!m_sliding)
        return;
    const int p = percentAt(touch->getLocation());
    if (p == m_percent)
        return;
    setPercent(p);
    emit(EventType::OnPercentageChanged);
}

void Slider::onTouchEnded(Touch*) {
    if (!m_sliding)
        return;
    m_sliding = false;
    updateLooks();
    emit(EventType::OnSlideBallUp);
}

void Slider::onTouchCancelled(Touch*) {
    if (!m_sliding)
        return;
    m_sliding = false;
    updateLooks();
    emit(EventType::OnSlideBallCancel);
}

void Slider::emit(EventType type) {
    if (!m_callback)
        return;
    // Holds a reference so the slider outlives a callback that drops its last owner. The callback
    // is copied because it may replace m_callback while running.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    auto callback = m_callback;
    callback(this, type);
}

} // namespace wick
