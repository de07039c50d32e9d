/*
 * Keeps three child sprites, one per image, and shows whichever fits the button's state. Loading
 * an image, resizing, recolouring and the highlight and enabled hooks all end in updateLooks,
 * which recomputes visibility, tint and scale of every sprite from the button's own fields.
 * Because nothing is adjusted step by step, calls may come in any order once init has made the
 * sprites.
 */
#include "engine/ui/button.h"

#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"

namespace wick {

namespace {
constexpr int kNormal = 0, kPressed = 1, kDisabled = 2;
constexpr uint8_t kPressedShade = 200;  // normal image darkened when there is no pressed image
constexpr uint8_t kDisabledShade = 140; // normal image dimmed when there is no disabled image

// Multiplies two channels where 255 stands for 1, rounding to nearest: 128 shaded by 140 gives
// (17920 + 127) / 255 = 70.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
} // namespace

Button::Button() { m_anchor = {0.5f, 0.5f}; }

bool Button::init() {
    for (auto& s : m_sprites) {
        s = Sprite::create();
        s->setAnchorPoint({0.f, 0.f});
        s->setVisible(false);
        addChild(s);
    }
    setTouchEnabled(true);
    return true;
}

std::shared_ptr<Button> Button::create(NodeContext& context, const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = makeNode<Button>();
    if (!b)
        return nullptr;
    // Bound before the loads below, since images given by name are loaded through the context.
    b->bindContext(context);
    if (!normal.empty())
        b->loadTextureNormal(normal);
    if (!pressed.empty())
        b->loadTexturePressed(pressed);
    if (!disabled.empty())
        b->loadTextureDisabled(disabled);
    return b;
}

std::shared_ptr<Button> Button::createWithTextures(std::shared_ptr<Texture> normal, std::shared_ptr<Texture> pressed,
                                                   std::shared_ptr<Texture> disabled) {
    auto b = makeNode<Button>();
    if (!b)
        return nullptr;
    if (normal)
        b->loadTextureNormal(std::move(normal));
    if (pressed)
        b->loadTexturePressed(std::move(pressed));
    if (disabled)
        b->loadTextureDisabled(std::move(disabled));
    return b;
}

// A non-empty file name wins over the texture. The normal slot counts as present even when empty,
// because it is the last fallback in shown().
void Button::setImage(int which, std::shared_ptr<Texture> texture, const std::string& file) {
    Sprite& s = *m_sprites[which];
    if (!file.empty())
        s.setTexture(file); // a missing file shows a placeholder and keeps the name
    else
        s.setTexture(std::move(texture));
    // A missing pressed or disabled image falls back to the shaded normal one.
    m_hasImage[which] = which == kNormal || (s.getTexture() && !s.getTexture()->isPlaceholder());
    // Calls the Node version on purpose: Button::setContentSize would set m_customSize, and later
    // normal images would no longer size the button.
    if (which == kNormal && !m_customSize)
        Node::setContentSize(s.getTexture() ? Size(static_cast<float>(s.getTexture()->width()),
                                                   static_cast<float>(s.getTexture()->height()))
                                            : Size());
    updateLooks();
}

void Button::loadTextureNormal(const std::string& file) { setImage(kNormal, nullptr, file); }
void Button::loadTexturePressed(const std::string& file) { setImage(kPressed, nullptr, file); }
void Button::loadTextureDisabled(const std::string& file) { setImage(kDisabled, nullptr, file); }
void Button::loadTextureNormal(std::shared_ptr<Texture> t) { setImage(kNormal, std::move(t), {}); }
void Button::loadTexturePressed(std::shared_ptr<Texture> t) { setImage(kPressed, std::move(t), {}); }
void Button::loadTextureDisabled(std::shared_ptr<Texture> t) { setImage(kDisabled, std::move(t), {}); }

void Button::setScale9Enabled(bool enabled) {
    m_scale9 = enabled;
    updateLooks();
}

void Button::setCapInsets(const Rect& insets) {
    m_capInsets = insets;
    for (auto& s : m_sprites)
        s->setCapInsets(insets);
}

void Button::setContentSize(const Size& s) {
    m_customSize = true;
    Node::setContentSize(s);
    updateLooks();
}

void Button::setColor(const Color3B& c) {
    Node::setColor(c);
    updateLooks();
}

// Disabled takes precedence over highlighted. Before init the result is null, which describeImage
// checks for.
Sprite* Button::shown() const {
    if (!isEnabled())
        return m_sprites[m_hasImage[kDisabled] ? kDisabled : kNormal].get();
    if (isHighlighted())
        return m_sprites[m_hasImage[kPressed] ? kPressed : kNormal].get();
    return m_sprites[kNormal].get();
}

void Button::updateLooks() {
    // A size or colour set before init has no sprites to apply to yet.
    if (!m_sprites[0])
        return;
    Sprite* show = shown();
    uint8_t shade = 255;
    // Only the normal image is shaded; a pressed or disabled image of its own is shown as drawn.
    if (show == m_sprites[kNormal].get()) {
        if (!isEnabled())
            shade = kDisabledShade;
        else if (isHighlighted())
            shade = kPressedShade;
    }
    const Size size = getContentSize();
    for (auto& sp : m_sprites) {
        Sprite& s = *sp;
        s.setVisible(&s == show);
        // Starts from the unshaded m_color each time, so repeated state changes never darken the
        // sprite further.
        s.setColor({mul(m_color.r, shade), mul(m_color.g, shade), mul(m_color.b, shade)});
        s.setScale9Enabled(m_scale9);
        const Size natural = s.getTextureRect().size;
        if (m_scale9) {
            s.setPreferredSize(size);
            // Nine-slice gets its size from the preferred size, so a stretch left from plain mode
            // has to be reset.
            s.setScale(1.f);
        } else if (natural.width > 0 && natural.height > 0) {
            // A 120x40 image on a 240x40 button gets scale 2 by 1. An image without an area is
            // skipped, which avoids dividing by zero.
            s.setScale(size.width / natural.width, size.height / natural.height);
        }
        s.setPosition(0.f, 0.f);
    }
}

std::string Button::describeImage() const {
    const Sprite* s = shown();
    return s ? s->describeImage() : std::string();
}

} // namespace wick
