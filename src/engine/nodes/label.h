#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/color.h"
#include "engine/render/text_engine.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace wick {

// Text in the system font (the one face the text engine has). The text is rasterised once per change of text, size or
// box, not per frame, and labels with the same text, size and box share one raster. With fixed dimensions the label's
// box is that size: lines wrap inside it (Chinese between any two characters), are aligned in it, and are cut at its
// bottom edge.
class Label : public Node {
public:
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, float fontSize,
                                                       Size dimensions = Size(),
                                                       TextHAlignment hAlign = TextHAlignment::Left,
                                                       TextVAlignment vAlign = TextVAlignment::Top);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_font.size; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_dimensions; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlign, v); }
    // The colour of the glyphs (white by default); multiplied by the node's tint.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    const Size& getContentSize() const override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, float opacity) override;
    const char* kind() const override { return "Label"; }
    std::string describeText() const override { return m_text; }

    // How many times this label laid out and rasterised its text; a text taken from the engine's
    // text raster cache does not count (benchmarks, tests).
    unsigned rasterCount() const { return m_rasterCount; }

private:
    // The text's size decides the box, and the box (through the anchor) the placement: both are
    // worked out again before the next frame is drawn.
    void markDirty() {
        m_dirty = true;
        markTransformDirty();
        markLookChanged();
    }
    void rasterize() const;
    // What makes two labels' pixels the same: size, box, alignment and text.
    std::string rasterKey() const;
    static constexpr size_t kMostCachedPixels = 256 * 1024;

    std::string m_text;
    FontStyle m_font{{}, 12.f};
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
    Color4B m_textColor{255, 255, 255, 255};
    mutable bool m_dirty = true;
    mutable std::shared_ptr<Texture> m_texture;
    mutable int m_rasterTop = 0; // box rows above the texture: a box is rasterised only where text is
    mutable unsigned m_rasterCount = 0;
};

} // namespace wick
