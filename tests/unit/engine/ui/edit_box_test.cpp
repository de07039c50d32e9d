/*
 * Tests text entry from the director down to the edit box: a tap gives a box the focus, text and
 * keys then go to the focused box, and its delegate hears of the changes. Recorder turns the
 * delegate calls into strings, so tests can compare the exact order of events. One recorder serves
 * all boxes of a test, which is why its log is cleared between steps. The last two tests build
 * their own setup, one for a clipboard and one for line scrolling.
 */
#include "engine/backends/null/null_platform.h"
#include "engine/ui/edit_box.h"

#include <gtest/gtest.h>

#include "engine/base/utf8.h"
#include "engine/nodes/label.h"
#include "engine/ui/layout.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace wick {
namespace {

using testing_support::EngineFixture;

struct Recorder : EditBoxDelegate {
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

class EditBoxTest : public ::testing::Test {
protected:
    // The scale of 0.7 makes each tap pass through a transformed box, 245 x 42 on screen. The
    // layer keeps the box alive, so the returned reference is valid until the box is removed from
    // it.
    EditBox& addBox(int maxChars, EditBox::InputMode mode, Vec2 at = {200.f, 550.f}) {
        auto b = EditBox::createWithTexture({350.f, 60.f}, m_ui.texture(350, 60));
        b->setPosition(at);
        b->setScale(0.7f);
        b->setMaxLength(maxChars);
        b->setInputMode(mode);
        b->setDelegate(&m_rec);
        EditBox& ref = *b;
        m_ui.layer().addChild(b);
        return ref;
    }
    // These helpers name no box: the director passes the input to whichever one has the focus, or
    // to none.
    void type(const std::string& s) { m_ui.engine().director().handleText(s); }
    void backspace() { m_ui.engine().director().handleKeyReleased(KeyCode::Backspace); }
    void enter() { m_ui.engine().director().handleKeyReleased(KeyCode::Enter); }

    EngineFixture m_ui;
    Recorder m_rec;
};

TEST_F(EditBoxTest, TapFocusesAndTypedTextArrives) {
    EditBox& box = addBox(10, EditBox::InputMode::SingleLine);
    type("ignored"); // nothing has focus yet
    EXPECT_EQ(box.getText(), "");
    m_ui.tap(EngineFixture::centreOf(box));
    ASSERT_TRUE(box.isEditing());
    EXPECT_EQ(m_ui.engine().eventDispatcher().textInputFocus(), &box);
    type("成语");
    EXPECT_EQ(box.getText(), "成语");
    EXPECT_EQ(box.describeText(), "成语");
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"began", "changed:成语"}));
}

// The host hands every input kind to the director's one door, in the order it arrived.
TEST_F(EditBoxTest, EveryInputKindReachesTheFieldThroughTheDirector) {
    EditBox& box = addBox(10, EditBox::InputMode::SingleLine);
    auto& d = m_ui.engine().director();
    using K = PlatformEvent::Kind;
    // Leaves the fields that a kind does not use at their defaults.
    auto event = [](K kind, std::string text = {}, KeyCode key = KeyCode::None) {
        PlatformEvent e;
        e.kind = kind;
        e.text = std::move(text);
        e.key = key;
        return e;
    };
    for (auto phase : {TouchInput::Phase::Began, TouchInput::Phase::Ended}) {
        PlatformEvent touch = event(K::Touch);
        touch.touch = {phase, EngineFixture::centreOf(box)};
        d.handleInput(touch);
    }
    ASSERT_TRUE(box.isEditing());
    d.handleInput(event(K::Text, "守株待兔"));
    // Composed text is not part of the field's text yet, so getText stays as it was.
    d.handleInput(event(K::Composition, "dai"));
    EXPECT_EQ(box.getText(), "守株待兔");
    // The empty composition ends composing. Without it the Backspace events below would belong to
    // the input method and delete nothing.
    d.handleInput(event(K::Composition, ""));
    d.handleInput(event(K::KeyRepeated, {}, KeyCode::Backspace));
    d.handleInput(event(K::KeyReleased, {}, KeyCode::Backspace));
    // The repeat and the release each delete one character, so two of the four are gone.
    EXPECT_EQ(box.getText(), "守株");
    d.handleInput(event(K::Paste)); // the fixture's text service has no clipboard
    d.handleInput(event(K::KeyReleased, {}, KeyCode::Enter));
    EXPECT_FALSE(box.isEditing());
    EXPECT_EQ(m_rec.log.back(), "return");
}

// The limit counts code points: three-byte ideographs, four-byte emoji and ASCII alike, and a cut
// never splits a character.
TEST_F(EditBoxTest, MaxLengthCountsCharactersNotBytes) {
    const struct {
        int max;
        std::vector<std::string> typed;
        std::string expected;
        size_t changes;
    } cases[] = {
        {10, {"一二三四五六七八九十"}, "一二三四五六七八九十", 1},
        {10, {"一二三四五六七八九十多"}, "一二三四五六七八九十", 1},
        {10, {"abcdefgh", "成语故事"}, "abcdefgh成语", 2},
        {3, {"😀😃", "😄😁"}, "😀😃😄", 2},
        {3, {"abc", "d", "成"}, "abc", 1}, // full: further input is refused without an event
        {4,
         {"a\xff", "b"},
         "a\xEF\xBF\xBD"
         "b",
         2},                                                    // a malformed byte is kept as U+FFFD
        {0, {std::string(600, 'x')}, std::string(600, 'x'), 1}, // no limit
    };
    // In the third case eight letters leave room for two of the four ideographs, and in the fourth
    // two emoji leave room for one more.
    for (const auto& c : cases) {
        EditBox& box = addBox(c.max, EditBox::InputMode::Any);
        m_rec.log.clear();
        m_ui.tap(EngineFixture::centreOf(box));
        for (const auto& t : c.typed)
            type(t);
        EXPECT_EQ(box.getText(), c.expected) << "max " << c.max;
        // The extra 1 is the "began" entry from the tap. For "abc", "d", "成" with a limit of 3
        // that makes two entries, as the refused inputs add none.
        EXPECT_EQ(m_rec.log.size(), 1 + c.changes) << "max " << c.max;
        EXPECT_LE(utf8::length(box.getText()), c.max > 0 ? static_cast<size_t>(c.max) : SIZE_MAX);
        // The boxes share one position, so a box left behind would compete with the next one for
        // the tap.
        box.removeFromParent();
    }
}

TEST_F(EditBoxTest, BackspaceDeletesOneWholeCharacter) {
    EditBox& box = addBox(10, EditBox::InputMode::SingleLine);
    m_ui.tap(EngineFixture::centreOf(box));
    // One, three and four bytes in UTF-8: deleting by bytes would leave broken text after the
    // first Backspace.
    type("a成😀");
    m_rec.log.clear();
    backspace();
    EXPECT_EQ(box.getText(), "a成");
    backspace();
    backspace();
    EXPECT_EQ(box.getText(), "");
    backspace(); // nothing left: no event, and not the back key either
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"changed:a成", "changed:a", "changed:"}));
}

// Text from code (a stored word may be anything) meets the rules typing meets, silently.
TEST_F(EditBoxTest, TextFromCodeFollowsTheRulesOfTypingAndRaisesNoEvent) {
    // Overlong text is cut, each malformed byte becomes one U+FFFD, and line breaks and control
    // characters are dropped in a single-line box. A limit of 0 means no limit here too.
    const struct {
        int max;
        std::string set;
        std::string expected;
    } cases[] = {
        {3, "一二三四五", "一二三"},
        {10, std::string(350000, 'x'), std::string(10, 'x')},
        {10, "a\xff\xfe", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {10, "守\r\n株\x01", "守株"},
        {0, "一二三四五", "一二三四五"},
    };
    for (const auto& c : cases) {
        EditBox& box = addBox(c.max, EditBox::InputMode::SingleLine);
        m_rec.log.clear();
        box.setText(c.set);
        EXPECT_EQ(box.getText(), c.expected) << "max " << c.max;
        EXPECT_TRUE(m_rec.log.empty());
        box.removeFromParent();
    }
    EditBox& box = addBox(3, EditBox::InputMode::SingleLine);
    box.setText("一二三四五");
    m_ui.tap(EngineFixture::centreOf(box));
    // The box holds "一二三" at its limit of 3; deleting the last character makes room for exactly
    // one.
    backspace();
    type("六");
    EXPECT_EQ(box.getText(), "一二六") << "a box set full takes the next character after one is deleted";
}

TEST_F(EditBoxTest, SingleLineDropsLineBreaksAndReturnEndsEditing) {
    EditBox& single = addBox(20, EditBox::InputMode::SingleLine);
    m_ui.tap(EngineFixture::centreOf(single));
    type("ab\r\ncd\n");
    EXPECT_EQ(single.getText(), "abcd");
    enter();
    EXPECT_FALSE(single.isEditing());
    EXPECT_EQ(m_ui.engine().eventDispatcher().textInputFocus(), nullptr);
    EXPECT_EQ(m_rec.log.back(), "return");
    // Return has cleared the focus, so this text reaches no box.
    type("x");
    EXPECT_EQ(single.getText(), "abcd");

    m_rec.log.clear();
    // Placed away from the first box so that the tap hits this one. The pair \r\n counts as one
    // line break, so "ab\nc" is four characters and Enter adds the fifth, just within the limit.
    EditBox& multi = addBox(5, EditBox::InputMode::Any, {200.f, 300.f});
    m_ui.tap(EngineFixture::centreOf(multi));
    type("ab\r\nc");
    enter();
    EXPECT_EQ(multi.getText(), "ab\nc\n");
    EXPECT_TRUE(multi.isEditing());
    EXPECT_EQ(m_rec.log, (std::vector<std::string>{"began", "changed:ab\nc", "changed:ab\nc\n"}));
}

TEST_F(EditBoxTest, CompositionIsShownButNotCountedUntilCommitted) {
    EditBox& box = addBox(3, EditBox::InputMode::SingleLine);
    m_ui.tap(EngineFixture::centreOf(box));
    type("一");
    m_rec.log.clear();
    // Seven letters exceed the limit of 3, yet they are shown in full because the limit applies to
    // committed text.
    m_ui.engine().eventDispatcher().dispatchComposition("chengyu");
    EXPECT_EQ(box.getCompositionText(), "chengyu");
    EXPECT_EQ(box.getText(), "一");
    EXPECT_TRUE(m_rec.log.empty());
    // Backspace and Return belong to the IME while it composes.
    backspace();
    enter();
    EXPECT_TRUE(box.isEditing());
    // Committing clears the composition. One character is already there, so two of the four fit,
    // and they arrive as a single change event.
    type("成语故事");
    EXPECT_EQ(box.getCompositionText(), "");
    EXPECT_EQ(box.getText(), "一成语");
    EXPECT_EQ(m_rec.log, std::vector<std::string>{"changed:一成语"});
    m_ui.render(); // draws text, caret and underline without trouble
}

TEST_F(EditBoxTest, FocusMovesBetweenBoxesAndDisabledBoxesRefuseIt) {
    EditBox& first = addBox(10, EditBox::InputMode::SingleLine, {200.f, 600.f});
    EditBox& second = addBox(10, EditBox::InputMode::SingleLine, {200.f, 300.f});
    m_ui.tap(EngineFixture::centreOf(first));
    m_ui.tap(EngineFixture::centreOf(second));
    EXPECT_FALSE(first.isEditing());
    EXPECT_TRUE(second.isEditing());
    type("b");
    EXPECT_EQ(first.getText(), "");
    EXPECT_EQ(second.getText(), "b");

    // Disabling gives the focus back at once, without waiting for another tap.
    second.setEnabled(false);
    EXPECT_FALSE(second.isEditing());
    EXPECT_EQ(m_ui.engine().eventDispatcher().textInputFocus(), nullptr);
    m_rec.log.clear();
    m_ui.tap(EngineFixture::centreOf(second));
    type("c");
    EXPECT_EQ(second.getText(), "b");
    EXPECT_TRUE(m_rec.log.empty());

    // A focused box that leaves the scene gives the focus back, so typing reaches nothing freed.
    m_ui.tap(EngineFixture::centreOf(first));
    // The layer may hold the last reference to the box, so `first` must not be used after this
    // line.
    first.removeFromParent();
    EXPECT_EQ(m_ui.engine().eventDispatcher().textInputFocus(), nullptr);
    type("d");
}

struct FakeClipboard final : TextInputService {
    void startTextInput(const Rect&) override { ++starts; }
    void stopTextInput() override {}
    [[nodiscard]] bool hasClipboardText() const override { return true; }
    // Four characters with a line break inside, so one paste tests both the single-line rule and
    // the length limit.
    [[nodiscard]] std::string clipboardText() const override { return "画蛇\n添足"; }
    int starts = 0;
};

TEST(EditBoxPaste, PastesTheClipboardAsTypedText) {
    // The fixture's null text service has no clipboard; this engine gets one.
    const wick::test::TempFolder folder("ui-paste");
    {
        // The inner block destroys the engine before the temporary folder that its file paths
        // point into.
        Engine::Platform p;
        p.files = std::make_unique<FileUtils>(std::vector<std::string>{folder.path()}, folder.file("w/"));
        auto clipboard = std::make_unique<FakeClipboard>();
        // Taken before ownership moves to the platform. The pointer is good for as long as the
        // engine lives, which covers its use below.
        FakeClipboard* service = clipboard.get();
        p.textInput = std::move(clipboard);
        // Called after the clipboard is set, so that the null services fill the gaps and leave the
        // fake in place.
        wick::fillNullServices(p, {480.f, 800.f});
        Engine engine(std::move(p), {480.f, 800.f}, RunMode::Headless);
        auto scene = Scene::create();
        auto box = EditBox::create(engine.nodeContext(), {200.f, 40.f}, "");
        box->setPosition(240.f, 400.f);
        box->setMaxLength(3);
        box->setInputMode(EditBox::InputMode::SingleLine);
        scene->addChild(box);
        engine.director().runWithScene(scene);
        box->paste(); // not editing: nothing
        EXPECT_EQ(box->getText(), "");
        engine.director().handleTouch({TouchInput::Phase::Began, {240.f, 400.f}});
        engine.director().handleTouch({TouchInput::Phase::Ended, {240.f, 400.f}});
        EXPECT_EQ(service->starts, 1) << "focus starts text input";
        box->paste();
        // The line break is dropped before the limit of 3 is applied; had it been counted, only
        // "画蛇" would remain.
        EXPECT_EQ(box->getText(), "画蛇添");
    }
}

// Text taller than a multi-line box scrolls by whole lines, so the first line in view is never
// cut in half, and lines are drawn only inside the padding, never over the background's frame.
TEST(EditBoxScrolling, TallTextScrollsByWholeLinesAndStaysInsideThePadding) {
    // Every character 10 px wide, lines 20 px high: 8 characters a line in 120 - 2 x 20.
    EngineFixture ui; // monospace text, 10 px a character
    auto b = EditBox::createWithTexture({120.f, 110.f}, ui.texture(120, 110));
    b->setPosition(240.f, 400.f);
    b->setInputMode(EditBox::InputMode::Any);
    b->setTextPadding(20.f);
    EditBox& box = *b;
    ui.layer().addChild(b);
    ui.tap(EngineFixture::centreOf(box));
    // 40 characters at 8 a line make five lines, 100 px, while the height inside the padding is
    // 110 - 2 x 20 = 70.
    ui.engine().eventDispatcher().dispatchText(std::string(40, 'a')); // five lines; 70 px hold three and a half

    Layout* area = nullptr;
    for (const auto& c : box.getChildren())
        if (auto* l = dynamic_cast<Layout*>(c.get()))
            area = l;
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isClippingEnabled());
    // Full width but reduced height: the area clips from y = 20 up to y = 90, the top edge used
    // below.
    EXPECT_EQ(area->getBoundingBox(), Rect(0.f, 20.f, 120.f, 70.f));
    ASSERT_FALSE(area->getChildren().empty());
    auto* text = dynamic_cast<Label*>(area->getChildren().front().get());
    ASSERT_NE(text, nullptr);
    // The label's box is relative to the area, so the area's own offset is added to get a height
    // within the edit box.
    const float topInBox = text->getBoundingBox().maxY() + area->getPositionY();
    // The text is 30 px too tall, which rounds up to two lines of 20. Its top is then at 130 and
    // its bottom at 30, above the padding edge of 20.
    EXPECT_FLOAT_EQ(topInBox, 90.f + 2 * 20.f) << "two whole lines scrolled away, the third starts at the top";
    EXPECT_GE(text->getBoundingBox().minY() + area->getPositionY(), 20.f) << "the last line is in view";

    // A single-line box keeps its text in the whole box, unclipped by the padding.
    box.setInputMode(EditBox::InputMode::SingleLine);
    // The same area object is adjusted when the mode changes, so the pointer found earlier still
    // serves.
    EXPECT_FALSE(area->isClippingEnabled());
    EXPECT_EQ(area->getBoundingBox(), Rect(0.f, 0.f, 120.f, 110.f));
}

} // namespace
} // namespace wick
