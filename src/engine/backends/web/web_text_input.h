#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/input/key_code.h"
#include "engine/input/text_input.h"

namespace wick {

// Text entry in a browser page. While an edit box has focus, a transparent <input> element lies
// over the edited area and holds the keyboard focus, so the browser's own text machinery does the
// work: dead keys, an IME's composition (shown in the field as it is composed), a phone's
// on-screen keyboard, and pastes (Ctrl+V or the context menu), which arrive as typed text, so the
// field's limits apply. Backspace, Return and Escape pressed in it count as those keys (Escape is
// the back key). What it produces joins SDL's event queue as the SDL events a desktop keyboard
// and IME give (text input, text editing, key down and up), so it reaches the app through the
// same translation and in the order it happened among the canvas's clicks and touches: text typed
// just before a click on "send" is in the field when the click arrives.
//
// The page's script (web_pre.js) calls wick_web_text_event(); the element lies inside the canvas's
// parent. One instance at a time. Main thread only; needs SDL video initialised.
class WebTextInput final : public TextInputService {
public:
    // `windowSize` is the app's window, whose framework coordinates startTextInput receives.
    explicit WebTextInput(Size windowSize);
    ~WebTextInput() override;
    WebTextInput(const WebTextInput&) = delete;
    WebTextInput& operator=(const WebTextInput&) = delete;

    void startTextInput(const Rect& area) override;
    void stopTextInput() override;
    // The browser lets a page read the clipboard only in a paste event, which the element turns
    // into text: there is no clipboard to ask.
    [[nodiscard]] bool hasClipboardText() const override { return false; }
    [[nodiscard]] std::string clipboardText() const override { return {}; }

    // What the page's script reports (wick_web_text_event): 0 committed text, 1 composition
    // (text "" ends it), 2 key pressed, 3 key released, 4 key repeated; `key` is our key code.
    enum class Report { Text = 0, Composition = 1, KeyPressed = 2, KeyReleased = 3, KeyRepeated = 4 };
    void receive(Report report, int key, const char* text);

    [[nodiscard]] static WebTextInput* active() { return s_active; }

private:
    static WebTextInput* s_active;
    Size m_windowSize;
};

} // namespace wick
