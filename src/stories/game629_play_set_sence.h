#pragma once

#include <memory>

#include "common/scene_layer.h"
#include "engine/ui/widget.h"

namespace wick {
class Button;
class Label;
class RadioButton;
class RadioButtonGroup;
} // namespace wick

// The play mode settings: three radio buttons (once, circle one, circle all) opened on the stored
// mode. Choosing a radio button makes no sound and stores nothing; OK stores the chosen mode,
// cancel and the back key do not, and all three return to the story `id` in a new player, which
// starts it from the beginning with the stored mode. Main thread only.
class Game629PlaySetSence : public SceneLayer {
public:
    // The story to return to; set by createScene.
    static int id;

    static constexpr int kOkTag = 1;
    static constexpr int kCancelTag = 2;

    static std::shared_ptr<wick::Scene> createScene(int storyId);
    static std::shared_ptr<Game629PlaySetSence> create();
    Game629PlaySetSence();
    ~Game629PlaySetSence() override;
    bool init() override;

    // OK (tag 1) and cancel (tag 2), on touch end; any other tag does nothing.
    void onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type);
    void keyback() override;

    // For tests and the tour.
    wick::RadioButtonGroup* group() const { return m_group; }
    wick::RadioButton* radio(int mode) const { return mode >= 0 && mode < 3 ? m_radios[mode] : nullptr; }
    wick::Button* okButton() const { return m_ok; }
    wick::Button* cancelButton() const { return m_cancel; }
    int storedPlayMode() const { return m_playMode; }

private:
    void returnToStory();

    int m_playMode = 0;
    float m_radioScale = 0.95f;
    wick::RadioButtonGroup* m_group = nullptr;
    wick::RadioButton* m_radios[3] = {nullptr, nullptr, nullptr};
    wick::Label* m_labels[3] = {nullptr, nullptr, nullptr};
    wick::Button* m_ok = nullptr;
    wick::Button* m_cancel = nullptr;
};
