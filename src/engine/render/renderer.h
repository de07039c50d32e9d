#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace wick {

// One corner of a textured triangle. `position` is in framework coordinates (pixels of the
// current target, origin lower left, y up); `uv` is 0..1 across the texture with v = 0 at the top
// row of the image; `color` multiplies the texture (or is the fill when there is no texture).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 uv;
};

// The longest side, in pixels, of a window or offscreen surface that every renderer can make: the
// texture limit GPU renderers commonly share (a transition draws the whole screen into a texture
// of its size), and 256 MB of pixels at most for an offscreen surface and its screenshots.
inline constexpr int kMaxOutputSide = 8192;

// What the scene graph draws with. The SDL backend implements it for a window and for an
// offscreen surface (headless), so both run modes share every draw call above this interface.
// Main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Pixel size of the window or offscreen surface.
    [[nodiscard]] virtual Size outputSize() const = 0;
    // The output's pixels per unit of what is drawn now: above 1 where the frame goes straight to
    // a screen shown larger than the canvas (full screen), so that text can be made at the size it
    // is seen; 1 on textures, offscreen, and where frames are drawn at the canvas's own size.
    [[nodiscard]] virtual float pixelsPerUnit() const { return 1.f; }

    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;

    // Uploads pixels; returns null when the backend cannot hold the texture.
    [[nodiscard]] virtual std::shared_ptr<Texture> createTexture(const Image& image) = 0;
    // A texture that can be drawn into with setRenderTarget (transitions); null when unsupported.
    [[nodiscard]] virtual std::shared_ptr<Texture> createRenderTarget(int width, int height) = 0;
    // Draws into `target` from now on (null: the window or surface). Clears nothing.
    virtual void setRenderTarget(Texture* target) = 0;
    virtual void clear(Color4B color) = 0;

    // Draws `vertices.size() / 3` triangles; `texture` may be null for flat colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count) = 0;

    // Clipping in framework coordinates of the current target; nested clips intersect.
    void pushClip(const Rect& rect);
    void popClip();

    // The current target's pixels (for screenshots and tests).
    [[nodiscard]] virtual Image readPixels() = 0;

    // Counts draw calls since beginFrame (for benchmarks and tests).
    [[nodiscard]] int drawCallCount() const { return m_drawCalls; }

protected:
    virtual void applyClip(const std::optional<Rect>& rect) = 0;
    int m_drawCalls = 0;

private:
    std::vector<Rect> m_clips;
};

// Draws `texture`'s sub-rectangle `src` (in texture pixels, origin top left) onto the quad whose
// corners are the `dst` rectangle's corners mapped through `transform`.
void drawTexturedQuad(Renderer& renderer, const Texture* texture, const Rect& src, const Rect& dst,
                      const AffineTransform& transform, Color4B color);

// A flat-colour rectangle through `transform`.
void fillQuad(Renderer& renderer, const Rect& dst, const AffineTransform& transform, Color4B color);

} // namespace wick
