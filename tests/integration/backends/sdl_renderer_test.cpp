#include "engine/backends/null/null_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

#include "engine/backends/sdl/sdl_image_decoder.h"
#include "engine/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/services/file_utils.h"

namespace wick {
// Readable failures: gtest finds this next to the type.
void PrintTo(const Color4B& c, std::ostream* o) {
    *o << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a) << ')';
}
} // namespace wick

namespace {

using wick::AffineTransform;
using wick::Color4B;
using wick::Image;
using wick::Rect;

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kClear{0, 0, 0, 255};

// A pixel of the frame by framework coordinates (y up), as the tests think about them.
Color4B at(const Image& img, int x, int yUp) {
    const uint8_t* p = img.pixel(x, img.height - 1 - yUp);
    return {p[0], p[1], p[2], p[3]};
}

Image solid(int w, int h, Color4B c) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

void paint(Image& img, int x0, int y0, int x1, int y1, Color4B c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_renderer = wick::SdlRenderer::createOffscreen(64, 64);
        ASSERT_TRUE(m_renderer);
        m_renderer->beginFrame(kClear);
    }
    // The image's top row is the quad's top: quadrants red | green over blue | white.
    std::shared_ptr<wick::Texture> quadrants() {
        Image img(4, 4);
        paint(img, 0, 0, 2, 2, kRed);
        paint(img, 2, 0, 4, 2, kGreen);
        paint(img, 0, 2, 2, 4, kBlue);
        paint(img, 2, 2, 4, 4, kWhite);
        auto t = m_renderer->createTexture(img);
        t->setFilter(wick::TextureFilter::Nearest);
        return t;
    }
    std::unique_ptr<wick::SdlRenderer> m_renderer;
};

TEST_F(SdlRendererTest, TexturedQuadIsUprightWithVZeroAtTheTop) {
    auto tex = quadrants();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 4);
    wick::drawTexturedQuad(*m_renderer, tex.get(), Rect(0, 0, 4, 4), Rect(8, 8, 40, 40), AffineTransform::identity(),
                           kWhite);
    m_renderer->endFrame();
    const Image img = m_renderer->readPixels();
    ASSERT_EQ(img.width, 64);
    EXPECT_EQ(at(img, 18, 38), kRed);   // upper left
    EXPECT_EQ(at(img, 38, 38), kGreen); // upper right
    EXPECT_EQ(at(img, 18, 18), kBlue);  // lower left
    EXPECT_EQ(at(img, 38, 18), kWhite); // lower right
    EXPECT_EQ(at(img, 8, 8), kBlue);    // the quad starts at its origin...
    EXPECT_EQ(at(img, 7, 7), kClear);   // ...and not before
    EXPECT_EQ(at(img, 48, 48), kClear);
    EXPECT_EQ(m_renderer->drawCallCount(), 1);
}

TEST_F(SdlRendererTest, ColourModulatesAndStraightAlphaBlends) {
    auto tex = m_renderer->createTexture(solid(2, 2, kWhite));
    wick::drawTexturedQuad(*m_renderer, tex.get(), Rect(0, 0, 2, 2), Rect(0, 0, 32, 64), AffineTransform::identity(),
                           Color4B(255, 0, 0, 255));
    // Half-transparent green over the black background.
    wick::fillQuad(*m_renderer, Rect(32, 0, 32, 64), AffineTransform::identity(), Color4B(0, 255, 0, 128));
    const Image img = m_renderer->readPixels();
    EXPECT_EQ(at(img, 10, 10), kRed);
    const Color4B half = at(img, 50, 10);
    EXPECT_EQ(half.r, 0);
    EXPECT_NEAR(half.g, 128, 2);
}

// Opaque pictures are copied without blending when drawn at full opacity; the same picture drawn
// half-transparent (a fading scene) must still mix with what is below.
TEST_F(SdlRendererTest, OpaqueTextureStillBlendsWhenDrawnTranslucent) {
    auto opaque = m_renderer->createTexture(solid(2, 2, kRed));
    wick::fillQuad(*m_renderer, Rect(0, 0, 64, 64), AffineTransform::identity(), kBlue);
    wick::drawTexturedQuad(*m_renderer, opaque.get(), Rect(0, 0, 2, 2), Rect(0, 0, 32, 64), AffineTransform::identity(),
                           Color4B(255, 255, 255, 128));
    wick::drawTexturedQuad(*m_renderer, opaque.get(), Rect(0, 0, 2, 2), Rect(32, 0, 32, 64),
                           AffineTransform::identity(), Color4B(0, 255, 0, 255));
    const Image img = m_renderer->readPixels();
    const Color4B mixed = at(img, 10, 10);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    EXPECT_EQ(at(img, 50, 10), kClear) << "full opacity copies, tinted: red times green is black";
}

TEST_F(SdlRendererTest, RotatedQuadTurnsClockwise) {
    // A 40 x 8 bar through the centre, turned 90 degrees clockwise about the centre: upright.
    const auto t = AffineTransform::translation(32, 32) * AffineTransform::rotationClockwise(90.f);
    wick::fillQuad(*m_renderer, Rect(-20, -4, 40, 8), t, kGreen);
    Image img = m_renderer->readPixels();
    EXPECT_EQ(at(img, 32, 32), kGreen);
    EXPECT_EQ(at(img, 32, 48), kGreen);
    EXPECT_EQ(at(img, 48, 32), kClear);

    // 45 degrees: the corners of the unturned square are empty, its rotated tips are not.
    m_renderer->beginFrame(kClear);
    const auto t45 = AffineTransform::translation(32, 32) * AffineTransform::rotationClockwise(45.f);
    wick::fillQuad(*m_renderer, Rect(-14, -14, 28, 28), t45, kWhite);
    img = m_renderer->readPixels();
    EXPECT_EQ(at(img, 32, 32), kWhite);
    EXPECT_EQ(at(img, 32, 50), kWhite); // tip above the centre (half diagonal is 19.8)
    EXPECT_EQ(at(img, 19, 19), kClear); // corner of the unturned square
    EXPECT_EQ(at(img, 45, 45), kClear);
}

TEST_F(SdlRendererTest, ClipsNestAndAnEmptyClipDrawsNothing) {
    const Rect all(0, 0, 64, 64);
    m_renderer->pushClip(Rect(0, 0, 32, 64));   // left half
    m_renderer->pushClip(Rect(16, 32, 48, 32)); // intersected: x 16..32, y 32..64
    wick::fillQuad(*m_renderer, all, AffineTransform::identity(), kRed);
    m_renderer->popClip();
    m_renderer->pushClip(Rect(40, 10, 0, 0)); // nothing at all
    wick::fillQuad(*m_renderer, all, AffineTransform::identity(), kWhite);
    m_renderer->popClip();
    m_renderer->popClip();
    wick::fillQuad(*m_renderer, Rect(0, 0, 4, 4), AffineTransform::identity(), kBlue); // no clip left
    const Image img = m_renderer->readPixels();
    EXPECT_EQ(at(img, 20, 40), kRed);
    EXPECT_EQ(at(img, 15, 40), kClear);
    EXPECT_EQ(at(img, 32, 40), kClear);
    EXPECT_EQ(at(img, 20, 31), kClear);
    EXPECT_EQ(at(img, 50, 50), kClear);
    EXPECT_EQ(at(img, 2, 2), kBlue);
}

TEST_F(SdlRendererTest, RenderTargetKeepsItsOrientation) {
    auto target = m_renderer->createRenderTarget(32, 32);
    ASSERT_TRUE(target);
    m_renderer->setRenderTarget(target.get());
    m_renderer->clear(Color4B(0, 0, 0, 0));
    wick::fillQuad(*m_renderer, Rect(0, 16, 32, 16), AffineTransform::identity(), kRed); // top half
    m_renderer->setRenderTarget(nullptr);
    wick::drawTexturedQuad(*m_renderer, target.get(), Rect(0, 0, 32, 32), Rect(0, 0, 64, 64),
                           AffineTransform::identity(), kWhite);
    const Image img = m_renderer->readPixels();
    EXPECT_EQ(at(img, 32, 50), kRed);
    EXPECT_EQ(at(img, 32, 10), kClear);
}

TEST_F(SdlRendererTest, TheFrameIsClearedUnlessItsFirstDrawCoversItWithOpaquePixels) {
    auto red = m_renderer->createTexture(solid(8, 8, kRed));
    const Color4B kRedOverBlue(128, 0, 127, 255);
    const struct {
        const char* what;
        Rect quad;
        uint8_t alpha;
        std::optional<Rect> clip;
        Color4B inside, outside; // at (10, 10) and at (60, 60)
    } cases[] = {
        {"opaque over the whole screen", Rect(0, 0, 64, 64), 255, {}, kRed, kRed},
        {"translucent over the whole screen", Rect(0, 0, 64, 64), 128, {}, kRedOverBlue, kRedOverBlue},
        {"opaque over a part", Rect(0, 0, 32, 32), 255, {}, kRed, kBlue},
        {"opaque, but clipped to a part", Rect(0, 0, 64, 64), 255, Rect(0, 0, 32, 32), kRed, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_renderer->beginFrame(kGreen); // last frame's pixels must go
        wick::drawTexturedQuad(*m_renderer, red.get(), Rect(0, 0, 8, 8), Rect(0, 0, 64, 64),
                               AffineTransform::identity(), kWhite);
        m_renderer->endFrame();
        m_renderer->beginFrame(kBlue);
        if (c.clip)
            m_renderer->pushClip(*c.clip);
        wick::drawTexturedQuad(*m_renderer, red.get(), Rect(0, 0, 8, 8), c.quad, AffineTransform::identity(),
                               Color4B(255, 255, 255, c.alpha));
        if (c.clip)
            m_renderer->popClip();
        m_renderer->endFrame();
        const Image img = m_renderer->readPixels();
        EXPECT_EQ(at(img, 10, 10), c.inside);
        EXPECT_EQ(at(img, 60, 60), c.outside);
    }
}

// The frame SDL's own software renderer draws for `image` at (x, y) from the top, 1:1, tinted:
// what the renderer's shortcuts must give.
Image drawnBySdlAlone(const Image& image, int x, int y, Color4B color, Color4B background, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
    SDL_RenderClear(r);
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float x1 = x0 + static_cast<float>(image.width), y1 = y0 + static_cast<float>(image.height);
    const SDL_Vertex v[6] = {{{x0, y0}, c, {0, 0}}, {{x0, y1}, c, {0, 1}}, {{x1, y1}, c, {1, 1}},
                             {{x0, y0}, c, {0, 0}}, {{x1, y1}, c, {1, 1}}, {{x1, y0}, c, {1, 0}}};
    SDL_RenderGeometry(r, t, v, 6, nullptr, 0);
    Image out(w, h);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

TEST_F(SdlRendererTest, APictureWithClearMarginsAndAnOpaqueBodyDrawsAsSdlDrawsItWhole) {
    // 40 x 32: clear margins of 2, a half-transparent ring of 2 inside them, an opaque red body.
    Image img(40, 32);
    paint(img, 2, 2, 38, 30, Color4B(255, 0, 0, 128));
    paint(img, 4, 4, 36, 28, kRed);
    auto picture = m_renderer->createTexture(img);
    for (const Color4B color : {kWhite, Color4B(255, 255, 255, 128), Color4B(128, 255, 255, 255)}) {
        SCOPED_TRACE(testing::PrintToString(color));
        // Its shape is worked out when it is drawn whole in a second frame: the frame looked at.
        for (int frame = 0; frame < 2; ++frame) {
            m_renderer->beginFrame(kBlue);
            // At (10, 20) from the bottom of the 64 x 64 frame: its top row is 12 from the top.
            wick::drawTexturedQuad(*m_renderer, picture.get(), Rect(0, 0, 40, 32), Rect(10, 20, 40, 32),
                                   AffineTransform::identity(), color);
            m_renderer->endFrame();
        }
        const Image ours = m_renderer->readPixels();
        const Image sdls = drawnBySdlAlone(img, 10, 12, color, kBlue, 64, 64);
        // A tint is multiplied into a copy first, which SDL rounds apart from its one-pass tinted
        // blend by at most two levels; untinted, the very pixels.
        int worst = 0;
        for (size_t i = 0; i < ours.rgba.size(); ++i)
            worst = std::max(worst, std::abs(ours.rgba[i] - sdls.rgba[i]));
        EXPECT_LE(worst, color.r == 255 ? 0 : 2);
        EXPECT_EQ(at(ours, 30, 36), color == kWhite ? kRed : at(sdls, 30, 36)) << "the body is drawn";
    }
}

TEST(SdlRendererScaling, AScaledQuadDrawnFrameAfterFrameLooksAsTheFirstTime) {
    // Scaled or tinted draws of a texture are made once and copied from the second frame on: the
    // copy must give the pixels the direct draw gave, whatever the size, position, tint or clip.
    auto renderer = wick::SdlRenderer::createOffscreen(480, 800);
    ASSERT_TRUE(renderer);
    auto pattern = [](int w, int h) {
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = static_cast<uint8_t>(x * 37 + y), p[1] = static_cast<uint8_t>(y * 11), p[2] = 255;
                p[3] = static_cast<uint8_t>((x * x + 3 * y) % 256);
            }
        return img;
    };
    const struct {
        const char* what;
        int textureWidth, textureHeight;
        Rect destination;
        Color4B color;
        std::optional<Rect> clip;
    } cases[] = {
        {"half size, a text line", 700, 116, Rect(67.2f, 291.f, 350.f, 58.f), Color4B(60, 40, 20, 255), {}},
        {"odd scale, fractional corner", 64, 40, Rect(10.3f, 612.7f, 39.04f, 24.4f), kWhite, {}},
        {"translucent", 64, 40, Rect(100.5f, 100.25f, 20.f, 31.f), Color4B(255, 255, 255, 128), {}},
        {"tinted at its own size", 64, 40, Rect(300.f, 300.f, 64.f, 40.f), Color4B(0, 0, 0, 255), {}},
        {"magnified", 20, 10, Rect(5.f, 5.f, 47.f, 23.f), kWhite, {}},
        {"cut by the clip", 64, 40, Rect(200.3f, 400.6f, 150.f, 90.f), kWhite, Rect(210.f, 420.f, 100.f, 40.f)},
        {"partly off the screen", 64, 40, Rect(450.f, 780.f, 48.f, 30.f), kWhite, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto texture = renderer->createTexture(pattern(c.textureWidth, c.textureHeight));
        const Rect source(0, 0, static_cast<float>(c.textureWidth), static_cast<float>(c.textureHeight));
        std::vector<Image> frames;
        for (int frame = 0; frame < 3; ++frame) {
            renderer->beginFrame(Color4B(30, 60, 90, 255));
            if (c.clip)
                renderer->pushClip(*c.clip);
            wick::drawTexturedQuad(*renderer, texture.get(), source, c.destination, AffineTransform::identity(),
                                   c.color);
            if (c.clip)
                renderer->popClip();
            renderer->endFrame();
            frames.push_back(renderer->readPixels());
        }
        // A tint is multiplied into the copy, then blended: SDL rounds the two steps apart by at
        // most two levels of 255; an untinted copy gives the very pixels.
        const int tolerance = c.color.r == 255 && c.color.g == 255 && c.color.b == 255 ? 0 : 2;
        for (int frame : {1, 2}) {
            int worst = 0;
            for (size_t i = 0; i < frames[0].rgba.size(); ++i)
                worst = std::max(worst, std::abs(frames[frame].rgba[i] - frames[0].rgba[i]));
            EXPECT_LE(worst, tolerance) << "frame " << frame;
        }
    }
}

TEST_F(SdlRendererTest, PngRoundTripThroughTheDecoder) {
    auto tex = quadrants();
    wick::drawTexturedQuad(*m_renderer, tex.get(), Rect(0, 0, 4, 4), Rect(0, 0, 64, 64), AffineTransform::identity(),
                           kWhite);
    const Image frame = m_renderer->readPixels();
    const std::string path = testing::TempDir() + "frame_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(wick::savePng(frame, path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    wick::SdlImageDecoder decoder;
    auto decoded = decoder.decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->rgba, frame.rgba);

    EXPECT_FALSE(decoder.decode(std::vector<uint8_t>{'n', 'o', 't', ' ', 'p', 'n', 'g'}).has_value());
    EXPECT_FALSE(decoder.decode({}).has_value());
    EXPECT_FALSE(wick::savePng(frame, "/nonexistent-folder/frame.png"));
}

TEST(SdlRendererSprite, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("nine_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        wick::Engine::Platform p;
        p.renderer = wick::SdlRenderer::createOffscreen(96, 64);
        ASSERT_TRUE(p.renderer);
        p.files = std::make_unique<wick::FileUtils>(std::vector<std::string>{dir.string()}, dir.string());
        wick::fillNullServices(p, {96, 64});
        wick::Engine engine(std::move(p), {96, 64}, wick::RunMode::Headless);
        auto& r = engine.renderer();

        // 9 x 9: a 3-pixel red frame, blue top-left corner, green centre.
        Image img = solid(9, 9, kRed);
        paint(img, 0, 0, 3, 3, kBlue);
        paint(img, 3, 3, 6, 6, kGreen);
        auto tex = r.createTexture(img);
        tex->setFilter(wick::TextureFilter::Nearest);
        auto sprite = wick::Sprite::createWithTexture(tex);
        sprite->setScale9Enabled(true);
        sprite->setCapInsets(Rect(3, 3, 3, 3));
        sprite->setPreferredSize({60, 30});
        r.beginFrame(kClear);
        sprite->draw(r, AffineTransform::translation(10, 10), 1.f);
        const Image out = r.readPixels();
        // Sprite spans x 10..70, y 10..40 (y up). Corners stay 3 pixels.
        EXPECT_EQ(at(out, 11, 38), kBlue);  // top-left corner
        EXPECT_EQ(at(out, 14, 38), kRed);   // top edge, past the corner
        EXPECT_EQ(at(out, 11, 35), kRed);   // left edge, below the corner
        EXPECT_EQ(at(out, 14, 35), kGreen); // centre starts right after the corner
        EXPECT_EQ(at(out, 40, 25), kGreen); // and stretches both ways
        EXPECT_EQ(at(out, 66, 35), kGreen);
        EXPECT_EQ(at(out, 68, 25), kRed); // right edge
        EXPECT_EQ(at(out, 40, 11), kRed); // bottom edge
        EXPECT_EQ(at(out, 71, 25), kClear);
        EXPECT_EQ(at(out, 40, 41), kClear);
    }
    fs::remove_all(dir);
}

} // namespace

TEST(SdlRendererChanges, AFrameDrawnAgainOnlyWhereItChangedHasEveryPixelOfAWholeRedraw) {
    // Offscreen, only what differs from the previous frame is drawn again: a scene where a few
    // things move, turn, scale, fade, appear and go, beside static and clipped ones, must give
    // the pixels a renderer drawing every frame whole gives, frame after frame.
    auto changes = wick::SdlRenderer::createOffscreen(200, 160);
    auto whole = wick::SdlRenderer::createOffscreen(200, 160);
    ASSERT_TRUE(changes && whole);
    auto pattern = [](int w, int h, bool opaque) {
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = static_cast<uint8_t>(x * 37 + y), p[1] = static_cast<uint8_t>(y * 11), p[2] = 200;
                p[3] = opaque ? 255 : static_cast<uint8_t>((x * x + 3 * y) % 256);
            }
        return img;
    };
    struct Textures {
        std::shared_ptr<wick::Texture> background, tile, sparkle;
    };
    auto texturesOf = [&](wick::SdlRenderer& r) {
        return Textures{r.createTexture(pattern(48, 40, true)), r.createTexture(pattern(10, 9, false)),
                        r.createTexture(pattern(16, 16, false))};
    };
    const Textures a = texturesOf(*changes), b = texturesOf(*whole);
    auto draw = [](wick::SdlRenderer& r, const Textures& t, int frame) {
        const auto id = AffineTransform::identity();
        r.beginFrame(kClear);
        if (frame % 7 != 3) // a frame without its background: the clear shows
            wick::drawTexturedQuad(r, t.background.get(), Rect(0, 0, 48, 40), Rect(0, 0, 200, 160), id, kWhite);
        for (int i = 0; i < 12; ++i) // tiles, one of them tinted from frame 4 on
            wick::drawTexturedQuad(r, t.tile.get(), Rect(0, 0, 10, 9),
                                   Rect(4.f + 30.f * (i % 6), i < 6 ? 8.f : 28.f, 10, 9), id,
                                   i == 5 && frame >= 4 ? Color4B(200, 120, 40, 255) : kWhite);
        // A scaled sparkle moving by fractions of a pixel, and one turning.
        wick::drawTexturedQuad(r, t.sparkle.get(), Rect(0, 0, 16, 16), Rect(3.3f * frame, 60.7f, 23.f, 23.f), id,
                               Color4B(255, 255, 255, static_cast<uint8_t>(255 - 20 * frame)));
        wick::drawTexturedQuad(r, t.sparkle.get(), Rect(0, 0, 16, 16), Rect(-8, -8, 16, 16),
                               AffineTransform::translation(170, 110) * AffineTransform::rotationClockwise(9.f * frame),
                               kWhite);
        // A static scaled picture cut by a clip, and a bar that shortens.
        r.pushClip(Rect(100, 80, 60, 50));
        wick::drawTexturedQuad(r, t.sparkle.get(), Rect(0, 0, 16, 16), Rect(95.5f, 75.3f, 77, 61), id, kWhite);
        r.popClip();
        wick::fillQuad(r, Rect(2, 154, 190.f - 6.5f * frame, 4), id, Color4B(20, 220, 90, 255));
        if (frame % 3 == 1) // a translucent message that comes and goes
            wick::fillQuad(r, Rect(130, 40, 50, 50), id, Color4B(250, 250, 250, 150));
    };
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        draw(*changes, a, frame);
        whole->drawNextFrameWhole();
        draw(*whole, b, frame);
        // A screenshot taken before the frame ends is the whole frame too.
        const Image got = changes->readPixels(), want = whole->readPixels();
        changes->endFrame();
        whole->endFrame();
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < got.rgba.size(); ++i)
            differing += got.rgba[i] != want.rgba[i];
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(SdlRendererTest, APictureDroppedBeforeItsFrameEndsIsStillDrawn) {
    // Offscreen, draws are listed and drawn at the frame's end: one whose texture is released
    // before then (a node removed while the frame is drawn) must still be drawn, and safely.
    auto tex = m_renderer->createTexture(solid(8, 8, kRed));
    wick::drawTexturedQuad(*m_renderer, tex.get(), Rect(0, 0, 8, 8), Rect(4, 4, 8, 8), AffineTransform::identity(),
                           kWhite);
    tex.reset();
    m_renderer->endFrame();
    const Image img = m_renderer->readPixels();
    EXPECT_EQ(at(img, 6, 6), kRed);
    EXPECT_EQ(at(img, 20, 20), kClear);
}
