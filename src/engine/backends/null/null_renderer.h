/*
 * Answers the renderer calls with sizes and a count of draw calls, and ignores clears, clips and
 * render targets.
 */
#pragma once

#include "engine/render/renderer.h"

namespace wick {

// Keeps texture sizes and draws nothing: for hosts and tests that never look at pixels.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Size size) : m_size(size) {}
    [[nodiscard]] Size outputSize() const override { return m_size; }
    // The count starts again with each frame, so after endFrame() it still holds that frame's
    // total.
    void beginFrame(Color4B) override { m_drawCalls = 0; }
    void endFrame() override {}
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    std::shared_ptr<Texture> createRenderTarget(int w, int h) override;
    void setRenderTarget(Texture*) override {}
    void clear(Color4B) override {}
    // Counts calls, not triangles.
    void drawTriangles(const Texture*, const Vertex*, int) override { ++m_drawCalls; }
    // An image of the output size with nothing drawn into it; a fractional size is cut to whole
    // pixels.
    Image readPixels() override { return Image(static_cast<int>(m_size.width), static_cast<int>(m_size.height)); }

protected:
    void applyClip(const std::optional<Rect>&) override {}

private:
    Size m_size;
};

} // namespace wick
