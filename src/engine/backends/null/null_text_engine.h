#pragma once

#include "engine/render/text_engine.h"
#include <string_view>

namespace wick {

// A text engine with no fonts: every text measures 0 and draws nothing.
class NullTextEngine final : public TextEngine {
public:
    [[nodiscard]] bool available() const override { return false; }
    int lineHeight(const FontStyle& font) override { return static_cast<int>(font.size * 1.2f); }
    int measure(const FontStyle&, std::string_view) override { return 0; }
    Image renderLine(const FontStyle&, std::string_view) override { return {}; }
};

} // namespace wick
