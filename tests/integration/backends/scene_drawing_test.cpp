// What the scene graph puts on screen, read back from real SDL frames: the drawing order of
// siblings and the frames of a fade between two scenes.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/null/null_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"
#include "engine/services/file_utils.h"
#include "support/temp_folder.h"

namespace {

using wick::Color4B;
using wick::Image;

constexpr int kSize = 64;
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// An engine drawing into a 64 x 64 offscreen SDL surface, on a temp folder of its own.
class DrawnEngine {
public:
    DrawnEngine() {
        wick::Engine::Platform p;
        p.renderer = wick::SdlRenderer::createOffscreen(kSize, kSize);
        p.files = std::make_unique<wick::FileUtils>(std::vector<std::string>{m_folder.path()}, m_folder.path());
        wick::fillNullServices(p, wick::Size{kSize, kSize});
        m_engine = std::make_unique<wick::Engine>(std::move(p), wick::Size{kSize, kSize}, wick::RunMode::Headless);
    }
    wick::Engine& engine() { return *m_engine; }

    // A sprite of one colour, w x h, centred at (x, y).
    std::shared_ptr<wick::Sprite> square(Color4B c, int w, int h, float x, float y) {
        Image img(w, h);
        for (int i = 0; i < w * h; ++i) {
            uint8_t* px = img.rgba.data() + static_cast<size_t>(i) * 4;
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
        }
        auto s = wick::Sprite::createWithTexture(m_engine->renderer().createTexture(img));
        s->setPosition(x, y);
        return s;
    }
    // A scene filled with one colour.
    std::shared_ptr<wick::Scene> filled(Color4B c) {
        auto scene = wick::Scene::create();
        scene->addChild(square(c, kSize, kSize, kSize / 2.f, kSize / 2.f));
        return scene;
    }
    // The frame as drawn now: the pixel at (x, y), y up.
    Color4B shot(int x, int yUp) {
        m_engine->render();
        const Image frame = m_engine->renderer().readPixels();
        const uint8_t* p = frame.pixel(x, frame.height - 1 - yUp);
        return {p[0], p[1], p[2], p[3]};
    }

private:
    wick::test::TempFolder m_folder{"drawing"};
    std::unique_ptr<wick::Engine> m_engine;
};

std::string str(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Siblings of equal z are drawn in the order they were added, whatever z the others have and
// after a z change has made the parent sort its children again.
TEST(SceneDrawing, SiblingsOfEqualZAreDrawnInTheOrderTheyArrived) {
    DrawnEngine d;
    auto scene = wick::Scene::create();
    // Three overlapping squares along the x axis: red, then green, then blue, all at z 0.
    auto red = d.square(kRed, 30, 30, 20, 32);
    auto green = d.square(kGreen, 30, 30, 32, 32);
    auto blue = d.square(kBlue, 30, 30, 44, 32);
    scene->addChild(red);
    scene->addChild(green);
    scene->addChild(blue);
    d.engine().director().runWithScene(scene);
    d.engine().frame(0.f);
    EXPECT_EQ(str(d.shot(8, 32)), str(kRed));
    EXPECT_EQ(str(d.shot(24, 32)), str(kGreen)) << "green came after red";
    EXPECT_EQ(str(d.shot(40, 32)), str(kBlue)) << "blue came after green";

    // Red goes behind and comes back to z 0: it is still the first of the three to arrive.
    red->setLocalZOrder(-1);
    d.engine().frame(0.f);
    red->setLocalZOrder(0);
    d.engine().frame(0.f);
    EXPECT_EQ(str(d.shot(24, 32)), str(kGreen));
    red->setLocalZOrder(1);
    d.engine().frame(0.f);
    EXPECT_EQ(str(d.shot(24, 32)), str(kRed)) << "a higher z is drawn over its elder siblings";
}

// A 1 s fade from red to blue goes through black: red darkening for the first half, blue
// brightening for the second, blue alone at the end.
TEST(SceneDrawing, AFadeDarkensTheOldSceneThenBrightensTheNewOne) {
    DrawnEngine d;
    d.engine().director().runWithScene(d.filled(kRed));
    d.engine().frame(0.f);
    d.engine().director().replaceScene(
        wick::TransitionScene::create(wick::TransitionKind::Fade, 1.0f, d.filled(kBlue)));
    d.engine().frame(0.f); // the transition takes over at the end of this frame
    const struct {
        double at;
        Color4B expected;
    } frames[] = {
        {0.25, {128, 0, 0, 255}}, // half dark, the old scene
        {0.75, {0, 0, 128, 255}}, // half dark, the new scene
        {1.0, kBlue},
    };
    double now = 0.0;
    for (const auto& f : frames) {
        d.engine().frame(static_cast<float>(f.at - now));
        now = f.at;
        const Color4B got = d.shot(kSize / 2, kSize / 2);
        EXPECT_NEAR(got.r, f.expected.r, 3) << "at " << f.at << " s: " << str(got);
        EXPECT_NEAR(got.g, f.expected.g, 3) << "at " << f.at << " s: " << str(got);
        EXPECT_NEAR(got.b, f.expected.b, 3) << "at " << f.at << " s: " << str(got);
    }
    d.engine().frame(0.f);
    EXPECT_FALSE(d.engine().director().isInTransition());
    EXPECT_EQ(str(d.shot(kSize / 2, kSize / 2)), str(kBlue));
}

} // namespace
