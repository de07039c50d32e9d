#pragma once

#include "engine/input/text_input.h"
#include <string>

namespace wick {

// No keyboard text and no clipboard: hosts without a window, and tests.
class NullTextInputService final : public TextInputService {
public:
    void startTextInput(const Rect&) override {}
    void stopTextInput() override {}
    [[nodiscard]] bool hasClipboardText() const override { return false; }
    [[nodiscard]] std::string clipboardText() const override { return {}; }
};

} // namespace wick
