/*
 * Checks how a platform is put together when the machine offers no display or sound, and when it
 * runs headless. The first two tests steer SDL through environment variables, which must be set
 * before the platform is created and are put back before the expectations run. The last test
 * builds an engine on a temporary asset folder, reads a label back as pixels, then moves the audio
 * clock by hand until a sound ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/simulated_audio_engine.h"
#include "engine/backends/null/null_platform.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/base/log.h"
#include "engine/nodes/label.h"
#include "engine/render/text_engine.h"
#include "engine/scene/scene.h"
#include "engine/services/audio_engine.h"
#include "engine/services/file_utils.h"

namespace {

namespace fs = std::filesystem;

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so it must
// stay where it was constructed, and the destructor detaches the sink before the list goes away.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        wick::resetLogOnce();
        wick::setLogSink([this](wick::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { wick::setLogSink({}); }
    // Counts matching lines, not matches: a line containing the text twice adds one.
    [[nodiscard]] int count(const std::string& what) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(what) != std::string::npos;
        return n;
    }
};

TEST(PlatformFactory, WithoutVideoOrSoundTheWindowPlatformFallsBackOnce) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Must exist before the platform is created, since the messages counted below are logged
    // during creation and use.
    LogCapture log;
    wick::FileUtils files({"/nonexistent-assets"}, testing::TempDir());
    wick::SdlPlatform sp = wick::createSdlPlatform("/nonexistent-assets", files, {120, 200});
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(sp.window);
    ASSERT_TRUE(sp.platform.renderer); // drawing goes offscreen instead
    EXPECT_EQ(sp.platform.renderer->outputSize(), wick::Size(120, 200));
    ASSERT_TRUE(sp.platform.audio);
    EXPECT_EQ(sp.platform.audio->play2d("x.mp3", false, 1.f), wick::AudioEngine::kInvalidId);
    ASSERT_TRUE(sp.platform.textEngine);
    EXPECT_TRUE(sp.platform.textEngine->available()); // the system font stands in for the bundled one
    EXPECT_EQ(log.count("Audio:"), 1);
    EXPECT_EQ(log.count("drawing offscreen"), 1);
}

TEST(PlatformFactory, WithoutADisplayNoInvisibleWindowIsOpened) {
    // SDL would fall back to its offscreen driver: a window nobody can see or close.
    std::vector<std::pair<const char*, std::string>> saved;
    // Each value is copied into a string before the variable is unset, as the pointer from getenv
    // may not outlive that.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* v = std::getenv(name))
            saved.emplace_back(name, v);
        ::unsetenv(name);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    wick::FileUtils files({"/nonexistent-assets"}, testing::TempDir());
    wick::SdlPlatform sp = wick::createSdlPlatform("/nonexistent-assets", files, {120, 200});
    ::unsetenv("SDL_AUDIODRIVER");
    // Only variables that were set before come back; the others stay unset.
    for (const auto& [name, value] : saved)
        ::setenv(name, value.c_str(), 1);
    EXPECT_FALSE(sp.window);
    EXPECT_TRUE(sp.platform.renderer);
}

TEST(PlatformFactory, HeadlessDrawsTextAndFollowsTheVirtualClock) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::path(testing::TempDir()) / ("headless_" + std::to_string(::getpid()));
    fs::create_directories(dir / "chengyu");
    fs::copy_file(fs::path(__FILE__).parent_path() / "../../fixtures/backends/tone_2s_info.mp3",
                  dir / "chengyu/tone.mp3");
    {
        auto files = std::make_unique<wick::FileUtils>(std::vector<std::string>{dir.string()}, dir.string());
        wick::HeadlessPlatform hp = wick::createHeadlessPlatform(dir.string(), *files, {160, 90});
        ASSERT_TRUE(hp.renderer && hp.audio);
        // Moving the pointer leaves the FileUtils object at its address, so the reference given to
        // createHeadlessPlatform above still holds.
        hp.platform.files = std::move(files);
        wick::fillNullServices(hp.platform, {160, 90});
        wick::Engine engine(std::move(hp.platform), {160, 90}, wick::RunMode::Headless);

        auto scene = wick::Scene::create();
        auto label = wick::Label::createWithSystemFont(engine.nodeContext(), "守株待兔", 30);
        label->setPosition(80, 45);
        scene->addChild(label);
        engine.director().runWithScene(scene);
        engine.frame(0.025f);
        engine.renderer().beginFrame(wick::Color4B(0, 0, 0, 255));
        engine.director().drawScene(engine.renderer());
        const wick::Image img = engine.renderer().readPixels();
        int lit = 0;
        // Steps over whole RGBA pixels and tests the red byte alone, which is enough to tell white
        // from black.
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            lit += img.rgba[i] > 200;
        EXPECT_GT(lit, 100); // white strokes on black

        const int id = engine.audio().play2d("chengyu/tone.mp3", false, 1.f);
        ASSERT_GT(id, 0);
        bool done = false;
        engine.audio().setFinishCallback(id, [&](int, const std::string&) { done = true; });
        // 79 steps of 0.025 s make 1.975 s, just short of the 2 s tone; the 0.05 s step after them
        // reaches 2.025 s and passes its end.
        for (int i = 0; i < 79; ++i)
            hp.audio->advance(0.025);
        EXPECT_FALSE(done);
        hp.audio->advance(0.05);
        EXPECT_TRUE(done);
    }
    // Runs after the block above has closed, so the engine and its file services are gone before
    // their folder is.
    fs::remove_all(dir);
}

} // namespace
