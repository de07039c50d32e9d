#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/color.h"
#include "engine/render/text_engine.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace wick {

// Text in the system font (the one face the text engine has). With fixed dimensions the label's
// box is that size: lines wrap inside it (Chinese between any two characters), are aligned in it,
// and are cut at its bottom edge.
//
// The label measures its text with its context's text engine whenever the text, size, box or
// alignment changes, so its content size is right at once, before it is drawn or in a tree; a
// label without a context yet has size 0 and measures when its context comes. It rasterises at
// most once per such change, when it is next drawn, into a texture of the renderer it is drawn
// with; labels with the same text, size and box share one raster through the context's text
// raster cache.
//
// The layout is the one of the label's own font size; the pixels are made at the size the label
// is shown (its scale on screen) and in its colour, so they are drawn 1:1 and untinted, the
// cheapest draw there is. A label whose scale keeps changing (an action) keeps the pixels it has;
// one that stays at a new scale for a second draw, or changes colour, gets new ones.
class Label : public Node {
public:
    // The label keeps `context` and measures `text` at once.
    static std::shared_ptr<Label> createWithSystemFont(NodeContext& context, const std::string& text, float fontSize,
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

    // How far down from the top of the box the text reaches: the bottom of its last line, in the
    // label's own units (before scaling); 0 without text, without a font or before the label has
    // a context. With fixed dimensions it is at most the box's height.
    float getTextBottom() const;
    // The distance from one line's top to the next's, in the label's own units (0 before the
    // label has a context).
    float getLineHeight() const;
    void draw(Renderer& renderer, const AffineTransform& toWorld, float opacity) override;
    const char* kind() const override { return "Label"; }
    std::string describeText() const override { return m_text; }

    // How many times this label laid out and rasterised its text; a text taken from the engine's
    // text raster cache does not count (benchmarks, tests).
    unsigned rasterCount() const { return m_rasterCount; }
    // The scale its pixels were made at (1 until it is first drawn).
    float rasterScale() const { return m_rasterScale; }

    // The scale to make a label's pixels at for a draw through `toWorld` onto an output of
    // `pixelsPerUnit`: the larger of its axes' scales times that, to 1/64, so that glyphs are made
    // at the size they are shown and drawn 1:1.
    static float rasterScaleFor(const AffineTransform& toWorld, float pixelsPerUnit = 1.f);

protected:
    void onContextBound() override { measure(); }

private:
    // The text's size decides the box, and the box (through the anchor) the placement: both are
    // worked out again now, and the pixels before the next frame is drawn.
    void markDirty() {
        measure();
        markLookChanged();
    }
    // Sets the content size from the raster cache or a fresh layout plan (kept for rasterize).
    void measure();
    // Makes (or takes from the cache) the pixels at `scale` in `color`.
    void rasterize(Renderer& renderer, float scale, Color3B color);
    // What makes two labels' pixels the same: size, box, alignment and text.
    std::string rasterKey() const;
    static constexpr size_t kMostCachedPixels = 256 * 1024;

    std::string m_text;
    FontStyle m_font{{}, 12.f};
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
    Color4B m_textColor{255, 255, 255, 255};
    bool m_rasterDirty = true;
    std::string m_key;                      // rasterKey() at the last measure
    std::optional<TextLayout::Plan> m_plan; // from the last measure that missed the cache
    std::shared_ptr<Texture> m_texture;     // made at m_rasterScale, in m_rasterColor
    int m_rasterTop = 0;                    // box rows above the texture: a box is rasterised only where text is
    Size m_rasterSize;                      // the texture's part of the box, in the label's own pixels
    float m_rasterScale = 1.f;
    Color3B m_rasterColor;
    float m_lastDrawScale = 0.f; // the scale of the draw before
    int m_textTop = 0;           // box rows above the text at the last measure
    float m_textRows = 0.f;      // the rows of text at the last measure
    unsigned m_rasterCount = 0;
};

} // namespace wick
