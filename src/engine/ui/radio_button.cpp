/*
 * Draws an on/off button as two stacked sprites and keeps a group's selection exclusive. Looks
 * follow from one flag: a state change goes through setSelectedState, which stores it and calls
 * updateLooks. Taps and code share RadioButtonGroup::onButtonSelected to turn the previous button
 * off, but only the tap path emits events. Button and group hold raw pointers to each other, so
 * each side's destructor clears the other's pointer and either may be destroyed first.
 */
#include "engine/ui/radio_button.h"

#include <algorithm>

#include "engine/nodes/sprite.h"

namespace wick {

namespace {
constexpr Color3B kDimmed{140, 140, 140};
}

RadioButton::RadioButton() { m_anchor = {0.5f, 0.5f}; }

RadioButton::~RadioButton() {
    if (m_group)
        m_group->forget(this);
}

bool RadioButton::init() {
    m_off = Sprite::create();
    m_on = Sprite::create();
    for (auto* s : {m_off.get(), m_on.get()})
        s->setAnchorPoint({0.5f, 0.5f});
    // Both sprites stay in the tree for good; updateLooks only flips which one is visible, so a
    // selection change loads nothing.
    addChild(m_off);
    addChild(m_on);
    setTouchEnabled(true);
    return true;
}

std::shared_ptr<RadioButton> RadioButton::create(NodeContext& context, const std::string& offImage,
                                                 const std::string& onImage) {
    auto r = makeNode<RadioButton>();
    if (!r)
        return nullptr;
    // The context must be bound before the textures are set, because these are file names that
    // load through it.
    r->bindContext(context);
    r->m_off->setTexture(offImage);
    r->m_on->setTexture(onImage);
    r->updateLooks();
    return r;
}

std::shared_ptr<RadioButton> RadioButton::createWithTextures(std::shared_ptr<Texture> offImage,
                                                             std::shared_ptr<Texture> onImage) {
    auto r = makeNode<RadioButton>();
    if (!r)
        return nullptr;
    r->m_off->setTexture(std::move(offImage));
    r->m_on->setTexture(std::move(onImage));
    r->updateLooks();
    return r;
}

void RadioButton::updateLooks() {
    Size size = m_off->getContentSize();
    // A missing or empty off image would leave the button with no area to tap, so the on image's
    // size stands in. With off 0x0 and on 32x32 the button is 32x32.
    if (size.width <= 0 || size.height <= 0)
        size = m_on->getContentSize();
    setContentSize(size);
    for (auto* s : {m_off.get(), m_on.get()}) {
        s->setPosition(size.width * 0.5f, size.height * 0.5f);
        s->setColor(isEnabled() ? Color3B::white() : kDimmed);
    }
    m_off->setVisible(!m_selected);
    m_on->setVisible(m_selected);
}

void RadioButton::setSelectedState(bool selected) {
    m_selected = selected;
    updateLooks();
}

void RadioButton::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    if (m_group) {
        if (selected) {
            setSelectedState(true);
            // The flag is set first and the group told second; the group only records the button
            // and turns the previous one off.
            m_group->onButtonSelected(this);
        } else if (m_group->isAllowedNoSelection()) {
            setSelectedState(false);
            m_group->m_selected = nullptr;
        }
        return;
    }
    setSelectedState(selected);
}

void RadioButton::onTapped() {
    if (m_selected)
        return;
    // A callback may drop the last outside reference to this button; the hold keeps it valid until
    // the tap is fully handled.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    if (m_group) {
        m_group->onButtonTapped(this);
        return;
    }
    setSelectedState(true);
    emit(EventType::Selected);
}

void RadioButton::emit(EventType type) {
    if (!m_callback)
        return;
    // Calling a copy lets the callback replace or clear the listener without destroying the
    // function that is running.
    auto callback = m_callback;
    callback(this, type);
}

std::string RadioButton::describeImage() const { return (m_selected ? m_on : m_off)->describeImage(); }

// --- group

std::shared_ptr<RadioButtonGroup> RadioButtonGroup::create() { return makeNode<RadioButtonGroup>(); }

RadioButtonGroup::~RadioButtonGroup() {
    for (RadioButton* b : m_buttons)
        b->m_group = nullptr;
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button || button->m_group == this)
        return;
    if (button->m_group)
        button->m_group->removeRadioButton(button);
    button->m_group = this;
    m_buttons.push_back(button);
    // A button that arrives already on takes the selection over: with A on, adding B that is on
    // turns A off, silently.
    if (button->isSelected()) {
        onButtonSelected(button);
    } else if (!m_selected && !m_allowNone) {
        button->setSelectedState(true);
        m_selected = button;
    }
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    if (!button || button->m_group != this)
        return;
    button->m_group = nullptr;
    forget(button);
}

void RadioButtonGroup::removeAllRadioButtons() {
    for (RadioButton* b : m_buttons)
        b->m_group = nullptr;
    m_buttons.clear();
    m_selected = nullptr;
}

void RadioButtonGroup::forget(RadioButton* button) {
    // No other button is promoted when the selected one leaves, so the index is -1 until something
    // is selected or an off button is added with no selection disallowed.
    std::erase(m_buttons, button);
    if (m_selected == button)
        m_selected = nullptr;
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return nullptr;
    return m_buttons[static_cast<size_t>(index)];
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    // With nothing selected this searches for null, which addRadioButton never stores, so the
    // search ends at end() and gives -1.
    auto it = std::find(m_buttons.begin(), m_buttons.end(), m_selected);
    return it == m_buttons.end() ? -1 : static_cast<int>(it - m_buttons.begin());
}

void RadioButtonGroup::setSelectedButton(int index) {
    if (RadioButton* b = getRadioButtonByIndex(index))
        setSelectedButton(b);
}

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
    if (!button || button->m_group != this || button == m_selected)
        return;
    button->setSelectedState(true);
    onButtonSelected(button);
}

RadioButton* RadioButtonGroup::onButtonSelected(RadioButton* button) {
    RadioButton* previous = m_selected;
    m_selected = button;
    if (previous && previous != button)
        previous->setSelectedState(false);
    // Null when the button was already the selected one, so a caller never raises Unselected on
    // the button it has just turned on.
    return previous == button ? nullptr : previous;
}

void RadioButtonGroup::onButtonTapped(RadioButton* button) {
    // Keep the group alive through the callbacks, which may tear the screen down.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    button->setSelectedState(true);
    RadioButton* previous = onButtonSelected(button);
    // The whole group is already consistent here, before the first callback runs. The previous
    // button needs its own hold, since its Unselected handler may release it.
    std::shared_ptr<Node> holdPrevious = previous ? previous->weak_from_this().lock() : nullptr;
    if (previous)
        previous->emit(RadioButton::EventType::Unselected);
    button->emit(RadioButton::EventType::Selected);
    // A button callback may have taken the button out of the group; its index would then mean
    // nothing, so SelectChanged is skipped.
    if (m_callback && button->m_group == this) {
        auto callback = m_callback;
        callback(button, getSelectedButtonIndex(), EventType::SelectChanged);
    }
}

} // namespace wick
