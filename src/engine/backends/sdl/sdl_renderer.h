#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/drawing_area.h"
#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace wick {

enum class RendererKind { Software, Accelerated };

// The Renderer over SDL_Renderer, for both run modes: on a window (software or accelerated), or
// offscreen on an RGBA surface this object owns (headless runs, screenshots, tests), which needs
// no video driver. Framework coordinates (y up) are turned into SDL's (y down) here; blending is
// straight alpha. On a window the frame is drawn on the canvas (the app's own size) placed in the
// window by its DrawingArea: scaled, centred, the bars left in the clear colour. Main thread
// only. Textures it creates must not outlive it.
class SdlRenderer final : public Renderer {
public:
    // Null when SDL cannot make the renderer, or offscreen when a side is not 1 to kMaxOutputSide
    // (logged). It draws the frame on `canvas` (the app's own size), placed in the window.
    [[nodiscard]] static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, RendererKind kind,
                                                                      Size canvas);
    [[nodiscard]] static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The canvas in a window; the surface's size offscreen.
    [[nodiscard]] Size outputSize() const override;
    // A window's new size: places the canvas in it again (window only).
    void fitToOutput();
    [[nodiscard]] const DrawingArea& area() const { return m_area; }
    void beginFrame(Color4B clear) override;
    // Presents in a window; offscreen the pixels stay readable until the next beginFrame.
    void endFrame() override;
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    std::shared_ptr<Texture> createRenderTarget(int width, int height) override;
    void setRenderTarget(Texture* target) override;
    void clear(Color4B color) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count) override;
    // The current target's pixels (in a window: the picture, at its size on screen, without the
    // bars). In a window, call it before endFrame: after a present the back buffer's content is
    // undefined.
    Image readPixels() override;

    [[nodiscard]] bool offscreen() const { return m_surface != nullptr; }
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return m_renderer; }

protected:
    void applyClip(const std::optional<Rect>& rect) override;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    [[nodiscard]] int targetHeight() const;
    // Whether drawing goes to the window (through the area), not to a texture or the surface.
    [[nodiscard]] bool drawsToWindow() const { return !m_surface && !m_target; }
    void setSdlClip();

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // owned, offscreen only
    DrawingArea m_area;               // window only; output pixels
    Texture* m_target = nullptr;
    std::optional<Rect> m_clip;
    bool m_clipEmpty = false;
    std::vector<SDL_Vertex> m_scratch;
};

// Writes an image as a PNG file. False (logged) when the file cannot be written.
[[nodiscard]] bool savePng(const Image& image, const std::string& path);

} // namespace wick
