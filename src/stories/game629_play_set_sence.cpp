/*
 * Shows a radio group of play modes and writes the picked one to the user defaults when OK is
 * touched. init lays the page out in fractions of the screen size, then reads the stored mode and
 * selects its button; until OK the choice lives in the group alone. Both buttons share one handler
 * that tells them apart by tag and ends, like the back key, in returnToStory, which opens the
 * detail scene for the static id.
 */
#include "stories/game629_play_set_sence.h"

#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/scene/transition.h"
#include "engine/ui/button.h"
#include "engine/ui/radio_button.h"
#include "stories/game629_detail_sence.h"

// Static, so it outlasts the scene; create() alone leaves it as it was, and the return then goes
// to the story set last, or 1.
int Game629PlaySetSence::id = 1;

namespace {
struct ModeRow {
    const char* textKey;
    float y; // fraction of H
};
// By play mode: the radio button's index and tag are the mode.
constexpr ModeRow kModes[] = {
    {"game629_playset_once", 0.54f},
    {"game629_playset_circle_one", 0.44f},
    {"game629_playset_circle_all", 0.34f},
};
} // namespace

std::shared_ptr<wick::Scene> Game629PlaySetSence::createScene(int storyId) {
    id = storyId;
    return wrapInScene(create());
}

std::shared_ptr<Game629PlaySetSence> Game629PlaySetSence::create() { return wick::makeNode<Game629PlaySetSence>(); }

Game629PlaySetSence::Game629PlaySetSence() = default;
Game629PlaySetSence::~Game629PlaySetSence() = default;

bool Game629PlaySetSence::init() {
    if (!initScene())
        return false;
    Sounds::stopSceneMusic();
    const float sx = m_w / wick::kDesignWidth, sy = m_h / wick::kDesignHeight;

    addGridSprite("game629_playset_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addGridSprite("game629_playset_title.png", 0.5f, 0.70f, 0.5f, 0.5f);

    auto addButton = [&](const char* image, float x, int tag) {
        auto button = wick::Button::create(nodeContext(), image);
        button->setPosition(x * m_w, 0.10f * m_h);
        button->setScale(0.75f * sx, 0.75f * sy);
        button->setTag(tag);
        button->addTouchEventListener(
            [this](wick::Widget* w, wick::Widget::TouchEventType t) { onButtonClicked(w, t); });
        // Taken before the move, which leaves `button` empty. The node tree owns the button; m_ok
        // and m_cancel only point at it.
        wick::Button* raw = button.get();
        addChild(std::move(button), 0);
        return raw;
    };
    m_cancel = addButton("game629_playset_btn_cancel.png", 0.27f, kCancelTag);
    m_ok = addButton("game629_playset_btn_ok.png", 0.73f, kOkTag);

    auto group = wick::RadioButtonGroup::create();
    m_group = group.get();
    addChild(group, 0);
    for (int mode = 0; mode < 3; ++mode) {
        auto radio =
            wick::RadioButton::create(nodeContext(), "game629_playset_radio_off.png", "game629_playset_radio_on.png");
        radio->setAnchorPoint({1.f, 0.5f});
        // Anchored at its right edge, the radio ends at 0.28 of the width, and its left-anchored
        // label starts at 0.31 on the same height, so the gap stays 0.03 whatever the text length.
        radio->setPosition(0.28f * m_w, kModes[mode].y * m_h);
        radio->setScale(sx * m_radioScale);
        radio->setTag(mode);
        m_radios[mode] = radio.get();
        addChild(radio, 0);

        m_labels[mode] = addGridLabel(Texts::text(kModes[mode].textKey), 60, 0.31f, kModes[mode].y,
                                      {.anchor = {0.f, 0.5f}, .color = kBlackText});
    }

    m_playMode = wick::Engine::current().userDefault().getIntegerForKey(keys::kPlayType, keys::kPlayTypeDefault);
    // Added in array order, so the group's index equals the mode: a stored 2 selects m_radios[2],
    // the row at 0.34, and OK stores that index.
    for (wick::RadioButton* radio : m_radios)
        m_group->addRadioButton(radio);
    m_group->setSelectedButton(m_playMode); // from code: no event; a mode out of range keeps the first

    registerInput();
    return true;
}

void Game629PlaySetSence::onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type) {
    if (type != wick::Widget::TouchEventType::Ended || !sender)
        return;
    const int tag = sender->getTag();
    if (tag != kOkTag && tag != kCancelTag)
        return;
    if (tag == kOkTag)
        wick::Engine::current().userDefault().setIntegerForKey(keys::kPlayType, m_group->getSelectedButtonIndex());
    returnToStory();
}

void Game629PlaySetSence::keyback() { returnToStory(); }

void Game629PlaySetSence::returnToStory() {
    Sounds::playClick();
    Router::show(Game629DetailSence::createScene(id));
}
