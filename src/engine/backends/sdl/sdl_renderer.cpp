#include "engine/backends/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#if FABLEWICK_HAVE_LIBPNG
#include <png.h>
#include <zlib.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace wick {

// A texture of this renderer (named in the header for the scaled copies it keeps).
class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int w, int h, SdlRenderer* owner, bool opaque = false, bool drawnInto = false)
        : Texture(w, h), m_texture(texture), m_owner(owner), m_opaque(opaque), m_drawnInto(drawnInto) {
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    }
    // Opaque pictures drawn at full opacity need no blending: the software renderer then copies
    // pixels instead of mixing them, which is most of a frame's cost for full-screen backgrounds.
    void prepareDraw(bool fullyOpaqueDraw) const {
        const bool blend = !(m_opaque && fullyOpaqueDraw);
        if (blend != m_blending) {
            SDL_SetTextureBlendMode(m_texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            m_blending = blend;
        }
    }
    ~SdlTexture() override {
        m_owner->textureGoing(this);
        SDL_DestroyTexture(m_texture);
    }
    void setFilter(TextureFilter filter) override {
        m_filter = filter;
        SDL_SetTextureScaleMode(m_texture,
                                filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        scaledParts.clear();
    }
    SDL_Texture* sdl() const { return m_texture; }
    bool opaque() const { return m_opaque; }
    // The part with any pixel that is not clear, and the largest part found inside it that is
    // wholly opaque (empty when none is worth it), in texture pixels. Outside `content` a draw
    // changes nothing; inside `interior` a draw at full opacity, untinted, is a copy.
    const SDL_Rect& content() const { return m_content; }
    const SDL_Rect& opaqueInterior() const { return m_interior; }
    // The shape is worked out from the pixels when the texture is first drawn whole for a second
    // frame (most textures never are: working it out for all at upload slowed the launch).
    void setShape(const SDL_Rect& content, const SDL_Rect& interior) const {
        m_content = content;
        m_interior = interior;
        m_shapeKnown = true;
    }
    bool shapeKnown() const { return m_shapeKnown || m_opaque; }
    // The frame the texture was first drawn whole in (0: not yet), while its shape is unknown.
    mutable uint64_t firstWholeDraw = 0;
    // A render target's pixels change as it is drawn into: no copy of it stays right.
    bool drawnInto() const { return m_drawnInto; }
    // Unique over the run: a texture made at a freed one's address is another picture.
    const uint64_t serial = ++s_serials;

    // A part of this texture scaled to a size, made once and drawn 1:1 from then on.
    // A part of this texture scaled to a size and tinted, made once and drawn 1:1 untinted from
    // then on.
    struct ScaledPart {
        SDL_Rect source{};
        int width = 0, height = 0;
        Color4B tint;                     // the colour the part is multiplied by (alpha unused: opacity stays per draw)
        std::unique_ptr<SdlTexture> copy; // null while the size has been seen only once
        uint64_t lastFrame = 0;
        [[nodiscard]] bool same(const SDL_Rect& src, int w, int h, Color4B c) const {
            return source.x == src.x && source.y == src.y && source.w == src.w && source.h == src.h && width == w &&
                   height == h && tint.r == c.r && tint.g == c.g && tint.b == c.b;
        }
    };
    mutable std::vector<ScaledPart> scaledParts;

private:
    SDL_Texture* m_texture;
    SdlRenderer* m_owner;
    bool m_opaque;
    bool m_drawnInto;
    mutable SDL_Rect m_content{0, 0, m_width, m_height};
    mutable SDL_Rect m_interior{0, 0, 0, 0};
    mutable bool m_shapeKnown = false;
    mutable bool m_blending = true;
    static inline uint64_t s_serials = 0; // main thread only, as the renderer
};

namespace {

// The cast is unchecked: a texture passed in must be an SdlTexture. Null stays null, which SDL
// reads as no texture in a draw and as the default target in setRenderTarget.
SDL_Texture* sdlOf(const Texture* t) { return t ? static_cast<const SdlTexture*>(t)->sdl() : nullptr; }

} // namespace

namespace {

// Most pictures are an opaque body with soft edges (buttons, panels, tiles): the body can be
// copied instead of blended, which costs a fraction. The rectangle found: the rows around the
// middle whose opaque run through the middle column is widest in total area, trimmed as far as a
// few rounded corners want. Empty when it is under half the picture or the picture is small.
// The smallest rectangle holding every pixel that is not wholly clear; empty for a clear image.
SDL_Rect contentBounds(const Image& image) {
    int x0 = image.width, y0 = image.height, x1 = 0, y1 = 0;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixel(0, y);
        for (int x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
    }
    return x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

SDL_Rect opaqueInterior(const Image& image) {
    const int w = image.width, h = image.height;
    if (w < 16 || h < 16)
        return {};
    const int mid = w / 2;
    std::vector<int> left(static_cast<size_t>(h), 0), right(static_cast<size_t>(h), 0); // [left, right)
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.pixel(0, y);
        if (row[mid * 4 + 3] != 255)
            continue; // left == right: no run
        int l = mid, r = mid + 1;
        while (l > 0 && row[(l - 1) * 4 + 3] == 255)
            --l;
        while (r < w && row[r * 4 + 3] == 255)
            ++r;
        left[static_cast<size_t>(y)] = l;
        right[static_cast<size_t>(y)] = r;
    }
    // Rows [top, bottom) around the middle row with a run, widened one row at a time to the side
    // whose run is wider, keeping the best area on the way.
    const int middle = h / 2;
    if (right[static_cast<size_t>(middle)] <= left[static_cast<size_t>(middle)])
        return {};
    int top = middle, bottom = middle + 1;
    int l = left[static_cast<size_t>(middle)], r = right[static_cast<size_t>(middle)];
    SDL_Rect best{l, top, r - l, 1};
    for (;;) {
        const bool canUp = top > 0 && right[static_cast<size_t>(top - 1)] > left[static_cast<size_t>(top - 1)];
        const bool canDown = bottom < h && right[static_cast<size_t>(bottom)] > left[static_cast<size_t>(bottom)];
        if (!canUp && !canDown)
            break;
        auto widthWith = [&](int y) {
            return std::min(r, right[static_cast<size_t>(y)]) - std::max(l, left[static_cast<size_t>(y)]);
        };
        const bool up = canUp && (!canDown || widthWith(top - 1) >= widthWith(bottom));
        const int y = up ? --top : bottom++;
        l = std::max(l, left[static_cast<size_t>(y)]);
        r = std::min(r, right[static_cast<size_t>(y)]);
        if (r <= l)
            break;
        if ((r - l) * (bottom - top) > best.w * best.h)
            best = {l, top, r - l, bottom - top};
    }
    return best.w * best.h * 2 >= w * h ? best : SDL_Rect{};
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface) : m_renderer(renderer), m_surface(surface) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

namespace {

// Whether an accelerated renderer draws through OpenGL rasterised on the CPU (a machine without a
// GPU, or a virtual display): SDL's own software renderer then draws the same frames for far less
// of a core than the GL rasteriser plus its threads.
bool drawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing six characters also accepts the OpenGL ES drivers, whose names begin the same way.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so nothing here links to GL. The query needs a current GL context,
    // which the renderer just created provides.
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = glGetString ? glGetString(kGlRenderer) : nullptr;
    if (!name)
        return false;
    // Searched as a substring because drivers add details around the name, as in "llvmpipe (LLVM
    // ...)".
    const std::string_view n(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (n.find(soft) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, RendererKind kind, Size canvas) {
    const Uint32 flags = kind == RendererKind::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_TARGETTEXTURE);
    if (r && kind == RendererKind::Accelerated && drawsWithSoftwareGl(r)) {
        SDL_DestroyRenderer(r);
        // The window's own pixels then go to the display directly, not through GL either.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        logInfo("Renderer", "OpenGL draws on the CPU here; drawing with the software renderer instead");
    }
    if (!r && kind == RendererKind::Accelerated)
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        logError("Renderer", std::string("cannot create a window renderer: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer(r, nullptr));
    out->m_area.canvas = canvas;
    if (out->m_software)
        out->makeCanvas(SDL_GetWindowPixelFormat(window));
    out->fitToOutput();
    return out;
}

void SdlRenderer::makeCanvas(uint32_t format) {
    // The window's own format, so that showing the canvas is a copy of rows, not a conversion.
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        format = SDL_PIXELFORMAT_RGB888;
    const int w = static_cast<int>(std::lround(m_area.canvas.width));
    const int h = static_cast<int>(std::lround(m_area.canvas.height));
    m_canvas = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!m_canvas || SDL_SetRenderTarget(m_renderer, m_canvas) != 0) {
        // Drawn straight into the window then, each draw through the area.
        logInfo("Renderer", std::string("no canvas of the window's own; drawing into the window: ") + SDL_GetError());
        if (m_canvas)
            SDL_DestroyTexture(m_canvas);
        m_canvas = nullptr;
        return;
    }
    SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_canvas, SDL_ScaleModeLinear);
}

void SdlRenderer::showCanvas() {
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    const SDL_Rect picture = pictureRect();
    if (picture.x > 0 || picture.y > 0 || picture.x + picture.w < w || picture.y + picture.h < h) {
        SDL_SetRenderDrawColor(m_renderer, m_frameClear.r, m_frameClear.g, m_frameClear.b, m_frameClear.a);
        SDL_RenderClear(m_renderer); // the bars
    }
    if (SDL_RenderCopy(m_renderer, m_canvas, nullptr, &picture) != 0)
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot show the canvas: ") + SDL_GetError());
}

SDL_Rect SdlRenderer::pictureRect() const {
    const Size px = m_area.pixelSize();
    return {static_cast<int>(m_area.offset.x), static_cast<int>(m_area.offset.y),
            static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
}

void SdlRenderer::fitToOutput() {
    if (m_surface)
        return;
    int w = 0, h = 0;
    // While the canvas is drawn on, SDL answers its size: ask the window's.
    SDL_Texture* drawnOn = SDL_GetRenderTarget(m_renderer);
    if (m_canvas && drawnOn)
        SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (m_canvas && drawnOn)
        SDL_SetRenderTarget(m_renderer, drawnOn);
    m_area = DrawingArea::fit(m_area.canvas, Size(static_cast<float>(w), static_cast<float>(h)));
    if (!m_target)
        setSdlClip();
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxOutputSide || height > kMaxOutputSide) {
        logError("Renderer", "cannot create an offscreen surface of " + std::to_string(width) + "x" +
                                 std::to_string(height) + ": each side must be 1 to " + std::to_string(kMaxOutputSide));
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("Renderer", std::string("cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        logError("Renderer", std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s));
}

SdlRenderer::~SdlRenderer() {
    if (m_canvas)
        SDL_DestroyTexture(m_canvas);
    SDL_DestroyRenderer(m_renderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

Size SdlRenderer::outputSize() const {
    if (!m_surface)
        return m_area.canvas;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

SdlRenderer::PixelSize SdlRenderer::targetSize() const {
    if (m_target)
        return {m_target->width(), m_target->height()};
    if (!m_surface)
        return {static_cast<int>(std::lround(m_area.canvas.width)),
                static_cast<int>(std::lround(m_area.canvas.height))};
    PixelSize size;
    SDL_GetRendererOutputSize(m_renderer, &size.width, &size.height);
    return size;
}

int SdlRenderer::targetHeight() const { return targetSize().height; }

void SdlRenderer::beginFrame(Color4B clearColor) {
    if (m_recording)
        flushRecorded(false); // a frame never ended
    m_drawCalls = 0;
    ++m_frame;
    if (m_canvas) {
        // SDL's software renderer forgets where it draws when the window changes size (it takes
        // the window again), whatever its target: set the canvas afresh, not only when it changed.
        SDL_SetRenderTarget(m_renderer, nullptr);
        m_target = nullptr;
    }
    setRenderTarget(nullptr);
    m_frameClear = clearColor;
    m_recording = ownsScreenPixels() && m_software;
    // Cleared before the first draw, unless that draw covers the whole screen with opaque
    // pixels (a screen's background): clearing a frame is a pass over every pixel.
    m_pendingClear = clearColor;
}

void SdlRenderer::clearIfPending() {
    if (!m_pendingClear)
        return;
    const Color4B c = *m_pendingClear;
    m_pendingClear.reset();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    clear(c);
    setSdlClip();
}

void SdlRenderer::endFrame() {
    if (m_recording)
        flushRecorded(true);
    clearIfPending();
    if (m_surface) {
        SDL_RenderFlush(m_renderer);
        return;
    }
    if (m_canvas) {
        showCanvas(); // the target stays the window until the next frame begins
        SDL_RenderPresent(m_renderer);
        return;
    }
    SDL_RenderPresent(m_renderer);
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Image& image) {
    if (image.empty())
        return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) {
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    if (SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4) != 0) {
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot upload a texture: ") + SDL_GetError());
        SDL_DestroyTexture(t);
        return nullptr;
    }
    bool opaque = true;
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4)
        opaque = image.rgba[i] == 255;
    return std::make_shared<SdlTexture>(t, image.width, image.height, this, opaque);
}

std::shared_ptr<Texture> SdlRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot create a render target: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_shared<SdlTexture>(t, width, height, this, false, true);
}

void SdlRenderer::setRenderTarget(Texture* target) {
    if (target && m_recording)
        flushRecorded(false); // what is drawn into the texture may be drawn on the screen after
    if (target != m_target)
        clearIfPending(); // the screen's clear, before anything is drawn elsewhere
    if (SDL_SetRenderTarget(m_renderer, target ? sdlOf(target) : m_canvas) != 0) {
        // A texture that is not a render target: keep drawing where we were.
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot draw into a texture: ") + SDL_GetError());
        return;
    }
    m_target = target;
    // SDL keeps a clip per target; ours is in the new target's coordinates, so set it again.
    setSdlClip();
}

void SdlRenderer::clear(Color4B c) {
    if (!m_target && m_recording)
        flushRecorded(false);
    if (!m_target && !m_replaying)
        m_previousKept = false;
    if (!m_target)
        m_pendingClear.reset(); // this clear replaces the frame's
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

namespace {

// The source rectangle (texture pixels) and the destination (SDL's window coordinates) of a quad
// as drawTexturedQuad makes it: two triangles tl-bl-br, tl-br-tr, upright, one colour, the
// texture unflipped. The rounding is the one SDL's software renderer applies to such a quad.
struct UprightQuad {
    SDL_Rect source;
    SDL_FRect destination;
    int width, height; // the destination's size in whole pixels
};

std::optional<UprightQuad> uprightQuad(const Vertex* v, int count, int textureWidth, int textureHeight,
                                       float targetHeight) {
    if (count != 6)
        return std::nullopt;
    const Vertex &tl = v[0], &bl = v[1], &br = v[2], &tr = v[5];
    auto samePoint = [](const Vertex& a, const Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y;
    };
    if (!samePoint(v[3], tl) || !samePoint(v[4], br))
        return std::nullopt;
    if (tl.position.x != bl.position.x || br.position.x != tr.position.x || tl.position.y != tr.position.y ||
        bl.position.y != br.position.y || br.position.x <= tl.position.x || tl.position.y <= bl.position.y)
        return std::nullopt;
    if (tl.uv.x != bl.uv.x || br.uv.x != tr.uv.x || tl.uv.y != tr.uv.y || bl.uv.y != br.uv.y || br.uv.x <= tl.uv.x ||
        bl.uv.y <= tl.uv.y)
        return std::nullopt;
    for (int i = 1; i < 6; ++i)
        if (!(v[i].color == tl.color))
            return std::nullopt;
    UprightQuad q{};
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    q.source.x = static_cast<int>(tl.uv.x * tw);
    q.source.y = static_cast<int>(tl.uv.y * th);
    q.source.w = static_cast<int>(br.uv.x * tw - static_cast<float>(q.source.x));
    q.source.h = static_cast<int>(br.uv.y * th - static_cast<float>(q.source.y));
    // From the very floats SDL is handed (y turned downwards), so that the size truncates alike.
    const float top = targetHeight - tl.position.y, bottom = targetHeight - br.position.y;
    q.destination = {tl.position.x, top, br.position.x - tl.position.x, bottom - top};
    q.width = static_cast<int>(q.destination.w);
    q.height = static_cast<int>(q.destination.h);
    if (q.source.w <= 0 || q.source.h <= 0 || q.width <= 0 || q.height <= 0)
        return std::nullopt;
    return q;
}

constexpr size_t kScaledPartsPerTexture = 3;

} // namespace

bool SdlRenderer::coversTheScreen(const Texture* texture, const Vertex* vertices, int count) const {
    // A window has bars around its canvas that only the clear paints.
    if (!texture || m_target || !ownsScreenPixels() || m_clip || !static_cast<const SdlTexture*>(texture)->opaque() ||
        vertices[0].color.a != 255)
        return false;
    const auto [w, h] = targetSize();
    const auto quad = uprightQuad(vertices, count, texture->width(), texture->height(), static_cast<float>(h));
    if (!quad)
        return false;
    const int x = static_cast<int>(quad->destination.x), y = static_cast<int>(quad->destination.y);
    return x <= 0 && y <= 0 && x + quad->width >= w && y + quad->height >= h;
}

const Texture* SdlRenderer::scaledCopy(const Texture* texture, const Vertex* vertices, int count,
                                       std::vector<Vertex>& redrawn) {
    const auto* sdlTexture = static_cast<const SdlTexture*>(texture);
    if (!m_software || sdlTexture->drawnInto())
        return nullptr;
    const float h = static_cast<float>(targetHeight());
    const auto quad = uprightQuad(vertices, count, texture->width(), texture->height(), h);
    if (!quad)
        return nullptr;
    const Color4B tint = vertices[0].color;
    const bool scaled = quad->source.w != quad->width || quad->source.h != quad->height;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    if (!scaled && !tinted)
        return nullptr;
    // Only where nothing of the quad is cut: SDL stretches a cut quad's visible part on its own,
    // which samples the texture a fraction of a pixel elsewhere than the whole copy does.
    if (scaled && !wholeInView(quad->destination, quad->width, quad->height))
        return nullptr;
    auto& parts = sdlTexture->scaledParts;
    auto part = std::find_if(parts.begin(), parts.end(),
                             [&](const auto& p) { return p.same(quad->source, quad->width, quad->height, tint); });
    if (part == parts.end()) {
        // The first sight of this size: drawn scaled as it comes. A size that changes every frame
        // (a scaling action) never gets a copy; one seen again in a later frame does.
        if (parts.size() >= kScaledPartsPerTexture)
            parts.erase(std::min_element(parts.begin(), parts.end(),
                                         [](const auto& a, const auto& b) { return a.lastFrame < b.lastFrame; }));
        SdlTexture::ScaledPart seen;
        seen.source = quad->source;
        seen.width = quad->width;
        seen.height = quad->height;
        seen.tint = tint;
        seen.lastFrame = m_frame;
        parts.push_back(std::move(seen));
        return nullptr;
    }
    if (!part->copy) {
        if (part->lastFrame == m_frame)
            return nullptr;
        part->copy = makeScaledCopy(*sdlTexture, quad->source, quad->width, quad->height, tint);
        if (!part->copy) {
            parts.erase(part);
            return nullptr;
        }
    }
    part->lastFrame = m_frame;
    // The same quad over the whole copy: SDL's software renderer then copies its pixels 1:1.
    redrawn.assign(vertices, vertices + count);
    for (auto& v : redrawn) {
        v.uv.x = v.uv.x == vertices[0].uv.x ? 0.f : 1.f;
        v.uv.y = v.uv.y == vertices[0].uv.y ? 0.f : 1.f;
        v.color = Color4B(255, 255, 255, tint.a); // the tint is in the copy
    }
    return part->copy.get();
}

bool SdlRenderer::drawUpright(const SdlTexture& texture, const Vertex* vertices, int count) {
    const auto quad =
        uprightQuad(vertices, count, texture.width(), texture.height(), static_cast<float>(targetHeight()));
    if (!quad)
        return false;
    ++m_drawCalls;
    const Color4B c = vertices[0].color;
    SDL_SetTextureColorMod(texture.sdl(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture.sdl(), c.a);
    texture.prepareDraw(c.a == 255);
    if (SDL_RenderCopyF(m_renderer, texture.sdl(), &quad->source, &quad->destination) != 0)
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot draw a picture: ") + SDL_GetError());
    return true;
}

bool SdlRenderer::drawTrimmed(const SdlTexture& texture, const Vertex* vertices, int count) {
    if (texture.opaque() || texture.drawnInto())
        return false;
    const int tw = texture.width(), th = texture.height();
    const auto quad = uprightQuad(vertices, count, tw, th, static_cast<float>(targetHeight()));
    // The whole texture at its own size only: then each pixel lands where the single draw puts it.
    if (!quad || quad->source.x != 0 || quad->source.y != 0 || quad->source.w != tw || quad->source.h != th ||
        quad->width != tw || quad->height != th)
        return false;
    if (!texture.shapeKnown()) {
        if (texture.firstWholeDraw == 0 || texture.firstWholeDraw == m_frame) {
            texture.firstWholeDraw = m_frame;
            return false;
        }
        // Drawn whole again in a later frame: its pixels, read back once, tell its shape.
        if (auto copy = makeScaledCopy(texture, SDL_Rect{0, 0, tw, th}, tw, th, Color4B(255, 255, 255, 255)))
            texture.setShape(copy->content(), copy->opaqueInterior());
        else
            texture.setShape(SDL_Rect{0, 0, tw, th}, SDL_Rect{0, 0, 0, 0});
    }
    const SDL_Rect& content = texture.content();
    const SDL_Rect& inner = texture.opaqueInterior();
    if (content.x == 0 && content.y == 0 && content.w == tw && content.h == th && inner.w <= 0)
        return false;
    ++m_drawCalls;
    if (content.w <= 0)
        return true; // clear everywhere: nothing to draw
    // Where SDL's software renderer puts the quad: its corner truncated to whole pixels.
    const int x = static_cast<int>(quad->destination.x), y = static_cast<int>(quad->destination.y);
    const Color4B c = vertices[0].color;
    SDL_Texture* t = texture.sdl();
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    texture.prepareDraw(false);
    auto draw = [&](const SDL_Rect& part) {
        if (part.w <= 0 || part.h <= 0)
            return;
        const SDL_Rect dst{x + part.x, y + part.y, part.w, part.h};
        SDL_RenderCopy(m_renderer, t, &part, &dst);
    };
    const bool copyBody = inner.w > 0 && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    if (!copyBody) {
        draw(content); // the clear margins change nothing
        return true;
    }
    const int cr = content.x + content.w, cb = content.y + content.h;
    const int ir = inner.x + inner.w, ib = inner.y + inner.h;
    draw({content.x, content.y, content.w, inner.y - content.y}); // above the body
    draw({content.x, ib, content.w, cb - ib});                    // below
    draw({content.x, inner.y, inner.x - content.x, inner.h});     // left
    draw({ir, inner.y, cr - ir, inner.h});                        // right
    // An opaque pixel blended gives itself: the body is copied.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    draw(inner);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlRenderer::wholeInView(const SDL_FRect& destination, int width, int height) const {
    // Where SDL's software renderer puts a quad: its corner and size truncated to whole pixels.
    const int x = static_cast<int>(destination.x), y = static_cast<int>(destination.y);
    const auto [tw, th] = targetSize();
    int x0 = 0, y0 = 0, x1 = tw, y1 = th;
    if (m_clip) {
        const float h = static_cast<float>(th);
        x0 = std::max(x0, static_cast<int>(std::lround(m_clip->minX())));
        x1 = std::min(x1, static_cast<int>(std::lround(m_clip->maxX())));
        y0 = std::max(y0, static_cast<int>(std::lround(h - m_clip->maxY())));
        y1 = std::min(y1, static_cast<int>(std::lround(h - m_clip->minY())));
    }
    return x >= x0 && y >= y0 && x + width <= x1 && y + height <= y1;
}

std::unique_ptr<SdlTexture> SdlRenderer::makeScaledCopy(const SdlTexture& texture, const SDL_Rect& source, int width,
                                                        int height, Color4B tint) {
    clearIfPending(); // the screen's, before another target is drawn into
    SDL_Texture* copy = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy)
        return nullptr;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture.sdl(), &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.sdl(), &a);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture.sdl(), &blend);
    // The scaled and tinted pixels, blending and opacity left to the draws of the copy: the same
    // stretch and multiplication the software renderer makes for each such draw, done once.
    SDL_SetTextureColorMod(texture.sdl(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture.sdl(), 255);
    SDL_SetTextureBlendMode(texture.sdl(), SDL_BLENDMODE_NONE);
    const bool made = SDL_SetRenderTarget(m_renderer, copy) == 0 && SDL_RenderSetClipRect(m_renderer, nullptr) == 0 &&
                      SDL_RenderCopy(m_renderer, texture.sdl(), &source, nullptr) == 0;
    // A picture with an opaque body keeps one at its new size: found in the copy's own pixels.
    SDL_Rect content{0, 0, width, height}, interior{0, 0, 0, 0};
    if (made && !texture.opaque()) {
        Image pixels(width, height);
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), width * 4) == 0) {
            content = contentBounds(pixels);
            interior = opaqueInterior(pixels);
        }
    }
    SDL_SetTextureColorMod(texture.sdl(), r, g, b);
    SDL_SetTextureAlphaMod(texture.sdl(), a);
    SDL_SetTextureBlendMode(texture.sdl(), blend);
    setRenderTarget(m_target);
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    auto scaled = std::make_unique<SdlTexture>(copy, width, height, this, texture.opaque());
    scaled->setShape(content, interior);
    if (texture.filter() == TextureFilter::Nearest)
        scaled->setFilter(TextureFilter::Nearest);
    return scaled;
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count) {
    if (count < 3 || m_clipEmpty)
        return;
    count -= count % 3;
    if (m_recording) {
        record(texture, vertices, count);
        return;
    }
    if (!m_target && !m_replaying)
        m_previousKept = false; // drawn outside the frame's list: the kept pixels are no longer its
    if (m_pendingClear && !coversTheScreen(texture, vertices, count))
        clearIfPending();
    m_pendingClear.reset();
    // The shortcuts place quads by the target's own pixels; a window maps its canvas onto the
    // window (scaled, centred), so there every draw takes SDL's own way.
    if (texture && !drawsToWindow()) {
        if (const Texture* copy = scaledCopy(texture, vertices, count, m_redrawn)) {
            texture = copy;
            vertices = m_redrawn.data();
        }
        if (drawTrimmed(*static_cast<const SdlTexture*>(texture), vertices, count))
            return;
        if (m_software && drawUpright(*static_cast<const SdlTexture*>(texture), vertices, count))
            return;
    }
    const float h = static_cast<float>(targetHeight());
    const bool window = drawsToWindow();
    ++m_drawCalls;
    m_scratch.resize(static_cast<size_t>(count));
    bool opaqueDraw = true;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        opaqueDraw = opaqueDraw && v.color.a == 255;
        SDL_Vertex& s = m_scratch[static_cast<size_t>(i)];
        if (window) {
            const Vec2 p = m_area.toWindow(v.position);
            s.position = {p.x, p.y};
        } else {
            s.position = {v.position.x, h - v.position.y};
        }
        s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        s.tex_coord = {v.uv.x, v.uv.y};
    }
    if (texture)
        static_cast<const SdlTexture*>(texture)->prepareDraw(opaqueDraw);
    if (SDL_RenderGeometry(m_renderer, sdlOf(texture), m_scratch.data(), count, nullptr, 0) != 0)
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot draw triangles: ") + SDL_GetError());
}

void SdlRenderer::applyClip(const std::optional<Rect>& rect) {
    // Remembered, not just passed on, so that setRenderTarget can apply it again for another
    // height.
    m_clip = rect;
    setSdlClip();
}

void SdlRenderer::setSdlClip() {
    m_clipEmpty = false;
    const bool window = drawsToWindow();
    if (m_redrawClip && !m_target && !window) {
        PixelRect r = *m_redrawClip;
        PixelRect c;
        if (m_clip && !clipPixels(c)) {
            m_clipEmpty = true;
            return;
        }
        if (m_clip) {
            r.x0 = std::max(r.x0, c.x0), r.y0 = std::max(r.y0, c.y0);
            r.x1 = std::min(r.x1, c.x1), r.y1 = std::min(r.y1, c.y1);
        }
        if (r.empty()) {
            m_clipEmpty = true;
            return;
        }
        const SDL_Rect sr{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(m_renderer, &sr);
        return;
    }
    if (!m_clip && !window) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // In a window nothing is drawn on the bars: what reaches past the canvas's edge is cut there.
    const Rect canvas(0.f, 0.f, m_area.canvas.width, m_area.canvas.height);
    const Rect clip = window ? (m_clip ? m_clip->intersection(canvas) : canvas) : *m_clip;
    // Pixels whose centres lie inside the rectangle are kept.
    const float h = static_cast<float>(targetHeight());
    Vec2 topLeft(clip.minX(), h - clip.maxY());
    Vec2 bottomRight(clip.maxX(), h - clip.minY());
    if (window) {
        topLeft = m_area.toWindow(Vec2(clip.minX(), clip.maxY()));
        bottomRight = m_area.toWindow(Vec2(clip.maxX(), clip.minY()));
    }
    const int x0 = static_cast<int>(std::lround(topLeft.x));
    const int x1 = static_cast<int>(std::lround(bottomRight.x));
    const int y0 = static_cast<int>(std::lround(topLeft.y));
    const int y1 = static_cast<int>(std::lround(bottomRight.y));
    if (x1 <= x0 || y1 <= y0) {
        // SDL takes an empty rectangle as "no clipping"; nothing may be drawn instead.
        m_clipEmpty = true;
        return;
    }
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(m_renderer, &r);
}

bool SdlRenderer::clipPixels(PixelRect& out) const {
    const auto [tw, th] = targetSize();
    out = {0, 0, tw, th};
    if (m_clip) {
        // As setSdlClip rounds it: pixels whose centres lie inside are kept.
        const float h = static_cast<float>(th);
        out.x0 = std::max(out.x0, static_cast<int>(std::lround(m_clip->minX())));
        out.x1 = std::min(out.x1, static_cast<int>(std::lround(m_clip->maxX())));
        out.y0 = std::max(out.y0, static_cast<int>(std::lround(h - m_clip->maxY())));
        out.y1 = std::min(out.y1, static_cast<int>(std::lround(h - m_clip->minY())));
    }
    return !out.empty();
}

void SdlRenderer::record(const Texture* texture, const Vertex* vertices, int count) {
    PixelRect clip;
    if (!clipPixels(clip))
        return;
    const float h = static_cast<float>(targetHeight());
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return; // SDL draws nothing of such a triangle either
    // A pixel's margin around what SDL may touch: it truncates and rounds positions its own ways.
    auto whole = [](float v, float limit) { return std::clamp(v, -limit, limit); };
    const float lim = static_cast<float>(kMaxOutputSide) * 2.f;
    Recorded c;
    c.bounds.x0 = std::max(clip.x0, static_cast<int>(std::floor(whole(minX, lim))) - 1);
    c.bounds.x1 = std::min(clip.x1, static_cast<int>(std::ceil(whole(maxX, lim))) + 1);
    c.bounds.y0 = std::max(clip.y0, static_cast<int>(std::floor(whole(h - maxY, lim))) - 1);
    c.bounds.y1 = std::min(clip.y1, static_cast<int>(std::ceil(whole(h - minY, lim))) + 1);
    if (c.bounds.empty())
        return;
    c.texture = texture;
    c.first = m_vertices.size();
    c.count = count;
    c.clip = m_clip;
    if (!texture) {
        c.exact = uprightQuad(vertices, count, 1, 1, h).has_value(); // a flat rectangle: a fill
    } else {
        const auto* t = static_cast<const SdlTexture*>(texture);
        c.serial = t->serial;
        c.changing = t->drawnInto();
        if (const auto quad = uprightQuad(vertices, count, t->width(), t->height(), h)) {
            // As scaledCopy decides: a scaled or tinted quad is drawn from its copy once the copy
            // exists or is made in this frame, 1:1 but with pixels a level or two from the first
            // direct draw's, so the change of way is a change of the draw.
            const Color4B tint = vertices[0].color;
            const bool scaled = quad->source.w != quad->width || quad->source.h != quad->height;
            const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
            if ((scaled || tinted) && !t->drawnInto() &&
                (!scaled || wholeInView(quad->destination, quad->width, quad->height)))
                for (const auto& p : t->scaledParts)
                    if (p.same(quad->source, quad->width, quad->height, tint))
                        c.fromCopy = p.copy || p.lastFrame != m_frame;
            c.exact = !scaled || c.fromCopy;
        }
    }
    m_vertices.insert(m_vertices.end(), vertices, vertices + count);
    m_commands.push_back(c);
}

bool SdlRenderer::sameDraw(const Recorded& a, const std::vector<Vertex>& av, const Recorded& b,
                           const std::vector<Vertex>& bv) const {
    if (a.changing || b.changing || a.serial != b.serial || a.count != b.count || a.fromCopy != b.fromCopy ||
        a.clip != b.clip || (a.serial == 0 && a.texture != b.texture))
        return false;
    for (int i = 0; i < a.count; ++i) {
        const Vertex& x = av[a.first + static_cast<size_t>(i)];
        const Vertex& y = bv[b.first + static_cast<size_t>(i)];
        if (!(x.position == y.position) || !(x.color == y.color) || !(x.uv == y.uv))
            return false;
    }
    return true;
}

std::vector<SdlRenderer::PixelRect> SdlRenderer::differingBounds() const {
    std::vector<PixelRect> rects;
    const size_t n = m_previous.size(), m = m_commands.size();
    auto diff = [&](size_t i, size_t j) {
        return !sameDraw(m_previous[i], m_previousVertices, m_commands[j], m_vertices);
    };
    if (n == m) {
        for (size_t i = 0; i < n; ++i)
            if (diff(i, i)) {
                rects.push_back(m_previous[i].bounds);
                rects.push_back(m_commands[i].bounds);
            }
    } else {
        size_t p = 0;
        while (p < n && p < m && !diff(p, p))
            ++p;
        size_t s = 0;
        while (s < n - p && s < m - p && !diff(n - 1 - s, m - 1 - s))
            ++s;
        for (size_t i = p; i < n - s; ++i)
            rects.push_back(m_previous[i].bounds);
        for (size_t j = p; j < m - s; ++j)
            rects.push_back(m_commands[j].bounds);
    }
    return rects;
}

namespace {

// Whether two pixel rectangles overlap or lie within `gap` pixels of each other.
template <class R> bool meets(const R& a, const R& b, int gap) {
    return a.x0 <= b.x1 + gap && b.x0 <= a.x1 + gap && a.y0 <= b.y1 + gap && b.y0 <= a.y1 + gap;
}
// Grows `a` to hold `b`.
template <class R> void join(R& a, const R& b) {
    a.x0 = std::min(a.x0, b.x0), a.y0 = std::min(a.y0, b.y0);
    a.x1 = std::max(a.x1, b.x1), a.y1 = std::max(a.y1, b.y1);
}

} // namespace

std::optional<std::vector<SdlRenderer::PixelRect>> SdlRenderer::changedRects() const {
    const auto [w, h] = targetSize();
    if (!m_previousKept || !(m_previousClear == m_frameClear))
        return std::nullopt;
    std::vector<PixelRect> rects = differingBounds();
    constexpr int kGap = 8;           // rectangles this close are drawn as one
    constexpr size_t kMostRects = 12; // beyond it, each pass over the list costs more than it saves
    for (bool changed = true; changed;) {
        changed = false;
        // A draw that is not exact when clipped is drawn whole wherever it is drawn at all.
        for (auto& r : rects)
            for (const auto& c : m_commands)
                if (!c.exact && meets(r, c.bounds, 0) &&
                    (c.bounds.x0 < r.x0 || c.bounds.y0 < r.y0 || c.bounds.x1 > r.x1 || c.bounds.y1 > r.y1)) {
                    join(r, c.bounds);
                    changed = true;
                }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();)
                if (meets(rects[i], rects[j], kGap)) {
                    join(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                } else {
                    ++j;
                }
        if (rects.size() > kMostRects) {
            for (size_t i = 1; i < rects.size(); ++i)
                join(rects[0], rects[i]);
            rects.resize(1);
            changed = true;
        }
    }
    long long area = 0;
    for (auto& r : rects) {
        r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
        r.x1 = std::min(r.x1, w), r.y1 = std::min(r.y1, h);
        if (!r.empty())
            area += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    }
    // Most of the screen: one full redraw costs less than the rectangles' passes.
    if (area * 10 > static_cast<long long>(w) * h * 7)
        return std::nullopt;
    return rects;
}

void SdlRenderer::textureGoing(const Texture* texture) {
    if (!m_recording)
        return;
    // A listed draw of it is drawn now, while it still exists: the frame is drawn whole.
    if (std::any_of(m_commands.begin(), m_commands.end(), [&](const Recorded& c) { return c.texture == texture; }))
        flushRecorded(false);
}

void SdlRenderer::flushRecorded(bool keep) {
    m_recording = false;
    const auto rects = keep ? changedRects() : std::nullopt;
    const std::optional<Rect> clip = m_clip;
    m_replaying = true;
    if (!rects) {
        // The whole frame, as if drawn as it came.
        for (const auto& c : m_commands) {
            applyClip(c.clip);
            drawTriangles(c.texture, m_vertices.data() + c.first, c.count);
        }
    } else {
        m_pendingClear.reset();
        const Color4B bg = m_frameClear;
        for (const auto& r : *rects) {
            if (r.empty())
                continue;
            // Drawn again from the clear up, every draw that reaches into the rectangle.
            m_redrawClip = r;
            const SDL_Rect sr{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            SDL_RenderSetClipRect(m_renderer, &sr);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderFillRect(m_renderer, &sr);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            for (const auto& c : m_commands)
                if (c.bounds.x0 < r.x1 && r.x0 < c.bounds.x1 && c.bounds.y0 < r.y1 && r.y0 < c.bounds.y1) {
                    applyClip(c.clip);
                    drawTriangles(c.texture, m_vertices.data() + c.first, c.count);
                }
            m_redrawClip.reset();
        }
    }
    m_replaying = false;
    applyClip(clip);
    if (keep) {
        std::swap(m_previous, m_commands);
        std::swap(m_previousVertices, m_vertices);
        m_previousClear = m_frameClear;
        m_previousKept = true;
    } else {
        m_previousKept = false;
    }
    m_commands.clear();
    m_vertices.clear();
}

Image SdlRenderer::readPixels() {
    if (m_recording)
        flushRecorded(true);
    clearIfPending();
    int w = 0, h = 0;
    SDL_Rect picture{};
    const SDL_Rect* rect = nullptr;
    if (m_target) {
        w = m_target->width();
        h = m_target->height();
    } else if (drawsToWindow() || m_canvas) {
        if (m_canvas)
            showCanvas(); // read as the window shows it
        picture = pictureRect();
        rect = &picture;
        w = picture.w;
        h = picture.h;
    } else {
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
    }
    if (w <= 0 || h <= 0)
        return {};
    Image img(w, h);
    const bool read = SDL_RenderReadPixels(m_renderer, rect, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) == 0;
    if (!read)
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot read pixels: ") + SDL_GetError());
    if (m_canvas && !m_target) {
        SDL_SetRenderTarget(m_renderer, m_canvas); // drawing goes on where it was
        setSdlClip();
    }
    return read ? img : Image{};
}

#if FABLEWICK_HAVE_LIBPNG
bool savePng(const Image& image, const std::string& path) {
    if (image.empty())
        return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        logError("Renderer", "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = false; // kept across the library's error jump
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        // Screenshots are written often (every `shot` of a scripted run) and read rarely: the
        // fastest deflate level with one cheap filter takes a fraction of the default's time for
        // files a little larger, and the pixels are the same.
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y)
            png_write_row(png, image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok) {
        logError("Renderer", "cannot write " + path);
        std::remove(path.c_str()); // no half-written screenshot under the name
    }
    return ok;
}
#else
// A build without libpng (the browser's, whose screenshots the browser takes) writes none.
bool savePng(const Image&, const std::string& path) {
    logOnce(LogLevel::Warn, "Renderer", "this build writes no PNG files: " + path + " not written");
    return false;
}
#endif

} // namespace wick
