/*
 * Drives buttons with simulated touches and checks which events reach the listener, which image is
 * shown and whether a touch gets through to what lies behind. The fixture's addButton places a
 * button whose listener appends to m_log, and the tests compare that log with the exact expected
 * sequence, clearing it between steps. Touches go in through EngineFixture, so they take the
 * engine's own path to the button instead of calling it directly.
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
    std::shared_ptr<Texture> named(int w, int h, const std::string& file) {
        auto t = m_ui.texture(w, h);
        t->setSourceFile(file);
        return t;
    }
    // The layer shares ownership of the button, which keeps the returned reference valid after the
    // local pointer is gone. A false flag passes a null texture, meaning that there is no image
    // for that state.
    Button& addButton(bool withPressed, bool withDisabled) {
        auto b = Button::createWithTextures(named(100, 50, "normal.png"),
                                            withPressed ? named(100, 50, "pressed.png") : nullptr,
                                            withDisabled ? named(100, 50, "disabled.png") : nullptr);
        b->setPosition(240.f, 400.f);
        b->setTag(7);
        b->addTouchEventListener([this](Widget* sender, TE t) {
            m_log.push_back(t);
            m_lastTag = sender->getTag();
        });
        Button& ref = *b;
        m_ui.layer().addChild(b);
        return ref;
    }
    void listenBehind() { m_ui.countTouchesBehind(m_behind); }

    EngineFixture m_ui;
    std::vector<TE> m_log;
    int m_lastTag = 0;
    int m_behind = 0;
};

TEST_F(ButtonTest, PressFollowsTheFingerAndOnlyAReleaseInsideIsEnded) {
    Button& b = addButton(true, false);
    // The second point is 100 above the button's position, well outside its height of 50.
    const Vec2 in(240.f, 400.f), out(240.f, 500.f);
    m_ui.tap(in);
    EXPECT_EQ(m_log, (std::vector<TE>{TE::Began, TE::Ended}));
    EXPECT_EQ(m_lastTag, 7);

    m_log.clear();
    m_ui.down(in);
    EXPECT_EQ(b.describeImage(), "pressed.png");
    m_ui.move(out);
    EXPECT_FALSE(b.isHighlighted());
    EXPECT_EQ(b.describeImage(), "normal.png");
    m_ui.move(in);
    m_ui.up(in);
    m_ui.down(in);
    m_ui.up(out);
    m_ui.down(in);
    m_ui.cancel(in);
    // The first press leaves, returns and ends inside: Began, Moved, Moved, Ended. The second is
    // released outside and the third is cancelled by the system, so both close with Canceled.
    EXPECT_EQ(m_log, (std::vector<TE>{TE::Began, TE::Moved, TE::Moved, TE::Ended, TE::Began, TE::Canceled, TE::Began,
                                      TE::Canceled}));
}

TEST_F(ButtonTest, DisabledButtonIsSilentAndLetsTouchesThrough) {
    listenBehind();
    Button& plain = addButton(false, false);
    plain.setEnabled(false);
    m_ui.tap({240.f, 400.f});
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_behind, 1);
    // Without a disabled image the normal one is shown dimmed.
    EXPECT_EQ(plain.describeImage(), "normal.png");
    const auto* shown = dynamic_cast<const Sprite*>(plain.getChildren().front().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->getColor(), Color3B::white());

    plain.setEnabled(true);
    m_ui.tap({240.f, 400.f});
    EXPECT_EQ(m_log, (std::vector<TE>{TE::Began, TE::Ended}));
    EXPECT_EQ(m_behind, 1) << "an enabled button swallows its touches";

    // Disabled in the middle of a press: the rest of that touch is silent too.
    m_log.clear();
    m_ui.down({240.f, 400.f});
    plain.setEnabled(false);
    m_ui.up({240.f, 400.f});
    // Not even a Canceled follows, so a listener cannot count on a closing event once the button
    // is disabled during a press.
    EXPECT_EQ(m_log, std::vector<TE>{TE::Began});

    // A button inside a disabled container is disabled too.
    m_log.clear();
    plain.setEnabled(true);
    // The inner button stays enabled itself; only its parent is disabled. It sits 200 below the
    // first button, so the tap cannot hit that one.
    auto panel = Layout::create({480.f, 800.f});
    auto inner = Button::createWithTextures(m_ui.texture(100, 50));
    inner->setPosition(240.f, 200.f);
    inner->addTouchEventListener([this](Widget*, TE t) { m_log.push_back(t); });
    panel->addChild(inner);
    panel->setEnabled(false);
    m_ui.layer().addChild(panel);
    m_ui.tap({240.f, 200.f});
    EXPECT_TRUE(m_log.empty());

    Button& withImage = addButton(false, true);
    withImage.setEnabled(false);
    EXPECT_EQ(withImage.describeImage(), "disabled.png");
}

TEST_F(ButtonTest, NineSliceStretchesTheImagesToTheButtonSize) {
    Button& b = addButton(true, false);
    EXPECT_EQ(b.getContentSize(), Size(100.f, 50.f));
    b.setScale9Enabled(true);
    b.setContentSize({300.f, 80.f});
    for (const auto& child : b.getChildren()) {
        const auto* s = dynamic_cast<const Sprite*>(child.get());
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isScale9Enabled());
        EXPECT_EQ(s->getBoundingBox().size, Size(300.f, 80.f));
    }
    // A tap near the stretched edge hits.
    m_ui.tap({240.f + 140.f, 400.f});
    // The tap is 140 from the centre: inside the stretched half width of 150, but outside the
    // original 50. It therefore fails if hits are still tested against the texture size.
    EXPECT_EQ(m_log, (std::vector<TE>{TE::Began, TE::Ended}));
}

} // namespace
} // namespace wick
