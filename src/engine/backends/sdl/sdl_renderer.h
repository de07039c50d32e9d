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
// window by its DrawingArea: scaled, centred, the bars left in the clear colour (a software
// window draws on a canvas texture of its own and shows it so at the present). Main thread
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
    [[nodiscard]] float pixelsPerUnit() const override { return drawsToWindow() ? m_area.scale : 1.f; }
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

    // Offscreen or on a software window's canvas, a frame is drawn again only where its draws
    // differ from the previous frame's; this has the next one drawn whole (a reference to compare with).
    void drawNextFrameWhole() { m_previousKept = false; }
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return m_renderer; }

protected:
    void applyClip(const std::optional<Rect>& rect) override;

private:
    friend class SdlTexture;
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    // A texture of this renderer about to be destroyed.
    void textureGoing(const Texture* texture);
    struct PixelSize {
        int width = 0, height = 0;
    };
    // Whole pixels of the target, SDL's way up (y down), [x0, x1) x [y0, y1).
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // The current target's size in pixels (the window or surface when there is none).
    [[nodiscard]] PixelSize targetSize() const;
    [[nodiscard]] int targetHeight() const;
    // Whether drawing goes to the window (through the area), not to a texture or the surface.
    [[nodiscard]] bool drawsToWindow() const { return !m_surface && !m_canvas && !m_target; }
    // Whether the screen is pixels of our own, kept between frames: the offscreen surface, or a
    // software window's canvas.
    [[nodiscard]] bool ownsScreenPixels() const { return m_surface || m_canvas; }
    // A software window draws its frames on a canvas of the app's size and shows it whole at the
    // present: every draw takes the 1:1 ways of an offscreen frame, and a frame is drawn again only
    // where it changed. Without it (none could be made) draws go into the window through the area.
    void makeCanvas(uint32_t windowFormat);
    // The canvas placed in the window (the bars in the frame's clear colour); target left null.
    void showCanvas();
    // Where the canvas goes in the window, in output pixels.
    [[nodiscard]] SDL_Rect pictureRect() const;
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

    // Offscreen or on a canvas, a frame's draws on the screen are kept as a list and drawn at its end: where the
    // list is the previous frame's, the kept pixels are already right, so only the rectangles
    // where the two lists differ are drawn again (from the clear up, clipped to them). A scene
    // that changes a few small things a frame then costs a fraction of a full redraw.
    struct Recorded {
        const Texture* texture = nullptr;
        uint64_t serial = 0; // the texture's, so that a new texture at a freed one's address differs
        size_t first = 0;    // into the frame's vertices
        int count = 0;
        std::optional<Rect> clip;
        PixelRect bounds; // the pixels it may touch, clipped
        // Whether drawing it clipped gives the same pixels inside the clip as drawing it whole
        // (a 1:1 copy, a flat fill); otherwise a redrawn rectangle takes in all of it.
        bool exact = false;
        bool changing = false; // a render target's pixels: never the same as last frame
        bool fromCopy = false; // drawn from a scaled or tinted copy
    };
    void record(const Texture* texture, const Vertex* vertices, int count);
    // Draws the recorded list: only where it differs from the previous frame's when `keep`
    // (the frame ends here), whole otherwise; then draws go straight through until the next frame.
    void flushRecorded(bool keep);
    // The rectangles to draw again, or none when the whole frame must be.
    [[nodiscard]] std::optional<std::vector<PixelRect>> changedRects() const;
    // The pixels of the draws that differ between the previous frame's list and this one's.
    [[nodiscard]] std::vector<PixelRect> differingBounds() const;
    [[nodiscard]] bool sameDraw(const Recorded& a, const std::vector<Vertex>& av, const Recorded& b,
                                const std::vector<Vertex>& bv) const;
    // The current clip in the target's pixels; false when nothing may be drawn.
    bool clipPixels(PixelRect& out) const;

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // owned, offscreen only
    SDL_Texture* m_canvas = nullptr;  // owned, a software window only
    DrawingArea m_area;               // window only; output pixels
    Texture* m_target = nullptr;
    std::optional<Rect> m_clip;
    bool m_clipEmpty = false;
    std::vector<SDL_Vertex> m_scratch;
    std::vector<Vertex> m_redrawn;
    bool m_software = false; // SDL's own software renderer: scaled draws cost many times a 1:1 one
    uint64_t m_frame = 0;
    std::optional<Color4B> m_pendingClear; // the frame's clear, until the first draw on the screen
    bool m_recording = false;              // this frame's screen draws are being listed
    bool m_replaying = false;
    std::vector<Recorded> m_commands, m_previous;
    std::vector<Vertex> m_vertices, m_previousVertices;
    bool m_previousKept = false; // the screen holds exactly what m_previous draws
    Color4B m_frameClear, m_previousClear;
    std::optional<PixelRect> m_redrawClip; // while drawing a changed rectangle again
};

// Writes an image as a PNG file. False (logged) when the file cannot be written.
[[nodiscard]] bool savePng(const Image& image, const std::string& path);

} // namespace wick
