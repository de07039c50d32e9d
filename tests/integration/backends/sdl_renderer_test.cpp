#include "engine/backends/null/null_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
