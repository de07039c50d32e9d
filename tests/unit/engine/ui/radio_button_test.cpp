/*
 * Checks that a group of three radio buttons keeps a single selection, and which listeners hear
 * about a change. The fixture logs button events by tag and group changes by index, so a test can
 * tell silent selection from code apart from a tap. The layer holds the widgets, while the fixture
 * and the group work with raw pointers.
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
        m_group = g.get();
        m_ui.layer().addChild(g);
        for (int i = 0; i < 3; ++i) {
            auto b = RadioButton::createWithTextures(m_ui.texture(40, 40), m_ui.texture(40, 40));
            // Tags run from 1 and group indices from 0, so the button at index 0 logs as tag 1.
            b->setTag(i + 1);
            b->setPosition(100.f + 120.f * static_cast<float>(i), 600.f);
            b->addEventListener([this](RadioButton* sender, RE e) { m_log.push_back({sender->getTag(), e}); });
            m_buttons[i] = b.get();
            m_ui.layer().addChild(b);
            m_group->addRadioButton(b.get());
        }
        // Attached after the buttons are added, so m_groupChanges cannot show the first button's
        // automatic selection; m_log could, as its listeners are already in place.
        m_group->addEventListener(
            [this](RadioButton*, int index, RadioButtonGroup::EventType) { m_groupChanges.push_back(index); });
    }
    // Counts the buttons' own flags, independently of the group's index. It reads all three
    // pointers, so don't call it once a button has been removed.
    [[nodiscard]] int selectedCount() const {
        int n = 0;
        for (auto* b : m_buttons)
            n += b->isSelected();
        return n;
    }

    EngineFixture m_ui;
    RadioButtonGroup* m_group = nullptr;
    RadioButton* m_buttons[3] = {};
    std::vector<std::pair<int, RE>> m_log;
    std::vector<int> m_groupChanges;
};

TEST_F(RadioGroupTest, OneSelectedAtATimeAndCodeSelectionIsSilent) {
    EXPECT_EQ(m_group->getSelectedButtonIndex(), 0) << "the first button added is on";
    m_group->setSelectedButton(1);
    EXPECT_EQ(m_group->getSelectedButtonIndex(), 1);
    EXPECT_EQ(selectedCount(), 1);
    m_buttons[2]->setSelected(true);
    EXPECT_EQ(m_group->getSelectedButtonIndex(), 2);
    EXPECT_EQ(selectedCount(), 1);
    m_group->setSelectedButton(7); // no such button
    EXPECT_EQ(m_group->getSelectedButtonIndex(), 2);
    m_buttons[2]->setSelected(false); // the group keeps one on
    EXPECT_TRUE(m_buttons[2]->isSelected());
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_groupChanges.empty());
}

TEST_F(RadioGroupTest, TapSelectsWithEventsAndTappingTheSelectedOneDoesNothing) {
    m_group->setSelectedButton(1);
    m_ui.tap(EngineFixture::centreOf(*m_buttons[0]));
    EXPECT_EQ(m_group->getSelectedButtonIndex(), 0);
    EXPECT_EQ(selectedCount(), 1);
    // The old button (index 1, tag 2) reports before the new one (index 0, tag 1).
    EXPECT_EQ(m_log, (std::vector<std::pair<int, RE>>{{2, RE::Unselected}, {1, RE::Selected}}));
    EXPECT_EQ(m_groupChanges, std::vector<int>{0});

    m_log.clear();
    m_ui.tap(EngineFixture::centreOf(*m_buttons[0]));
    // Pressed on one button, released outside it: no tap.
    m_ui.down(EngineFixture::centreOf(*m_buttons[2]));
    m_ui.up({10.f, 10.f});
    // A disabled button takes no tap.
    m_buttons[1]->setEnabled(false);
    m_ui.tap(EngineFixture::centreOf(*m_buttons[1]));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_group->getSelectedButtonIndex(), 0);
    // The one entry is from the first tap, as only m_log was cleared.
    EXPECT_EQ(m_groupChanges.size(), 1u);
}

TEST_F(RadioGroupTest, ADestroyedButtonLeavesTheGroup) {
    m_group->setSelectedButton(2);
    // This destroys the button, so m_buttons[2] must not be used afterwards.
    m_buttons[2]->removeFromParent();
    EXPECT_EQ(m_group->getNumberOfRadioButtons(), 2);
    // No neighbour takes over the selection; it stays empty until the next tap.
    EXPECT_EQ(m_group->getSelectedButtonIndex(), -1);
    m_ui.tap(EngineFixture::centreOf(*m_buttons[1]));
    EXPECT_EQ(m_group->getSelectedButtonIndex(), 1);
}

} // namespace
} // namespace wick
