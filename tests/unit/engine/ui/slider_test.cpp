/*
 * Feeds touches and setPercent calls to a Slider on a test layer and checks the events it raises
 * and the value it ends with. SetUp builds the slider and registers a listener that appends to
 * log, while at() turns a percentage into a touch point, so the tests can speak in percent. A
 * gesture goes down, then move, then up or cancel, and log shows which of these steps raised an
 * event.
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
        s->loadBarTexture(ui.texture(260, 14));
        s->loadProgressBarTexture(ui.texture(260, 14));
        s->loadSlidBallTextures(ui.texture(28, 28), ui.texture(28, 28));
        s->setPosition(240.f, 112.f);
        // The percent is read while the event is being raised, so an entry such as
        // {OnSlideBallDown, 20} also proves that the value was set before the listener ran.
        s->addEventListener([this](Slider* sender, SE e) { log.push_back({e, sender->getPercent()}); });
        // The tests use this raw pointer after s has gone out of scope, so the slider lives on
        // only through the layer it is added to.
        slider = s.get();
        ui.layer().addChild(s);
    }
    // The point at `percent` along the bar.
    Vec2 at(float percent, float dy = 0.f) const { return {110.f + 2.6f * percent, 112.f + dy}; }

    EngineFixture ui;
    Slider* slider = nullptr;
    std::vector<std::pair<SE, int>> log;
};

TEST_F(SliderTest, PressDragReleaseRaiseTheirEventsInOrder) {
    ui.down(at(20));
    ui.move(at(20, 1.f)); // same value: no change event
    ui.move(at(35));
    ui.move(at(50, 60.f)); // far off the thin bar, the finger still drives the thumb
    ui.move(at(130));      // past the end: the value stops at the maximum
    ui.up(at(130, 60.f));
    EXPECT_EQ(log, (std::vector<std::pair<SE, int>>{{SE::OnSlideBallDown, 20},
                                                    {SE::OnPercentageChanged, 35},
                                                    {SE::OnPercentageChanged, 50},
                                                    {SE::OnPercentageChanged, 100},
                                                    {SE::OnSlideBallUp, 100}}));
}

TEST_F(SliderTest, APressOnTheBarTakesTheNearestPercent) {
    const struct {
        float pressedAt;
        int percent;
    } cases[] = {{40.4f, 40}, {40.6f, 41}, {0.4f, 0}, {99.6f, 100}};
    // One slider serves all four presses, so each starts from the value the one before it left: 0,
    // 40, 41, then 0.
    for (const auto& c : cases) {
        log.clear();
        ui.down(at(c.pressedAt));
        ui.up(at(c.pressedAt));
        EXPECT_EQ(slider->getPercent(), c.percent) << "pressed at " << c.pressedAt << " %";
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), std::make_pair(SE::OnSlideBallDown, c.percent));
    }
}

TEST_F(SliderTest, CancelKeepsTheValueAndCodeIsSilent) {
    ui.down(at(10));
    ui.move(at(40));
    ui.cancel(at(40));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), std::make_pair(SE::OnSlideBallCancel, 40));
    EXPECT_EQ(slider->getPercent(), 40);

    log.clear();
    // Every set value differs from the current one, going from 40 to 45, 0, 100 and 99, so a
    // setter that raised change events would show up in log.
    const struct { int set, got; } cases[] = {{45, 45}, {-20, 0}, {170, 100}, {99, 99}};
    for (const auto& c : cases) {
        slider->setPercent(c.set);
        EXPECT_EQ(slider->getPercent(), c.got);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(SliderTest, TouchesOffTheSliderOrOnADisabledOneAreIgnored) {
    ui.tap({240.f, 400.f});
    slider->setEnabled(false);
    ui.down(at(60));
    ui.move(at(70));
    ui.up(at(70));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(slider->getPercent(), 0);
}

} // namespace
} // namespace wick
