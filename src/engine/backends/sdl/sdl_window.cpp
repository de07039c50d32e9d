#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

#include "engine/base/log.h"

#if FABLEWICK_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace wick {

namespace {
#if FABLEWICK_X11
// X ends the process on any error it was not told to expect. A window destroyed from outside (a
// window manager's kill, `xdotool windowclose`) makes the next draw into it fail before its
// DestroyNotify has been read; errors on that window, and any once it is gone, are expected: the
// app then ends as if the window had been closed.
std::atomic<unsigned long> s_xWindow{0};
std::atomic<bool> s_xWindowGone{false};
Display* s_xDisplay = nullptr;
XErrorHandler s_previousXHandler = nullptr;
int onXError(Display* display, XErrorEvent* error) {
    if (s_xWindowGone.load() || (s_xWindow.load() != 0 && error->resourceid == s_xWindow.load())) {
        s_xWindowGone.store(true);
        return 0;
    }
    return s_previousXHandler ? s_previousXHandler(display, error) : 0;
}
#endif
// Watches the X window behind `window` for its destruction from outside (does nothing elsewhere).
void watchForDestruction(SDL_Window* window) {
#if FABLEWICK_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    s_xWindow.store(info.info.x11.window);
    s_xDisplay = info.info.x11.display;
    s_xWindowGone.store(false);
    s_previousXHandler = XSetErrorHandler(onXError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}
// Whether `ev` says the window was destroyed from outside (a DestroyNotify of our X window).
bool destroyedFromOutside(const SDL_Event& ev) {
#if FABLEWICK_X11
    if (ev.type != SDL_SYSWMEVENT || !ev.syswm.msg || ev.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = ev.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == s_xWindow.load())
        s_xWindowGone.store(true);
    return s_xWindowGone.load();
#else
    (void)ev;
    return false;
#endif
}
// Lets X report, while our handler still listens, the errors of destroying a window that is gone
// already: SDL puts X's own handler (which ends the process) back before it closes the display.
void settleDestruction() {
#if FABLEWICK_X11
    if (s_xDisplay)
        XSync(s_xDisplay, False);
    s_xDisplay = nullptr;
    s_xWindow.store(0);
#endif
}
bool windowGone() {
#if FABLEWICK_X11
    return s_xWindowGone.load();
#else
    return false;
#endif
}
} // namespace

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
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    default: return std::nullopt;
    }
}

namespace {
PlatformEvent touchEvent(TouchInput::Phase phase, float x, float yFromTop, const DrawingArea& area) {
    PlatformEvent e;
    e.kind = PlatformEvent::Kind::Touch;
    e.touch = TouchInput{phase, area.toCanvas(Vec2(x, yFromTop))};
    return e;
}
// Whether a window position lies on the app's picture (not on the bars around it).
bool onPicture(float x, float yFromTop, const DrawingArea& area) {
    const Vec2 p = area.toCanvas(Vec2(x, yFromTop));
    return p.x >= 0.f && p.y >= 0.f && p.x <= area.canvas.width && p.y <= area.canvas.height;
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
// copies would count twice. A press on the bars around the picture touches nothing. The mouse's
// back button is the back key.
std::optional<PlatformEvent> mouseEvent(const SDL_Event& ev, const DrawingArea& area, PointerState& st) {
    if ((ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) && ev.button.button == SDL_BUTTON_X1 &&
        ev.button.which != SDL_TOUCH_MOUSEID) {
        PlatformEvent e =
            simple(ev.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Kind::KeyPressed : PlatformEvent::Kind::KeyReleased);
        e.key = KeyCode::Back;
        return e;
    }
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || st.mouseDown ||
            st.finger >= 0 || !onPicture(float(ev.button.x), float(ev.button.y), area))
            return std::nullopt;
        st.mouseDown = true;
        return touchEvent(Phase::Began, float(ev.button.x), float(ev.button.y), area);
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !st.mouseDown)
            return std::nullopt;
        return touchEvent(Phase::Moved, float(ev.motion.x), float(ev.motion.y), area);
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !st.mouseDown)
            return std::nullopt;
        st.mouseDown = false;
        return touchEvent(Phase::Ended, float(ev.button.x), float(ev.button.y), area);
    default: return std::nullopt;
    }
}

// A touchpad's two-finger scroll arrives here too, in fractions of a notch.
std::optional<PlatformEvent> wheelEvent(const SDL_MouseWheelEvent& wheel, const DrawingArea& area) {
    if (wheel.which == SDL_TOUCH_MOUSEID)
        return std::nullopt;
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    const Vec2 notches(wheel.preciseX * flip, wheel.preciseY * flip);
    if (notches == Vec2())
        return std::nullopt;
    PlatformEvent e = touchEvent(Phase::Moved, float(wheel.mouseX), float(wheel.mouseY), area);
    e.kind = PlatformEvent::Kind::Wheel;
    e.wheel = notches;
    return e;
}

// One finger at a time, in window fractions, and none that begins on the bars.
std::optional<PlatformEvent> fingerEvent(const SDL_Event& ev, const DrawingArea& area, PointerState& st) {
    const auto id = static_cast<long long>(ev.tfinger.fingerId);
    const float x = ev.tfinger.x * area.window.width, y = ev.tfinger.y * area.window.height;
    switch (ev.type) {
    case SDL_FINGERDOWN:
        if (st.finger >= 0 || st.mouseDown || !onPicture(x, y, area))
            return std::nullopt;
        st.finger = id;
        return touchEvent(Phase::Began, x, y, area);
    case SDL_FINGERMOTION:
        if (id != st.finger)
            return std::nullopt;
        return touchEvent(Phase::Moved, x, y, area);
    case SDL_FINGERUP:
        if (id != st.finger)
            return std::nullopt;
        st.finger = -1;
        return touchEvent(Phase::Ended, x, y, area);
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

std::optional<PlatformEvent> translateEvent(const SDL_Event& ev, const DrawingArea& area, PointerState& st) {
    switch (ev.type) {
    case SDL_QUIT: return simple(PlatformEvent::Kind::Quit);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP: return mouseEvent(ev, area, st);
    case SDL_MOUSEWHEEL: return wheelEvent(ev.wheel, area);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return fingerEvent(ev, area, st);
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
    w->m_canvas = size;
    // Resizable, and no smaller than a quarter of the canvas, where texts become unreadable.
    w->m_window = SDL_CreateWindow("Fablewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(std::lround(size.width)),
                                   static_cast<int>(std::lround(size.height)), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!w->m_window) {
        logError("Window", std::string("cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->m_window, std::max(1, static_cast<int>(size.width / 4)),
                             std::max(1, static_cast<int>(size.height / 4)));
    w->m_renderer = SdlRenderer::createForWindow(w->m_window, kind, size);
    if (!w->m_renderer)
        return nullptr;
    w->m_drawing = w->m_renderer.get();
    w->updateArea();
    watchForDestruction(w->m_window);
    // Text input stays off until an edit box asks, so typed keys do not become text by accident.
    SDL_StopTextInput();
    return w;
}

SdlWindow::~SdlWindow() {
    m_renderer.reset();
    if (m_window) {
        if (windowGone()) {
            // SDL's teardown would talk to the window that is no more and, with X's own error
            // handler back in place by then, end the process on the answer; the process is
            // ending anyway, and its connection to the display closes with it.
            logInfo("Window", "the window was closed from outside");
            return;
        }
        SDL_DestroyWindow(m_window);
        settleDestruction();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void SdlWindow::updateArea() {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    m_area = DrawingArea::fit(m_canvas, Size(static_cast<float>(w), static_cast<float>(h)));
    if (m_drawing)
        m_drawing->fitToOutput();
}

void SdlWindow::setIcon(const Image& icon) {
    if (icon.empty() || !m_window)
        return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logOnce(LogLevel::Warn, "Window", std::string("cannot make the window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, s); // SDL copies the pixels
    SDL_FreeSurface(s);
}

void SdlWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logOnce(LogLevel::Warn, "Window", std::string("cannot change to or from fullscreen: ") + SDL_GetError());
    updateArea();
}

std::optional<PlatformEvent> SdlWindow::handle(const SDL_Event& ev) {
    if (ev.type == SDL_SYSWMEVENT) {
        (void)destroyedFromOutside(ev);
        return std::nullopt;
    }
    // The window's own keys and size changes are handled here; the app never sees F11.
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11) {
        if (!ev.key.repeat)
            toggleFullscreen();
        return std::nullopt;
    }
    if (ev.type == SDL_KEYUP && ev.key.keysym.sym == SDLK_F11)
        return std::nullopt;
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        updateArea();
    return translateEvent(ev, m_area, m_pointer);
}

std::vector<PlatformEvent> SdlWindow::waitEvents(double seconds) {
    std::vector<PlatformEvent> out;
    SDL_Event ev;
    // Whole milliseconds, rounded up: waking early would only spin until the frame is due.
    const int ms = seconds > 0.0 ? static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000.0)) : 0;
    if (ms > 0 ? SDL_WaitEventTimeout(&ev, ms) == 1 : SDL_PollEvent(&ev) == 1) {
        if (auto e = handle(ev))
            out.push_back(std::move(*e));
        while (SDL_PollEvent(&ev))
            if (auto e = handle(ev))
                out.push_back(std::move(*e));
    }
    if (windowGone() && !m_goneReported) {
        m_goneReported = true;
        PlatformEvent quit;
        quit.kind = PlatformEvent::Kind::Quit;
        out.push_back(std::move(quit));
    }
    return out;
}

void SdlTextInput::startTextInput(const Rect& area) {
    // Canvas corners to window pixels: the IME's box follows the picture when it is scaled.
    const DrawingArea& a = m_window.area();
    const Vec2 topLeft = a.toWindow(Vec2(area.minX(), area.maxY()));
    const Vec2 bottomRight = a.toWindow(Vec2(area.maxX(), area.minY()));
    SDL_Rect r{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
               static_cast<int>(std::lround(bottomRight.x - topLeft.x)),
               static_cast<int>(std::lround(bottomRight.y - topLeft.y))};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlTextInput::stopTextInput() { SDL_StopTextInput(); }

bool SdlTextInput::hasClipboardText() const { return SDL_HasClipboardText() == SDL_TRUE; }

std::string SdlTextInput::clipboardText() const {
    // SDL allocates this string for the caller. It is copied first and then released with
    // SDL_free, which accepts null.
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

} // namespace wick
