/*
 * Drives a slider with simulated touches and checks its value together with the events it raises.
 * Before each test SetUp builds a new slider whose listener logs each event with the percent the
 * slider holds at that moment, so the log shows both the order of the events and the value a
 * listener would read. Touches go through the engine fixture, while setPercent and setEnabled are
 * called on the slider itself.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace wick {
namespace {

using testing_support::EngineFixture;
using SE = Slider::EventType;

// The story player's slider: a 260 x 14 bar with a 28 px thumb, centred at (240, 112).
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = Slider::create();
        s->loadBarTexture(m_ui.texture(260, 14));
        s->loadProgressBarTexture(m_ui.texture(260, 14));
        s->loadSlidBallTextures(m_ui.texture(28, 28), m_ui.texture(28, 28));
        s->setPosition(240.f, 112.f);
        s->addEventListener([this](Slider* sender, SE e) { m_log.push_back({e, sender->getPercent()}); });
        // A plain pointer is enough: s ends with SetUp, and from then on the layer keeps the
        // slider alive.
        m_slider = s.get();
        m_ui.layer().addChild(s);
    }
    // The point at `percent` along the bar.
    [[nodiscard]] Vec2 at(float percent, float dy = 0.f) const { return {110.f + 2.6f * percent, 112.f + dy}; }

    EngineFixture m_ui;
    Slider* m_slider = nullptr;
    std::vector<std::pair<SE, int>> m_log;
};

TEST_F(SliderTest, PressDragReleaseRaiseTheirEventsInOrder) {
    m_ui.down(at(20));
    m_ui.move(at(20, 1.f)); // same value: no change event
    m_ui.move(at(35));
    m_ui.move(at(50, 60.f)); // far off the thin bar, the finger still drives the thumb
    m_ui.move(at(130));      // past the end: the value stops at the maximum
    // Released past the end and 60 px off the bar, the drag still ends as a normal release, not as
    // a cancel.
    m_ui.up(at(130, 60.f));
    EXPECT_EQ(m_log, (std::vector<std::pair<SE, int>>{{SE::OnSlideBallDown, 20},
                                                      {SE::OnPercentageChanged, 35},
                                                      {SE::OnPercentageChanged, 50},
                                                      {SE::OnPercentageChanged, 100},
                                                      {SE::OnSlideBallUp, 100}}));
}

TEST_F(SliderTest, APressOnTheBarTakesTheNearestPercent) {
    // The bar runs from x 110 to 370, 2.6 px per percent: 40.4 % is x 215.04 and rounds down to
    // 40, while 40.6 % rounds up to 41.
    const struct {
        float pressedAt;
        int percent;
    } cases[] = {{40.4f, 40}, {40.6f, 41}, {0.4f, 0}, {99.6f, 100}};
    for (const auto& c : cases) {
        m_log.clear();
        m_ui.down(at(c.pressedAt));
        m_ui.up(at(c.pressedAt));
        EXPECT_EQ(m_slider->getPercent(), c.percent) << "pressed at " << c.pressedAt << " %";
        ASSERT_FALSE(m_log.empty());
        // The value is set before the press event is raised, so the listener already reads the new
        // percent.
        EXPECT_EQ(m_log.front(), std::make_pair(SE::OnSlideBallDown, c.percent));
    }
}

TEST_F(SliderTest, CancelKeepsTheValueAndCodeIsSilent) {
    m_ui.down(at(10));
    m_ui.move(at(40));
    m_ui.cancel(at(40));
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_EQ(m_log.back(), std::make_pair(SE::OnSlideBallCancel, 40));
    EXPECT_EQ(m_slider->getPercent(), 40);

    m_log.clear();
    // setPercent limits its argument to 0 to 100, so -20 gives 0 and 170 gives 100.
    const struct { int set, got; } cases[] = {{45, 45}, {-20, 0}, {170, 100}, {99, 99}};
    for (const auto& c : cases) {
        m_slider->setPercent(c.set);
        EXPECT_EQ(m_slider->getPercent(), c.got);
    }
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SliderTest, TouchesOffTheSliderOrOnADisabledOneAreIgnored) {
    // This point is 288 px from the bar's centre line, far outside the thumb too.
    m_ui.tap({240.f, 400.f});
    m_slider->setEnabled(false);
    m_ui.down(at(60));
    m_ui.move(at(70));
    m_ui.up(at(70));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_slider->getPercent(), 0);
}

} // namespace
} // namespace wick
