#include "engine/backends/web/web_text_input.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace wick {
namespace {

// clang-format off
// The element's box in percent of the canvas, from the top left.
EM_JS(void, showTextElement, (double left, double top, double width, double height), {
    WickText.show(left, top, width, height);
});
EM_JS(void, hideTextElement, (), {
    WickText.hide();
});
// clang-format on

// The end of the longest start of `text` from `at` that fits `room` bytes without cutting a
// character; at least one byte, so that a malformed run still moves on.
size_t cutAt(const std::string& text, size_t at, size_t room) {
    size_t end = std::min(text.size(), at + room);
    while (end > at && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end == at ? std::min(text.size(), at + 1) : end;
}

} // namespace

WebTextInput* WebTextInput::s_active = nullptr;

WebTextInput::WebTextInput(Size windowSize) : m_windowSize(windowSize) {
    assert(!s_active && "one WebTextInput at a time");
    s_active = this;
}

WebTextInput::~WebTextInput() {
    hideTextElement();
    s_active = nullptr;
}

void WebTextInput::startTextInput(const Rect& area) {
    SDL_StartTextInput(); // lets our text events through SDL's queue
    const double w = m_windowSize.width > 0 ? m_windowSize.width : 1;
    const double h = m_windowSize.height > 0 ? m_windowSize.height : 1;
    showTextElement(100.0 * area.minX() / w, 100.0 * (m_windowSize.height - area.maxY()) / h,
                    100.0 * area.size.width / w, 100.0 * area.size.height / h);
}

void WebTextInput::stopTextInput() {
    hideTextElement();
    SDL_StopTextInput();
}

void WebTextInput::receive(Report report, int key, const char* text) {
    const std::string given = text ? text : "";
    SDL_Event ev{};
    switch (report) {
    case Report::Text:
        // SDL's text events hold a few bytes each: a long text (a paste) goes as several.
        for (size_t at = 0; at < given.size();) {
            const size_t end = cutAt(given, at, sizeof ev.text.text - 1);
            SDL_Event chunk{};
            chunk.type = SDL_TEXTINPUT;
            std::memcpy(chunk.text.text, given.data() + at, end - at);
            SDL_PushEvent(&chunk);
            at = end;
        }
        return;
    case Report::Composition:
        // Shown as composed so far; a composition longer than an event holds shows its start.
        ev.type = SDL_TEXTEDITING;
        if (!given.empty())
            std::memcpy(ev.edit.text, given.data(), cutAt(given, 0, sizeof ev.edit.text - 1));
        SDL_PushEvent(&ev);
        return;
    case Report::KeyPressed:
    case Report::KeyReleased:
    case Report::KeyRepeated: {
        SDL_Keycode sym = SDLK_UNKNOWN;
        switch (static_cast<KeyCode>(key)) {
        case KeyCode::Backspace: sym = SDLK_BACKSPACE; break;
        case KeyCode::Enter: sym = SDLK_RETURN; break;
        case KeyCode::Back: sym = SDLK_ESCAPE; break;
        default: return;
        }
        ev.type = report == Report::KeyReleased ? SDL_KEYUP : SDL_KEYDOWN;
        ev.key.state = report == Report::KeyReleased ? SDL_RELEASED : SDL_PRESSED;
        ev.key.repeat = report == Report::KeyRepeated ? 1 : 0;
        ev.key.keysym.sym = sym;
        ev.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&ev);
        return;
    }
    }
}

} // namespace wick

extern "C" EMSCRIPTEN_KEEPALIVE void wick_web_text_event(int report, int key, const char* text) {
    if (wick::WebTextInput* input = wick::WebTextInput::active())
        input->receive(static_cast<wick::WebTextInput::Report>(report), key, text);
}
