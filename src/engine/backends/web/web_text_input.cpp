#include "engine/backends/web/web_text_input.h"

#include <emscripten/emscripten.h>

#include <cassert>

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
    const double w = m_windowSize.width > 0 ? m_windowSize.width : 1;
    const double h = m_windowSize.height > 0 ? m_windowSize.height : 1;
    showTextElement(100.0 * area.minX() / w, 100.0 * (m_windowSize.height - area.maxY()) / h,
                    100.0 * area.size.width / w, 100.0 * area.size.height / h);
}

void WebTextInput::stopTextInput() { hideTextElement(); }

std::vector<PlatformEvent> WebTextInput::takeEvents() {
    std::vector<PlatformEvent> out;
    out.swap(m_events);
    return out;
}

void WebTextInput::receive(Report report, int key, const char* text) {
    PlatformEvent e;
    switch (report) {
    case Report::Text:
        if (!text || !*text)
            return;
        e.kind = PlatformEvent::Kind::Text;
        e.text = text;
        break;
    case Report::Composition:
        e.kind = PlatformEvent::Kind::Composition;
        e.text = text ? text : "";
        break;
    case Report::KeyPressed: e.kind = PlatformEvent::Kind::KeyPressed; break;
    case Report::KeyReleased: e.kind = PlatformEvent::Kind::KeyReleased; break;
    case Report::KeyRepeated: e.kind = PlatformEvent::Kind::KeyRepeated; break;
    default: return;
    }
    if (e.kind == PlatformEvent::Kind::KeyPressed || e.kind == PlatformEvent::Kind::KeyReleased ||
        e.kind == PlatformEvent::Kind::KeyRepeated) {
        if (key != static_cast<int>(KeyCode::Backspace) && key != static_cast<int>(KeyCode::Enter) &&
            key != static_cast<int>(KeyCode::Back))
            return;
        e.key = static_cast<KeyCode>(key);
    }
    m_events.push_back(std::move(e));
}

} // namespace wick

extern "C" EMSCRIPTEN_KEEPALIVE void wick_web_text_event(int report, int key, const char* text) {
    if (wick::WebTextInput* input = wick::WebTextInput::active())
        input->receive(static_cast<wick::WebTextInput::Report>(report), key, text);
}
