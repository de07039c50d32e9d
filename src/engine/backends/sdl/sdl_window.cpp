#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <cmath>
#include <string_view>

#include "engine/base/log.h"

namespace wick {

std::optional<KeyCode> keyCodeFor(int sdlKeycode) {
    switch (sdlKeycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_MENU: return KeyCode::Menu;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return std::nullopt;
    }
}

namespace {
PlatformEvent touchEvent(TouchInput::Phase phase, float x, float yFromTop, Size size) {
    PlatformEvent e;
    e.kind = PlatformEvent::Kind::Touch;
    e.touch = TouchInput{phase, Vec2(x, size.height - yFromTop)};
    return e;
}
PlatformEvent simple(PlatformEvent::Kind kind) {
    PlatformEvent e;
    e.kind = kind;
    return e;
}
} // namespace

namespace {
using Phase = TouchInput::Phase;

// The left mouse button as the one touch; touches arrive as finger events, and their mouse
// copies would count twice.
std::optional<PlatformEvent> mouseEvent(const SDL_Event& ev, Size size, PointerState& st) {
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || st.mouseDown ||
            st.finger >= 0)
            return std::nullopt;
        st.mouseDown = true;
        return touchEvent(Phase::Began, float(ev.button.x), float(ev.button.y), size);
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !st.mouseDown)
            return std::nullopt;
        return touchEvent(Phase::Moved, float(ev.motion.x), float(ev.motion.y), size);
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !st.mouseDown)
            return std::nullopt;
        st.mouseDown = false;
        return touchEvent(Phase::Ended, float(ev.button.x), float(ev.button.y), size);
    default: return std::nullopt;
    }
}

// A touchpad's two-finger scroll arrives here too, in fractions of a notch.
std::optional<PlatformEvent> wheelEvent(const SDL_MouseWheelEvent& wheel, Size size) {
    if (wheel.which == SDL_TOUCH_MOUSEID)
        return std::nullopt;
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    const Vec2 notches(wheel.preciseX * flip, wheel.preciseY * flip);
    if (notches == Vec2())
        return std::nullopt;
    PlatformEvent e = touchEvent(Phase::Moved, float(wheel.mouseX), float(wheel.mouseY), size);
    e.kind = PlatformEvent::Kind::Wheel;
    e.wheel = notches;
    return e;
}

// One finger at a time, in window fractions.
std::optional<PlatformEvent> fingerEvent(const SDL_Event& ev, Size size, PointerState& st) {
    const auto id = static_cast<long long>(ev.tfinger.fingerId);
    const float x = ev.tfinger.x * size.width, y = ev.tfinger.y * size.height;
    switch (ev.type) {
    case SDL_FINGERDOWN:
        if (st.finger >= 0 || st.mouseDown)
            return std::nullopt; // one touch at a time
        st.finger = id;
        return touchEvent(Phase::Began, x, y, size);
    case SDL_FINGERMOTION:
        if (id != st.finger)
            return std::nullopt;
        return touchEvent(Phase::Moved, x, y, size);
    case SDL_FINGERUP:
        if (id != st.finger)
            return std::nullopt;
        st.finger = -1;
        return touchEvent(Phase::Ended, x, y, size);
    default: return std::nullopt;
    }
}

std::optional<PlatformEvent> keyEvent(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    if (key.repeat && !(down && key.keysym.sym == SDLK_BACKSPACE))
        return std::nullopt; // only a held Backspace repeats (deleting in a text field)
    // Ctrl+V (or the paste key) pastes the clipboard into the focused text field.
    if (down && (key.keysym.sym == SDLK_PASTE || (key.keysym.sym == SDLK_v && (key.keysym.mod & KMOD_CTRL))))
        return simple(PlatformEvent::Kind::Paste);
    auto code = keyCodeFor(key.keysym.sym);
    if (!code)
        return std::nullopt;
    PlatformEvent e = simple(key.repeat ? PlatformEvent::Kind::KeyRepeated
                             : down     ? PlatformEvent::Kind::KeyPressed
                                        : PlatformEvent::Kind::KeyReleased);
    e.key = *code;
    return e;
}

std::optional<PlatformEvent> textEvent(PlatformEvent::Kind kind, const char* text) {
    PlatformEvent e = simple(kind);
    e.text = text;
    return e;
}

std::optional<PlatformEvent> windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: return simple(PlatformEvent::Kind::Background);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: return simple(PlatformEvent::Kind::Foreground);
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: return simple(PlatformEvent::Kind::Exposed);
    default: return std::nullopt;
    }
}
} // namespace

std::optional<PlatformEvent> translateEvent(const SDL_Event& ev, Size size, PointerState& st) {
    switch (ev.type) {
    case SDL_QUIT: return simple(PlatformEvent::Kind::Quit);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP: return mouseEvent(ev, size, st);
    case SDL_MOUSEWHEEL: return wheelEvent(ev.wheel, size);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return fingerEvent(ev, size, st);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return keyEvent(ev.key);
    case SDL_TEXTINPUT: return textEvent(PlatformEvent::Kind::Text, ev.text.text);
    case SDL_TEXTEDITING: return textEvent(PlatformEvent::Kind::Composition, ev.edit.text);
    case SDL_WINDOWEVENT: return windowEvent(ev.window);
    default: return std::nullopt;
    }
}

std::unique_ptr<SdlWindow> SdlWindow::create(Size size, RendererKind kind) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("Window", std::string("no video driver: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody can see or
    // close is no window. Asked for by name (SDL_VIDEODRIVER), they are allowed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        logError("Window", std::string("no display: only the '") + driver + "' video driver is there");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->m_size = size;
    w->m_window = SDL_CreateWindow("Fablewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(std::lround(size.width)),
                                   static_cast<int>(std::lround(size.height)), SDL_WINDOW_SHOWN);
    if (!w->m_window) {
        logError("Window", std::string("cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->m_renderer = SdlRenderer::createForWindow(w->m_window, kind);
    if (!w->m_renderer)
        return nullptr;
    // Text input stays off until an edit box asks, so typed keys do not become text by accident.
    SDL_StopTextInput();
    return w;
}

SdlWindow::~SdlWindow() {
    m_renderer.reset();
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

std::vector<PlatformEvent> SdlWindow::waitEvents(double seconds) {
    std::vector<PlatformEvent> out;
    SDL_Event ev;
    // Whole milliseconds, rounded up: waking early would only spin until the frame is due.
    const int ms = seconds > 0.0 ? static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000.0)) : 0;
    if (ms > 0 ? SDL_WaitEventTimeout(&ev, ms) == 1 : SDL_PollEvent(&ev) == 1) {
        if (auto e = translateEvent(ev, m_size, m_pointer))
            out.push_back(std::move(*e));
        while (SDL_PollEvent(&ev))
            if (auto e = translateEvent(ev, m_size, m_pointer))
                out.push_back(std::move(*e));
    }
    return out;
}

void SdlTextInput::startTextInput(const Rect& area) {
    SDL_Rect r{static_cast<int>(std::lround(area.minX())), static_cast<int>(std::lround(m_windowHeight - area.maxY())),
               static_cast<int>(std::lround(area.size.width)), static_cast<int>(std::lround(area.size.height))};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlTextInput::stopTextInput() { SDL_StopTextInput(); }

bool SdlTextInput::hasClipboardText() const { return SDL_HasClipboardText() == SDL_TRUE; }

std::string SdlTextInput::clipboardText() const {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

} // namespace wick
