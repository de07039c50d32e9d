#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace wick {

class RadioButtonGroup;
class Sprite;

// A button that is on or off, shown with its off image or its on image (the size is the off
// image's; anchor the centre). A tap on a button that is off turns it on and raises Selected; a
// tap on a button that is on changes nothing. In a group, the button that was on before turns off
// at that tap and raises Unselected (first), then the tapped one raises Selected. setSelected from
// code raises nothing. A disabled radio button shows its images dimmed and takes no touches.
class RadioButton : public Widget {
public:
    enum class EventType { Selected, Unselected };
    using Callback = std::function<void(RadioButton* sender, EventType type)>;

    // Images by asset file name, loaded through `context`, which the button keeps.
    static std::shared_ptr<RadioButton> create(NodeContext& context, const std::string& offImage,
                                               const std::string& onImage);
    static std::shared_ptr<RadioButton> createWithTextures(std::shared_ptr<Texture> offImage,
                                                           std::shared_ptr<Texture> onImage);
    RadioButton();
    ~RadioButton() override;
    bool init() override;

    // Replaces the callback (empty: none).
    void addEventListener(Callback callback) { m_callback = std::move(callback); }

    // Silent. In a group, turning a button on turns the group's other button off.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    RadioButtonGroup* getGroup() const { return m_group; }

    const char* kind() const override { return "RadioButton"; }
    std::string describeImage() const override;

protected:
    void onTapped() override;
    void onEnabledChanged() override { updateLooks(); }

private:
    friend class RadioButtonGroup;
    void setSelectedState(bool selected);
    void emit(EventType type);
    void updateLooks();

    std::shared_ptr<Sprite> m_off;
    std::shared_ptr<Sprite> m_on;
    bool m_selected = false;
    RadioButtonGroup* m_group = nullptr;
    Callback m_callback;
};

// Keeps one radio button of its members on at a time. The buttons stay wherever they are in the
// tree (the group does not own them and need not be their parent); a button that is destroyed
// leaves the group. Unless no selection is allowed, the first button added is turned on. Code that
// selects (setSelectedButton) raises no event; a tap that changes the selection raises
// SelectChanged on the group after the buttons' own events. Add the group to the scene like any
// node so it lives as long as the screen.
class RadioButtonGroup : public Widget {
public:
    enum class EventType { SelectChanged };
    using Callback = std::function<void(RadioButton* selected, int index, EventType type)>;

    static std::shared_ptr<RadioButtonGroup> create();
    ~RadioButtonGroup() override;

    void addEventListener(Callback callback) { m_callback = std::move(callback); }

    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    void removeAllRadioButtons();
    int getNumberOfRadioButtons() const { return static_cast<int>(m_buttons.size()); }
    // Null when out of range.
    RadioButton* getRadioButtonByIndex(int index) const;

    // -1 when none is on.
    int getSelectedButtonIndex() const;
    // Silent. An index out of range changes nothing.
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    // Off by default: one button is always on once there is one.
    void setAllowedNoSelection(bool allowed) { m_allowNone = allowed; }
    bool isAllowedNoSelection() const { return m_allowNone; }

    const char* kind() const override { return "RadioButtonGroup"; }

private:
    friend class RadioButton;
    // The button turned itself on (by code or tap); returns the one that was on before.
    RadioButton* onButtonSelected(RadioButton* button);
    void onButtonTapped(RadioButton* button);
    void forget(RadioButton* button);

    std::vector<RadioButton*> m_buttons;
    RadioButton* m_selected = nullptr;
    bool m_allowNone = false;
    Callback m_callback;
};

} // namespace wick
