/*
 * Checks the script path from command line to screenshot in separate parts: reading a script file
 * within its size bound, parsing it into commands, running them against a live app, and the
 * helpers for flags and JSON strings. The running test launches a tiny app through AppHarness,
 * hands a script to runScript, then judges the app by the PNG and JSON files the script wrote. The
 * parser, file, flag and escaping tests need no app and feed in tables of input, with values just
 * at and just past several limits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input/event_listener.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "runtime/command_line.h"
#include "runtime/json_writer.h"
#include "runtime/script.h"
#include "runtime/script_file.h"
#include "runtime/script_runner.h"
#include "support/app_harness.h"
#include "support/temp_folder.h"

using namespace wick;
using testing_support::AppHarness;

namespace {

// A tiny app for the pipeline: a red-tinted square at the lower left that turns green when tapped, and
// a label. It stands in for the real app so the script runner, input, drawing and screenshots
// are checked on their own.
class SquareApp final : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& e = Engine::current();
        e.director().setAnimationInterval(0.025);
        auto scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer);
        Image white(100, 100);
        for (auto& b : white.rgba)
            b = 255;
        // A white square tinted red; the tap tints it green.
        auto square = Sprite::createWithTexture(e.renderer().createTexture(white));
        // Tinting multiplies the white texels by the colour, so the texture must be white for the
        // pixel checks to find exact 255 and 0 channels.
        square->setColor(Color3B{255, 0, 0});
        square->setPosition(50, 50);
        layer->addChild(square);
        auto label = Label::createWithSystemFont(e.nodeContext(), "成语故事", 40);
        label->setTextColor(Color4B(255, 255, 255, 255));
        label->setPosition(240, 600);
        layer->addChild(label);
        auto touch = EventListenerTouchOneByOne::create();
        Sprite* sq = square.get();
        touch->onTouchBegan = [sq](Touch* t) {
            if (sq->getBoundingBox().containsPoint(t->getLocation()))
                sq->setColor(Color3B{0, 255, 0});
            return true;
        };
        e.eventDispatcher().addListenerWithSceneGraphPriority(touch, layer.get());
        e.director().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Four bytes a pixel, rows from the top: in a 480 wide image (50, 750) starts at byte (750 *
    // 480 + 50) * 4 = 1440200. Nothing checks the range, so x and y must lie inside the image.
    [[nodiscard]] const uint8_t* at(int x, int yFromTop) const {
        return rgba.data() + (static_cast<size_t>(yFromTop) * w + x) * 4;
    }
};

// Reads a PNG into tightly packed RGBA rows, top row first. An unreadable file gives a 0 by 0
// image, which a size check in the caller turns into a test failure.
Png readPng(const std::string& path) {
    Png out;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s)
        return out;
    // RGBA32 names the byte order in memory, so channel 0 is red on any machine and whatever
    // format the PNG was loaded in.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    out.w = c->w;
    out.h = c->h;
    out.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    // Copied row by row because the surface's pitch can be larger than w * 4; one copy of the
    // whole block would then skew the rows.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * c->w * 4,
                    static_cast<uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return out;
}

} // namespace

TEST(ScriptRun, ScreenshotShowsTheShapesTextAndTheTapsEffect) {
    AppHarness::Config cfg;
    cfg.factory = [] { return std::make_unique<SquareApp>(); };
    AppHarness h(cfg);
    ASSERT_TRUE(h.launch());
    const std::string dir = h.writableDir() + "shots";
    // The comment after the first shot must not end up in its file name, as before.png is opened
    // below. The tap falls between the two shots, so a change in the square's colour comes from
    // it.
    const int code = runtime::runScript(
        h.host(), "wait 0.1\nshot before   # a comment\ntap 10 6\nwait 0\nshot after\ndump state\n", dir);
    ASSERT_EQ(code, 0);
    const Png before = readPng(dir + "/before.png");
    const Png after = readPng(dir + "/after.png");
    ASSERT_EQ(before.w, 480);
    ASSERT_EQ(before.h, 800);
    // The square covers x 0..100, y 0..100 from the bottom: rows 700..799 from the top.
    EXPECT_EQ(before.at(50, 750)[0], 255);
    EXPECT_EQ(before.at(50, 750)[1], 0);
    EXPECT_EQ(after.at(50, 750)[0], 0);
    EXPECT_EQ(after.at(50, 750)[1], 255);
    EXPECT_EQ(before.at(200, 750)[0], 0) << "outside the square is the black clear colour";
    // The label around (240, 600) from the bottom, i.e. row 200 from the top, has lit pixels.
    int lit = 0;
    // Four glyphs of size 40 centred on x = 240 span about 160 to 320, and 20 rows either side of
    // row 200 cover their height: 6400 pixels, of which the strokes must light more than 200.
    for (int y = 180; y < 220; ++y)
        for (int x = 160; x < 320; ++x)
            lit += after.at(x, y)[0] > 128 ? 1 : 0;
    EXPECT_GT(lit, 200) << "the Chinese text is drawn";
    std::ifstream dump(dir + "/state.json");
    std::stringstream ss;
    ss << dump.rdbuf();
    EXPECT_NE(ss.str().find("\"scene\":\"wick::Layer\""), std::string::npos) << ss.str().substr(0, 200);
    EXPECT_NE(ss.str().find("\"text\":\"成语故事\""), std::string::npos);
}

TEST(ScriptParse, ReadsEveryCommandAndNamesTheBadLine) {
    const auto ok = runtime::parseScript(
        "# tour\nwait 1.5\ntap 50 23\ndown 1 2\nmove 3 4\nup 5 6\ndrag 10 20 30 40 0.5\nback\nkey 6\n"
        "type 守株待兔 #1\nerase 2\nshot a_b-1\ndump d\nquit\n");
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    ASSERT_EQ(ok.commands.size(), 13u);
    EXPECT_EQ(runtime::parseScript("wait 0\n\v\n\f # a comment\nquit\n").commands.size(), 2u)
        << "lines of other white space are blank";
    EXPECT_EQ(ok.commands[0].seconds, 1.5);
    EXPECT_EQ(ok.commands[5].x2, 30.f);
    EXPECT_EQ(ok.commands[5].seconds, 0.5);
    EXPECT_EQ(ok.commands[8].text, "守株待兔 #1") << "type keeps its text verbatim";
    EXPECT_TRUE(runtime::parseScript("tap -1000 1000\n").error.empty()) << "off the window is a position";
    struct Bad {
        std::string script;
        int line;
    };
    for (const auto& b :
         {Bad{"wait 1\nwait x\n", 2}, Bad{"tap 1\n", 1}, Bad{"\n\nfly 1 2\n", 3}, Bad{"shot ../x\n", 1},
          Bad{"wait -1\n", 1}, Bad{"erase -3\n", 1}, Bad{"wait 1e15\n", 1}, Bad{"drag 1 2 3 4 1e9\n", 1},
          Bad{"erase 999999999\n", 1}, Bad{"tap 1e39 5\n", 1}, Bad{"wait 0\ndown 50 -1001\n", 2}}) {
        const auto r = runtime::parseScript(b.script);
        EXPECT_EQ(r.errorLine, b.line) << b.script;
        // One bad line discards the whole script: the valid first line of the opening case must
        // not be returned either.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptFile, OnlyARegularFileWithinTheBoundIsRead) {
    wick::test::TempFolder folder;
    const std::string fifo = folder.file("script.fifo");
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
    // a reader that opens it plainly would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string atBound(runtime::kMaxScriptBytes, '#');
    std::ofstream(folder.file("tour.txt"), std::ios::binary) << "wait 1\nquit\n";
    std::ofstream(folder.file("empty.txt"), std::ios::binary) << "";
    std::ofstream(folder.file("at_bound.txt"), std::ios::binary) << atBound;
    std::ofstream(folder.file("beyond.txt"), std::ios::binary) << atBound << "\n";

    const struct {
        std::string path;
        std::string text;  // when read
        std::string error; // a part of the message when refused
    } cases[] = {
        {folder.file("tour.txt"), "wait 1\nquit\n", ""},
        {folder.file("empty.txt"), "", ""},
        {folder.file("at_bound.txt"), atBound, ""},
        {folder.file("beyond.txt"), "", "is larger than 1048576 bytes"},
        {folder.path(), "", "is a folder, not a file"},
        {"/dev/zero", "", "is not a regular file"},
        {fifo, "", "is not a regular file"}, // and not waited on
        {folder.file("missing.txt"), "", "cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto r = runtime::readScriptFile(c.path);
        if (c.error.empty()) {
            EXPECT_EQ(r.error, "") << c.path;
            // Compared inside EXPECT_TRUE so that a mismatch doesn't print a megabyte of text.
            EXPECT_TRUE(r.text == c.text) << c.path;
        } else {
            EXPECT_EQ(r.error, "script " + c.path + ": " + c.error);
            EXPECT_TRUE(r.text.empty()) << c.path;
        }
    }
}

TEST(CommandLine, FlagsAndErrors) {
    auto r = runtime::parseCommandLine({"--assets", "a", "--writable", "w", "--size", "720x1600", "--headless",
                                        "--script", "s.txt", "--screenshots", "out", "--server-base", "http://x"});
    ASSERT_TRUE(r.error.empty());
    EXPECT_EQ(r.options.windowSize, Size(720, 1600));
    EXPECT_EQ(r.options.mode, runtime::RunModeChoice::Headless);
    EXPECT_EQ(r.options.serverBase, "http://x");
    for (auto bad : std::vector<std::vector<std::string>>{{"--size", "0x5"},
                                                          {"--size", "big"},
                                                          {"--size", "99999x99999"},
                                                          {"--size", "8193x800"},
                                                          {"--size", "480x8193"},
                                                          {"--script"},
                                                          {"--bogus"}})
        EXPECT_FALSE(runtime::parseCommandLine(bad).error.empty()) << bad[0] << " " << bad.back();
    EXPECT_EQ(runtime::parseCommandLine({"--size", "8192x8192"}).options.windowSize, Size(8192, 8192))
        << "the largest the renderer draws";
}

TEST(AppHostStart, AMissingAssetsFolderRefusesToStart) {
    AppHarness::Config cfg;
    cfg.assetsDir = "/nonexistent/fablewick-assets/";
    AppHarness h(cfg);
    EXPECT_FALSE(h.launch());
}

TEST(JsonEscape, QuotesControlsAndBytesThatAreNotUtf8) {
    struct Case {
        std::string in, out;
    };
    // The last case has 0xff, which never occurs in UTF-8, and ed a0 80, a surrogate encoded as
    // three bytes, which UTF-8 forbids. Each of the four bad bytes becomes its own U+FFFD (ef bf
    // bd), so four replacements stand between x and y.
    for (const auto& c : {Case{"成语 \"a\"\\", "\"成语 \\\"a\\\"\\\\\""}, Case{"a\nb\x01", "\"a\\nb\\u0001\""},
                          Case{"x\xff\xed\xa0\x80y", "\"x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdy\""}})
        EXPECT_EQ(runtime::jsonEscape(c.in), c.out) << c.in;
}
