#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/base/geometry.h"
#include "engine/input/key_code.h"
#include "engine/input/platform_event.h"
#include "engine/input/text_input.h"
#include "engine/input/touch.h"

struct SDL_Window;
union SDL_Event;

namespace wick {

// Our key code for an SDL keycode, nothing for keys the scenes do not use.
[[nodiscard]] std::optional<KeyCode> keyCodeFor(int sdlKeycode);

// Turns one SDL event into ours. The window size's height flips y, the one flip on the way in
// (SDL counts from the top, we from the bottom); `mouseDown` and `finger` carry the one-touch
// state between calls. Pure apart from
// that state, so it is testable without a window.
struct PointerState {
    bool mouseDown = false;
    long long finger = -1; // SDL finger id of the touch in progress, -1 when none
};
[[nodiscard]] std::optional<PlatformEvent> translateEvent(const SDL_Event& event, Size windowSize, PointerState& state);

// The desktop window: title "Fablewick", a fixed size, and its renderer. Needs a video driver;
// create() returns null (logged) when there is none. Main thread only.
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

    [[nodiscard]] Size size() const { return m_size; }
    [[nodiscard]] SDL_Window* sdlWindow() const { return m_window; }

private:
    SdlWindow() = default;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    Size m_size;
    PointerState m_pointer;
};

// The keyboard side of text entry on the desktop: SDL's text input with the IME placed over the
// edited area, and the system clipboard. Main thread only; needs SDL video initialised.
class SdlTextInput final : public TextInputService {
public:
    // `windowHeight` turns framework y into the window's top-down y.
    explicit SdlTextInput(float windowHeight) : m_windowHeight(windowHeight) {}
    void startTextInput(const Rect& area) override;
    void stopTextInput() override;
    [[nodiscard]] bool hasClipboardText() const override;
    [[nodiscard]] std::string clipboardText() const override;

private:
    float m_windowHeight;
};

} // namespace wick
