#pragma once

#include <string>

#include "engine/base/geometry.h"

namespace wick {

// A widget that takes typed text (the edit box). The dispatcher hands text and editing keys to
// the focused one.
class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    // Committed text (UTF-8), from the keyboard, the IME or the script's `type` command.
    virtual void insertText(const std::string& text) = 0;
    // Text being composed by an IME, not yet committed ("" ends the composition).
    virtual void setCompositionText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void onReturnKey() = 0;
    // Focus was taken away (another tap, a scene change).
    virtual void detachFromInput() = 0;
};

// The platform side of text entry: shows or hides the on-screen keyboard / IME, reads the
// clipboard. Main thread only.
class TextInputService {
public:
    virtual ~TextInputService() = default;
    // `area` is where the text is edited, in framework coordinates, so an IME can place its window.
    virtual void startTextInput(const Rect& area) = 0;
    virtual void stopTextInput() = 0;
    [[nodiscard]] virtual bool hasClipboardText() const = 0;
    [[nodiscard]] virtual std::string clipboardText() const = 0;
};

} // namespace wick
