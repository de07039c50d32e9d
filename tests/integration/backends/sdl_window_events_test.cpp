/*
 * Feeds hand-built SDL events to wick::translateEvent and checks the platform event that comes
 * back, or that none does. No window is opened: the drawing area passed in stands for its size and
 * placement. A PointerState goes through the calls of a test and carries the touch in progress, so
 * the same motion event is a drag or nothing depending on what came before, and the order of the
 * calls matters. SDL counts y down from the top of the window, while the expected locations count
 * it up from the bottom of the canvas.
 */
#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Kind = wick::PlatformEvent::Kind;
using Phase = wick::TouchInput::Phase;
// The canvas filling a window of its own size.
const wick::DrawingArea kWindow = wick::DrawingArea::fit({480, 800}, {480, 800});

// SDL_Event is a union, so the coordinates must go into the member that matches the type. The
// zeroed `which` keeps the event from passing for a mouse copy of a touch.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// x and y are fractions of the window's width and height, as SDL reports fingers, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Modifiers and the repeat flag stay zero, which makes a plain first press or a release; tests
// that need either set it afterwards.
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

TEST(SdlWindowEvents, MouseIsOneTouchWithYUp) {
    wick::PointerState st;
    EXPECT_FALSE(wick::translateEvent(mouse(SDL_MOUSEMOTION, 10, 10), kWindow, st)); // hover is no touch
    auto down = wick::translateEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 700), kWindow, st);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::Touch);
    EXPECT_EQ(down->touch.phase, Phase::Began);
    // 700 down from the top of an 800 high window is 800 - 700 = 100 up from the bottom.
    EXPECT_EQ(down->touch.location, wick::Vec2(100, 100));
    // A finger while the mouse is down is a second touch: ignored.
    EXPECT_FALSE(wick::translateEvent(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), kWindow, st));
    // The same kind of event as the hover above now gives a move, because the press is held in
    // `st`. The ignored finger has not disturbed it.
    auto move = wick::translateEvent(mouse(SDL_MOUSEMOTION, 120, 650), kWindow, st);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->touch.phase, Phase::Moved);
    EXPECT_EQ(move->touch.location, wick::Vec2(120, 150));
    auto up = wick::translateEvent(mouse(SDL_MOUSEBUTTONUP, 120, 650), kWindow, st);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->touch.phase, Phase::Ended);
    // The release closed the touch: motion is hover again, and a second release has nothing to
    // end.
    EXPECT_FALSE(wick::translateEvent(mouse(SDL_MOUSEMOTION, 130, 640), kWindow, st));
    EXPECT_FALSE(wick::translateEvent(mouse(SDL_MOUSEBUTTONUP, 130, 640), kWindow, st));
}

TEST(SdlWindowEvents, FingersFollowTheFirstOnly) {
    wick::PointerState st;
    auto down = wick::translateEvent(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), kWindow, st);
    ASSERT_TRUE(down);
    // 0.25 * 480 = 120 across; 0.25 * 800 = 200 down, so 800 - 200 = 600 up.
    EXPECT_EQ(down->touch.location, wick::Vec2(120, 600));
    EXPECT_FALSE(wick::translateEvent(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kWindow, st));
    EXPECT_FALSE(wick::translateEvent(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), kWindow, st));
    // Lifting the ignored finger must not end the touch of finger 7, whose own release still comes
    // through next.
    EXPECT_FALSE(wick::translateEvent(finger(SDL_FINGERUP, 8, 0.8f, 0.8f), kWindow, st));
    auto up = wick::translateEvent(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kWindow, st);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->touch.phase, Phase::Ended);
    EXPECT_EQ(up->touch.location, wick::Vec2(240, 400));
    // Mouse copies of touches are dropped.
    SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    // SDL marks mouse events it makes from touches with this id. Finger 7 is already up here, so
    // the press is dropped for its id and not because another pointer is down.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(wick::translateEvent(synthetic, kWindow, st));
}

TEST(SdlWindowEvents, KeysTextAndWindowState) {
    wick::PointerState st;
    // The codes the scenes compare against: back 6, backspace 7, enter 35.
    const struct {
        SDL_Keycode sym;
        int code;
    } keys[] = {{SDLK_ESCAPE, 6}, {SDLK_AC_BACK, 6}, {SDLK_BACKSPACE, 7}, {SDLK_RETURN, 35}};
    for (const auto& k : keys) {
        auto released = wick::translateEvent(key(SDL_KEYUP, k.sym), kWindow, st);
        ASSERT_TRUE(released);
        EXPECT_EQ(released->kind, Kind::KeyReleased);
        EXPECT_EQ(static_cast<int>(released->key), k.code);
    }
    EXPECT_FALSE(wick::translateEvent(key(SDL_KEYUP, SDLK_F5), kWindow, st));
    SDL_Event ctrlV = key(SDL_KEYDOWN, SDLK_v);
    ctrlV.key.keysym.mod = KMOD_LCTRL;
    ASSERT_TRUE(wick::translateEvent(ctrlV, kWindow, st));
    EXPECT_EQ(wick::translateEvent(ctrlV, kWindow, st)->kind, Kind::Paste);
    EXPECT_FALSE(wick::translateEvent(key(SDL_KEYDOWN, SDLK_v), kWindow, st)) << "a plain v is text, not a key";
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_ESCAPE);
    repeat.key.repeat = 1;
    EXPECT_FALSE(wick::translateEvent(repeat, kWindow, st)) << "a held back key does not repeat";
    SDL_Event held = key(SDL_KEYDOWN, SDLK_BACKSPACE);
    // Unlike the escape above, a held backspace does come through, as its own kind, so holding it
    // can go on deleting.
    held.key.repeat = 1;
    auto repeated = wick::translateEvent(held, kWindow, st);
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->kind, Kind::KeyRepeated);
    EXPECT_EQ(repeated->key, wick::KeyCode::Backspace);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "成语");
    auto t = wick::translateEvent(text, kWindow, st);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, Kind::Text);
    EXPECT_EQ(t->text, "成语");

    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "cheng");
    auto c = wick::translateEvent(edit, kWindow, st);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, Kind::Composition);
    EXPECT_EQ(c->text, "cheng");

    SDL_Event win{};
    win.type = SDL_WINDOWEVENT;
    // Window events share one type; this field tells them apart, so one struct serves all three
    // checks.
    win.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_EQ(wick::translateEvent(win, kWindow, st)->kind, Kind::Background);
    win.window.event = SDL_WINDOWEVENT_RESTORED;
    EXPECT_EQ(wick::translateEvent(win, kWindow, st)->kind, Kind::Foreground);
    win.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_EQ(wick::translateEvent(win, kWindow, st)->kind, Kind::Exposed) << "lost pixels are drawn again";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(wick::translateEvent(quit, kWindow, st)->kind, Kind::Quit);
}

} // namespace

TEST(SdlWindowEvents, TheWheelIsNotchesAtThePointerWithYUp) {
    struct Case {
        float x, y;
        Uint32 direction;
        Uint32 which;
        bool expected;
        wick::Vec2 notches;
    };
    const Case cases[] = {
        {0.f, -1.f, SDL_MOUSEWHEEL_NORMAL, 0, true, {0.f, -1.f}},
        {0.f, -0.25f, SDL_MOUSEWHEEL_NORMAL, 0, true, {0.f, -0.25f}}, // a touchpad's fraction
        {1.f, 2.f, SDL_MOUSEWHEEL_FLIPPED, 0, true, {-1.f, -2.f}},    // "natural" scrolling undone
        {0.f, 1.f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, false, {}},
        {0.f, 0.f, SDL_MOUSEWHEEL_NORMAL, 0, false, {}},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // Only the precise fields are filled and the whole-number ones stay zero, so the -0.25
        // case can only pass if the fraction is read from here.
        e.wheel.preciseX = c.x;
        e.wheel.preciseY = c.y;
        e.wheel.direction = c.direction;
        e.wheel.which = c.which;
        e.wheel.mouseX = 100;
        e.wheel.mouseY = 700;
        // A fresh state for each case: the wheel needs no press before it.
        wick::PointerState st;
        auto out = wick::translateEvent(e, kWindow, st);
        ASSERT_EQ(out.has_value(), c.expected) << c.x << " " << c.y;
        if (!out)
            continue;
        EXPECT_EQ(out->kind, Kind::Wheel);
        EXPECT_EQ(out->wheel, c.notches);
        EXPECT_EQ(out->touch.location, wick::Vec2(100, 100));
    }
}

TEST(SdlWindowEvents, InAWiderWindowTouchesLandOnTheCanvasAndTheBarsTouchNothing) {
    // 480 x 800 shown in 1200 x 1000: scale 1.25, 600 x 1000 picture, bars of 300 px left and right.
    const wick::DrawingArea area = wick::DrawingArea::fit({480, 800}, {1200, 1000});
    // The smaller of 1200 / 480 = 2.5 and 1000 / 800 = 1.25, so the whole canvas fits.
    EXPECT_FLOAT_EQ(area.scale, 1.25f);
    EXPECT_EQ(area.offset, wick::Vec2(300, 0));
    wick::PointerState st;
    EXPECT_FALSE(wick::translateEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 500), area, st)) << "the left bar";
    EXPECT_FALSE(wick::translateEvent(mouse(SDL_MOUSEBUTTONDOWN, 1000, 500), area, st)) << "the right bar";
    // The picture's edge counts as inside: (300 - 300) / 1.25 = 0 across, and 1000 / 1.25 = 800
    // down is 0 up. The presses on the bars have not kept this one from beginning a touch.
    auto down = wick::translateEvent(mouse(SDL_MOUSEBUTTONDOWN, 300, 1000), area, st);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->touch.location, wick::Vec2(0, 0)) << "the picture's lower-left corner";
    auto up = wick::translateEvent(mouse(SDL_MOUSEBUTTONUP, 600, 500), area, st);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->touch.location, wick::Vec2(240, 400)) << "the window's centre is the canvas's";
    // 0.75 * 1200 = 900 px, (900 - 300) / 1.25 = 480; 0.1 * 1000 = 100 px, 100 / 1.25 = 80 down,
    // 720 up. Finger fractions span the window, bars included.
    auto f = wick::translateEvent(finger(SDL_FINGERDOWN, 1, 0.75f, 0.1f), area, st);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->touch.location, wick::Vec2(480, 720));
    // A tall window: bars above and below.
    const wick::DrawingArea tall = wick::DrawingArea::fit({480, 800}, {480, 1000});
    EXPECT_EQ(tall.offset, wick::Vec2(0, 100));
    // toWindow goes the other way, from y up to y down: the canvas's top right corner lies just
    // under the upper bar.
    EXPECT_EQ(tall.toWindow({480, 800}), wick::Vec2(480, 100));
}

TEST(SdlWindowEvents, TheMouseBackButtonIsTheBackKey) {
    wick::PointerState st;
    SDL_Event e = mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    e.button.button = SDL_BUTTON_X1;
    auto down = wick::translateEvent(e, kWindow, st);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::KeyPressed);
    EXPECT_EQ(down->key, wick::KeyCode::Back);
    e.type = SDL_MOUSEBUTTONUP;
    auto up = wick::translateEvent(e, kWindow, st);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, Kind::KeyReleased);
    EXPECT_EQ(up->key, wick::KeyCode::Back);
    // Had the press been recorded here, later mouse motion would count as a drag.
    EXPECT_FALSE(st.mouseDown) << "no touch began";
}
