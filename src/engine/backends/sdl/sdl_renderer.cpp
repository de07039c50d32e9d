#include "engine/backends/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#if FABLEWICK_HAVE_LIBPNG
#include <png.h>
#include <zlib.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace wick {

namespace {

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int w, int h, bool opaque = false)
        : Texture(w, h), m_texture(texture), m_opaque(opaque) {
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
    ~SdlTexture() override { SDL_DestroyTexture(m_texture); }
    void setFilter(TextureFilter filter) override {
        m_filter = filter;
        SDL_SetTextureScaleMode(m_texture,
                                filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    SDL_Texture* sdl() const { return m_texture; }

private:
    SDL_Texture* m_texture;
    bool m_opaque;
    mutable bool m_blending = true;
};

SDL_Texture* sdlOf(const Texture* t) { return t ? static_cast<const SdlTexture*>(t)->sdl() : nullptr; }

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface) : m_renderer(renderer), m_surface(surface) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

namespace {

// Whether an accelerated renderer draws through OpenGL rasterised on the CPU (a machine without a
// GPU, or a virtual display): SDL's own software renderer then draws the same frames for far less
// of a core than the GL rasteriser plus its threads.
bool drawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = glGetString ? glGetString(kGlRenderer) : nullptr;
    if (!name)
        return false;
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
    out->fitToOutput();
    return out;
}

void SdlRenderer::fitToOutput() {
    if (m_surface)
        return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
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

int SdlRenderer::targetHeight() const {
    if (m_target)
        return m_target->height();
    if (!m_surface)
        return static_cast<int>(std::lround(m_area.canvas.height));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void SdlRenderer::beginFrame(Color4B clearColor) {
    m_drawCalls = 0;
    setRenderTarget(nullptr);
    clear(clearColor);
}

void SdlRenderer::endFrame() {
    if (m_surface)
        SDL_RenderFlush(m_renderer);
    else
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
    return std::make_shared<SdlTexture>(t, image.width, image.height, opaque);
}

std::shared_ptr<Texture> SdlRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot create a render target: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_shared<SdlTexture>(t, width, height);
}

void SdlRenderer::setRenderTarget(Texture* target) {
    if (SDL_SetRenderTarget(m_renderer, sdlOf(target)) != 0) {
        // A texture that is not a render target: keep drawing where we were.
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot draw into a texture: ") + SDL_GetError());
        return;
    }
    m_target = target;
    // SDL keeps a clip per target; ours is in the new target's coordinates, so set it again.
    setSdlClip();
}

void SdlRenderer::clear(Color4B c) {
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count) {
    if (count < 3 || m_clipEmpty)
        return;
    count -= count % 3;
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
    m_clip = rect;
    setSdlClip();
}

void SdlRenderer::setSdlClip() {
    m_clipEmpty = false;
    const bool window = drawsToWindow();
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

Image SdlRenderer::readPixels() {
    int w = 0, h = 0;
    SDL_Rect picture{};
    const SDL_Rect* rect = nullptr;
    if (m_target) {
        w = m_target->width();
        h = m_target->height();
    } else if (drawsToWindow()) {
        const Size px = m_area.pixelSize();
        picture = {static_cast<int>(m_area.offset.x), static_cast<int>(m_area.offset.y),
                   static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
        rect = &picture;
        w = picture.w;
        h = picture.h;
    } else {
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
    }
    if (w <= 0 || h <= 0)
        return {};
    Image img(w, h);
    if (SDL_RenderReadPixels(m_renderer, rect, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        logOnce(LogLevel::Warn, "Renderer", std::string("cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return img;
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
