/*
 * Drives buttons with simulated touches through an engine fixture and checks the events their
 * listeners receive, the image shown and whether touches reach what lies behind. Listeners append
 * to one shared log, so a test clears it between steps and compares whole sequences, which also
 * catches extra events.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/input/event_listener.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/layout.h"
#include "support/engine_fixture.h"

namespace wick {
namespace {

using testing_support::EngineFixture;
using TE = Widget::TouchEventType;

class ButtonTest : public ::testing::Test {
protected:
    // The images share one size, so the file name is what lets describeImage tell them apart.
    std::shared_ptr<Texture> named(int w, int h, const std::string& file) {
        auto t = ui.texture(w, h);
        t->setSourceFile(file);
        return t;
    }
    // A null texture means the button has no image for that state. The returned reference stays
    // valid because the layer holds the button after the local pointer is gone.
    Button& addButton(bool withPressed, bool withDisabled) {
        auto b = Button::createWithTextures(named(100, 50, "normal.png"),
                                            withPressed ? named(100, 50, "pressed.png") : nullptr,
                                            withDisabled ? named(100, 50, "disabled.png") : nullptr);
        b->setPosition(240.f, 400.f);
        b->setTag(7);
        b->addTouchEventListener([this](Widget* sender, TE t) {
            log.push_back(t);
            lastTag = sender->getTag();
        });
        Button& ref = *b;
        ui.layer().addChild(b);
        return ref;
    }
    void listenBehind() { ui.countTouchesBehind(behind); }

    EngineFixture ui;
    std::vector<TE> log;
    int lastTag = 0;
    int behind = 0;
};

TEST_F(ButtonTest, PressFollowsTheFingerAndOnlyAReleaseInsideIsEnded) {
    Button& b = addButton(true, false);
    // The button is 50 high and centred on y = 400, so it ends at 425 and a finger at 500 is well
    // outside.
    const Vec2 in(240.f, 400.f), out(240.f, 500.f);
    ui.tap(in);
    EXPECT_EQ(log, (std::vector<TE>{TE::Began, TE::Ended}));
    EXPECT_EQ(lastTag, 7);

    log.clear();
    ui.down(in);
    EXPECT_EQ(b.describeImage(), "pressed.png");
    ui.move(out);
    EXPECT_FALSE(b.isHighlighted());
    EXPECT_EQ(b.describeImage(), "normal.png");
    ui.move(in);
    ui.up(in);
    ui.down(in);
    ui.up(out);
    ui.down(in);
    ui.cancel(in);
    // Leaving and returning gives two Moved events and still Ended. A release outside and a touch
    // cancelled by the system both give Canceled.
    EXPECT_EQ(log, (std::vector<TE>{TE::Began, TE::Moved, TE::Moved, TE::Ended, TE::Began, TE::Canceled, TE::Began,
                                    TE::Canceled}));
}

TEST_F(ButtonTest, DisabledButtonIsSilentAndLetsTouchesThrough) {
    listenBehind();
    Button& plain = addButton(false, false);
    plain.setEnabled(false);
    ui.tap({240.f, 400.f});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(behind, 1);
    // Without a disabled image the normal one is shown dimmed.
    EXPECT_EQ(plain.describeImage(), "normal.png");
    const auto* shown = dynamic_cast<const Sprite*>(plain.getChildren().front().get());
    ASSERT_NE(shown, nullptr);
    // The image name is unchanged, so the dimming shows only in the sprite's colour.
    EXPECT_NE(shown->getColor(), Color3B::white());

    plain.setEnabled(true);
    ui.tap({240.f, 400.f});
    EXPECT_EQ(log, (std::vector<TE>{TE::Began, TE::Ended}));
    EXPECT_EQ(behind, 1) << "an enabled button swallows its touches";

    // Disabled in the middle of a press: the rest of that touch is silent too.
    log.clear();
    ui.down({240.f, 400.f});
    plain.setEnabled(false);
    ui.up({240.f, 400.f});
    EXPECT_EQ(log, std::vector<TE>{TE::Began});

    // A button inside a disabled container is disabled too.
    log.clear();
    plain.setEnabled(true);
    auto panel = Layout::create({480.f, 800.f});
    auto inner = Button::createWithTextures(ui.texture(100, 50));
    inner->setPosition(240.f, 200.f);
    inner->addTouchEventListener([this](Widget*, TE t) { log.push_back(t); });
    panel->addChild(inner);
    // The inner button is never disabled itself; its silence has to come from the panel above it.
    panel->setEnabled(false);
    ui.layer().addChild(panel);
    ui.tap({240.f, 200.f});
    EXPECT_TRUE(log.empty());

    Button& withImage = addButton(false, true);
    withImage.setEnabled(false);
    EXPECT_EQ(withImage.describeImage(), "disabled.png");
}

TEST_F(ButtonTest, NineSliceStretchesTheImagesToTheButtonSize) {
    Button& b = addButton(true, false);
    EXPECT_EQ(b.getContentSize(), Size(100.f, 50.f));
    b.setScale9Enabled(true);
    b.setContentSize({300.f, 80.f});
    // Covers the pressed image as well as the normal one, so the size does not jump when a press
    // swaps them.
    for (const auto& child : b.getChildren()) {
        const auto* s = dynamic_cast<const Sprite*>(child.get());
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isScale9Enabled());
        EXPECT_EQ(s->getBoundingBox().size, Size(300.f, 80.f));
    }
    // A tap near the stretched edge hits.
    ui.tap({240.f + 140.f, 400.f});
    // The tap is at x = 380. At width 300 the button reaches 390, but at its original 100 it would
    // end at 290 and miss.
    EXPECT_EQ(log, (std::vector<TE>{TE::Began, TE::Ended}));
}

} // namespace
} // namespace wick
