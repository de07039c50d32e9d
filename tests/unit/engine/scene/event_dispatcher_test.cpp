#include <gtest/gtest.h>

#include <string>

#include "engine/input/event_listener.h"
#include "engine/scene/event_dispatcher.h"
#include "support/engine_fixture.h"

using namespace wick;
using testing_support::EngineFixture;

namespace {
struct Log {
    std::string events;
};

// Each call appends the name, one letter for the phase (b, m, e or c) and a space, so "Fb Bb "
// means F heard the start before B did. The log is held by reference and must outlive the touches;
// the name is copied because the listener outlives this call.
std::shared_ptr<EventListenerTouchOneByOne> listener(Log& log, const std::string& name, bool claim, bool swallow) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, name, claim](Touch*) {
        log.events += name + "b ";
        return claim;
    };
    l->onTouchMoved = [&log, name](Touch*) { log.events += name + "m "; };
    l->onTouchEnded = [&log, name](Touch*) { log.events += name + "e "; };
    l->onTouchCancelled = [&log, name](Touch*) { log.events += name + "c "; };
    return l;
}
} // namespace

// Front to back: the node drawn last hears first; only claimants hear the rest of the touch; a
// swallowing claimant hides the touch from the nodes behind it; hidden nodes hear nothing.
TEST(EventDispatcher, FrontToBackClaimAndSwallow) {
    struct Case {
        bool frontClaims, frontSwallows;
        bool backHidden;
        std::string expected;
    };
    // In the third row the front node is set to swallow but does not claim, so the touch still
    // reaches the back node and the front one hears no end. In the fourth the front node claims
    // without swallowing, and the back one is silent only because it is hidden.
    const Case cases[] = {
        {true, false, false, "Fb Bb Fe Be "},
        {true, true, false, "Fb Fe "},
        {false, true, false, "Fb Bb Be "},
        {true, false, true, "Fb Fe "},
    };
    for (const auto& c : cases) {
        EngineFixture f;
        Log log;
        auto back = Node::create();
        auto front = Node::create();
        f.scene()->addChild(back, 0);
        f.scene()->addChild(front, 1);
        back->setVisible(!c.backHidden);
        auto& d = f.engine().eventDispatcher();
        d.addListenerWithSceneGraphPriority(listener(log, "B", true, false), back.get());
        d.addListenerWithSceneGraphPriority(listener(log, "F", c.frontClaims, c.frontSwallows), front.get());
        f.touch(TouchInput::Phase::Began, 5, 5);
        f.touch(TouchInput::Phase::Ended, 5, 5);
        EXPECT_EQ(log.events, c.expected);
    }
}

TEST(EventDispatcher, EqualZOrderKeepsAdditionOrderAndRemovedNodesGoQuiet) {
    EngineFixture f;
    Log log;
    auto first = Node::create();
    auto second = Node::create();
    f.scene()->addChild(first);
    f.scene()->addChild(second);
    auto& d = f.engine().eventDispatcher();
    d.addListenerWithSceneGraphPriority(listener(log, "1", true, false), first.get());
    d.addListenerWithSceneGraphPriority(listener(log, "2", true, false), second.get());
    f.touch(TouchInput::Phase::Began, 0, 0);
    f.scene()->removeChild(second.get());
    f.touch(TouchInput::Phase::Moved, 1, 1);
    f.touch(TouchInput::Phase::Ended, 1, 1);
    EXPECT_EQ(log.events, "2b 1b 1m 1e ");
}

TEST(EventDispatcher, BackspaceEditsTextAndIsNeverTheBackKey) {
    EngineFixture f;
    std::vector<int> codes;
    auto kb = EventListenerKeyboard::create();
    kb->onKeyReleased = [&](KeyCode c) { codes.push_back(static_cast<int>(c)); };
    f.engine().eventDispatcher().addListenerWithSceneGraphPriority(kb, f.scene());
    struct Field : TextInputTarget {
        std::string text;
        int deletes = 0;
        void insertText(const std::string& t) override { text += t; }
        void setCompositionText(const std::string&) override {}
        void deleteBackward() override { ++deletes; }
        void onReturnKey() override {}
        void detachFromInput() override {}
    } field;
    auto& d = f.engine().director();
    auto& dispatcher = f.engine().eventDispatcher();
    d.handleKeyReleased(KeyCode::Backspace);
    dispatcher.dispatchKeyRepeated(KeyCode::Backspace); // held without a field: nothing
    dispatcher.setTextInputFocus(&field, Rect());
    d.handleKeyReleased(KeyCode::Backspace);
    dispatcher.dispatchKeyRepeated(KeyCode::Backspace); // held in the field: one more each
    dispatcher.dispatchKeyRepeated(KeyCode::Backspace);
    dispatcher.dispatchKeyRepeated(KeyCode::Back);
    dispatcher.dispatchText("成语");
    d.handleKeyReleased(KeyCode::Back);
    dispatcher.clearTextInputFocus(&field);
    EXPECT_EQ(codes, (std::vector<int>{7, 6})) << "Backspace without a field reaches the scene as itself, not as Back";
    EXPECT_EQ(field.deletes, 3);
    EXPECT_EQ(field.text, "成语");
}
