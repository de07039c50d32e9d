/*
 * Checks that a group of radio buttons keeps at most one selected, and that taps raise events
 * while selection from code stays silent. The fixture adds the group and its three buttons to the
 * same layer and registers each button with the group by raw pointer. Button events and group
 * changes go to separate logs, which the tests compare with the selected index.
 */
#include "engine/ui/radio_button.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace wick {
namespace {

using testing_support::EngineFixture;
using RE = RadioButton::EventType;

// Three mode buttons in a row, as the dictionary's search screen has them.
class RadioGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto g = RadioButtonGroup::create();
        group = g.get();
        ui.layer().addChild(g);
        for (int i = 0; i < 3; ++i) {
            auto b = RadioButton::createWithTextures(ui.texture(40, 40), ui.texture(40, 40));
            b->setTag(i + 1);
            b->setPosition(100.f + 120.f * static_cast<float>(i), 600.f);
            // Listening starts before the button joins the group, so an event from the automatic
            // selection of the first button would show up in `log`. Tags run from 1 while group
            // indices run from 0.
            b->addEventListener([this](RadioButton* sender, RE e) { log.push_back({sender->getTag(), e}); });
            buttons[i] = b.get();
            ui.layer().addChild(b);
            group->addRadioButton(b.get());
        }
        group->addEventListener(
            [this](RadioButton*, int index, RadioButtonGroup::EventType) { groupChanges.push_back(index); });
    }
    int selectedCount() const {
        int n = 0;
        for (auto* b : buttons)
            n += b->isSelected();
        return n;
    }

    EngineFixture ui;
    RadioButtonGroup* group = nullptr;
    RadioButton* buttons[3] = {};
    std::vector<std::pair<int, RE>> log;
    std::vector<int> groupChanges;
};

TEST_F(RadioGroupTest, OneSelectedAtATimeAndCodeSelectionIsSilent) {
    EXPECT_EQ(group->getSelectedButtonIndex(), 0) << "the first button added is on";
    group->setSelectedButton(1);
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
    EXPECT_EQ(selectedCount(), 1);
    buttons[2]->setSelected(true);
    EXPECT_EQ(group->getSelectedButtonIndex(), 2);
    EXPECT_EQ(selectedCount(), 1);
    group->setSelectedButton(7); // no such button
    EXPECT_EQ(group->getSelectedButtonIndex(), 2);
    buttons[2]->setSelected(false); // the group keeps one on
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(groupChanges.empty());
}

TEST_F(RadioGroupTest, TapSelectsWithEventsAndTappingTheSelectedOneDoesNothing) {
    group->setSelectedButton(1);
    ui.tap(EngineFixture::centreOf(*buttons[0]));
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
    EXPECT_EQ(selectedCount(), 1);
    // The old button reports before the new one: tag 2 is index 1 going off, tag 1 is index 0
    // coming on.
    EXPECT_EQ(log, (std::vector<std::pair<int, RE>>{{2, RE::Unselected}, {1, RE::Selected}}));
    EXPECT_EQ(groupChanges, std::vector<int>{0});

    log.clear();
    ui.tap(EngineFixture::centreOf(*buttons[0]));
    // Pressed on one button, released outside it: no tap.
    ui.down(EngineFixture::centreOf(*buttons[2]));
    ui.up({10.f, 10.f});
    // A disabled button takes no tap.
    buttons[1]->setEnabled(false);
    ui.tap(EngineFixture::centreOf(*buttons[1]));
    // One check covers all three attempts above, since the log was cleared before them.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
    EXPECT_EQ(groupChanges.size(), 1u);
}

TEST_F(RadioGroupTest, ADestroyedButtonLeavesTheGroup) {
    group->setSelectedButton(2);
    // `buttons[2]` must not be used after this, which also rules out selectedCount(). No other
    // button takes over the selection, so the index is -1 until the next tap.
    buttons[2]->removeFromParent();
    EXPECT_EQ(group->getNumberOfRadioButtons(), 2);
    EXPECT_EQ(group->getSelectedButtonIndex(), -1);
    ui.tap(EngineFixture::centreOf(*buttons[1]));
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
}

} // namespace
} // namespace wick
