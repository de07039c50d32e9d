#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/drawing_area.h"
#include "engine/render/renderer.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace wick {

class SdlTexture;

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
    struct PixelSize {
        int width = 0, height = 0;
    };
    // The current target's size in pixels (the window or surface when there is none).
    [[nodiscard]] PixelSize targetSize() const;
    [[nodiscard]] int targetHeight() const;
    // Whether drawing goes to the window (through the area), not to a texture or the surface.
    [[nodiscard]] bool drawsToWindow() const { return !m_surface && !m_target; }
    void setSdlClip();
    // For a software renderer: the copy of the part of `texture` an upright quad shows, scaled
    // to the quad's size and multiplied by its colour, once the same size and colour have been
    // drawn in an earlier frame; `redrawn` then holds the quad over the whole copy, untinted.
    // Null (draw as given) otherwise: sizes or colours that change every frame are stretched and
    // tinted as they come. Copies live with their texture, a few each.
    const Texture* scaledCopy(const Texture* texture, const Vertex* vertices, int count, std::vector<Vertex>& redrawn);
    // A software renderer's draw of a whole texture at its own size whose texture has clear
    // margins or an opaque body: the margins left out, and the body (untinted, at full opacity)
    // copied, only its edges blended; the same pixels for a fraction. False (nothing drawn) when
    // it does not apply.
    bool drawTrimmed(const SdlTexture& texture, const Vertex* vertices, int count);
    // An upright quad handed to the software renderer as the rectangle copy it turns it into
    // anyway, without its search of the triangles for one. False when the quad is not upright.
    bool drawUpright(const SdlTexture& texture, const Vertex* vertices, int count);
    // Clears the screen now if the frame's clear is still pending.
    void clearIfPending();
    // Whether this draw puts opaque pixels on every pixel of the screen (no clip, no target).
    [[nodiscard]] bool coversTheScreen(const Texture* texture, const Vertex* vertices, int count) const;
    // Whether a quad SDL places at `destination` (`width` x `height` whole pixels) lies wholly
    // inside the current target and clip.
    [[nodiscard]] bool wholeInView(const SDL_FRect& destination, int width, int height) const;
    std::unique_ptr<SdlTexture> makeScaledCopy(const SdlTexture& texture, const SDL_Rect& source, int width, int height,
                                               Color4B tint);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // owned, offscreen only
    DrawingArea m_area;               // window only; output pixels
    Texture* m_target = nullptr;
    std::optional<Rect> m_clip;
    bool m_clipEmpty = false;
    std::vector<SDL_Vertex> m_scratch;
    std::vector<Vertex> m_redrawn;
    bool m_software = false; // SDL's own software renderer: scaled draws cost many times a 1:1 one
    uint64_t m_frame = 0;
    std::optional<Color4B> m_pendingClear; // the frame's clear, until the first draw on the screen
};

// Writes an image as a PNG file. False (logged) when the file cannot be written.
[[nodiscard]] bool savePng(const Image& image, const std::string& path);

} // namespace wick
