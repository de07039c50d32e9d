#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/base/drawing_area.h"
#include "engine/base/geometry.h"
#include "engine/input/key_code.h"
#include "engine/input/platform_event.h"
#include "engine/input/text_input.h"
#include "engine/input/touch.h"
#include "engine/render/image.h"

struct SDL_Window;
union SDL_Event;

namespace wick {

// Our key code for an SDL keycode, nothing for keys the scenes do not use.
[[nodiscard]] std::optional<KeyCode> keyCodeFor(int sdlKeycode);

// Turns one SDL event into ours. Window positions become canvas positions through `area`, which
// also flips y, the one flip on the way in (SDL counts from the top, we from the bottom); a press
// on the bars around the picture touches nothing. `mouseDown` and `finger` carry the one-touch state between calls.
// Pure apart from that state, so it is testable without a window.
struct PointerState {
    bool mouseDown = false;
    long long finger = -1; // SDL finger id of the touch in progress, -1 when none
};
[[nodiscard]] std::optional<PlatformEvent> translateEvent(const SDL_Event& event, const DrawingArea& area,
                                                          PointerState& state);

// The desktop window: title "Fablewick", and its renderer. It opens at the canvas size and can be
// resized, maximised and made fullscreen (F11 toggles); the picture keeps the canvas's aspect,
// scaled and centred with bars (DrawingArea), and touches are mapped back onto the canvas. Needs
// a video driver; create() returns null (logged) when there is none. Main thread only.
class SdlWindow {
public:
    [[nodiscard]] static std::unique_ptr<SdlWindow> create(Size size, RendererKind kind);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Hands the renderer to the Engine's platform; the window must outlive it.
    [[nodiscard]] std::unique_ptr<SdlRenderer> takeRenderer() { return std::move(m_renderer); }

    // Waits until an event arrives or `seconds` pass (0: not at all), then returns every event
    // waiting, translated, in the order they arrived; possibly none.
    [[nodiscard]] std::vector<PlatformEvent> waitEvents(double seconds);

    // The window's icon; an empty image leaves the system's.
    void setIcon(const Image& icon);
    void toggleFullscreen();

    // The canvas: the app's own size, which the window was opened with.
    [[nodiscard]] Size size() const { return m_canvas; }
    // Where the canvas lies in the window now.
    [[nodiscard]] const DrawingArea& area() const { return m_area; }
    [[nodiscard]] SDL_Window* sdlWindow() const { return m_window; }

private:
    SdlWindow() = default;
    void updateArea();
    [[nodiscard]] std::optional<PlatformEvent> handle(const SDL_Event& ev);

    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer; // until taken; it keeps drawing into this window
    SdlRenderer* m_drawing = nullptr;        // the renderer, taken or not, to refit on a resize
    Size m_canvas;
    DrawingArea m_area;
    PointerState m_pointer;
    bool m_goneReported = false; // destroyed from outside, and the app told
};

// The keyboard side of text entry on the desktop: SDL's text input with the IME placed over the
// edited area, and the system clipboard. Main thread only; needs SDL video initialised.
class SdlTextInput final : public TextInputService {
public:
    // `window` places the IME's box; it must outlive this object.
    explicit SdlTextInput(const SdlWindow& window) : m_window(window) {}
    void startTextInput(const Rect& area) override;
    void stopTextInput() override;
    [[nodiscard]] bool hasClipboardText() const override;
    [[nodiscard]] std::string clipboardText() const override;

private:
    const SdlWindow& m_window;
};

} // namespace wick
