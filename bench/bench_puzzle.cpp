// The puzzle screen in the headless software renderer at 480 x 800, on the built content:
// - BM_SetUp36_FirstVisit / BM_SetUp36_Again: building the scene of a 36-tile level (level 6) and
//   drawing its first frame, with the images and text rasters dropped before each iteration (the
//   first visit after start: nothing of the puzzle is preloaded) and with both kept (a replay);
// - BM_BusiestFrame: one frame with every tile, the clock bar, a round message on its way, the
//   sparkle over the tiles just found and a point image in flight.
// The counter "of_interval" is the share of the 25 ms frame interval that one iteration costs
// (0.1 = 10 %). Run after the content build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/text_raster_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "headless_engine.h"
#include "puzzle/game_sence55.h"
#include "puzzle/puzzle_levels.h"

namespace {

const std::string kAssets = FABLEWICK_BUILT_ASSETS;
constexpr int kLevel = 6;
constexpr double kInterval = 0.025;

// The engine of a headless run.
struct PuzzleScreen {
    std::string dir;
    std::unique_ptr<wick::Engine> engine;

    PuzzleScreen() {
        dir = (std::filesystem::temp_directory_path() / ("fablewick-bench-puzzle-" + std::to_string(::getpid())))
                  .string() +
              "/";
        std::filesystem::create_directories(dir);
        engine = makeHeadlessEngine(kAssets, dir);
        (void)engine->configuration().loadFromFile(engine->files(), "strings.plist");
        engine->director().setAnimationInterval(kInterval);
    }
    ~PuzzleScreen() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    // Builds the level's scene, runs it and draws its first frame.
    GameSence55* open() {
        auto scene = GameSence55::createScene(kLevel);
        auto* layer = dynamic_cast<GameSence55*>(scene->getChildren().front().get());
        engine->director().replaceScene(scene);
        engine->frame(0.f);
        engine->render();
        return layer;
    }

    void tap(const wick::Node* node) {
        const wick::Vec2 at = node->getPosition();
        engine->director().handleTouch({wick::TouchInput::Phase::Began, at});
        engine->director().handleTouch({wick::TouchInput::Phase::Ended, at});
    }

    // Taps the tiles of idiom k of the level, found by their texts.
    void spell(GameSence55* s, int k) {
        const int first = puzzle_levels::charRange(kLevel).first + puzzle_levels::kIdiomLength * (k - 1);
        std::vector<int> taken;
        for (int i = 0; i < puzzle_levels::kIdiomLength; ++i) {
            const std::string text = puzzle_levels::charText(engine->configuration(), first + i);
            for (int p = 1; p <= s->round().tileCount(); ++p) {
                if (s->tileLabel(p)->isVisible() && s->tileLabel(p)->getString() == text &&
                    std::find(taken.begin(), taken.end(), p) == taken.end()) {
                    taken.push_back(p);
                    tap(s->tileBackground(p));
                    break;
                }
            }
        }
    }

    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kInterval)
            engine->frame(static_cast<float>(kInterval));
    }

    // The busiest moment: idiom 1 just found (its sparkle and point image start) and its
    // explanation closed, idiom 2 chosen (its round message starts), 32 tiles left, the clock bar
    // running.
    GameSence55* busiest() {
        GameSence55* s = open();
        spell(s, 1);
        run(1.8); // the round message (1.75 s) has ended
        if (s->chengYuInfoBg()->isVisible())
            tap(s->chengYuInfoBg());
        spell(s, 2);
        engine->frame(static_cast<float>(kInterval));
        return s;
    }
};

// Visible children of the layer whose image starts with `prefix`.
double shown(const GameSence55* s, const std::string& prefix) {
    double n = 0;
    for (const auto& child : s->getChildren())
        n += child->isVisible() && child->describeImage().rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void reportShare(benchmark::State& state) {
    state.counters["of_interval"] = benchmark::Counter(static_cast<double>(state.iterations()) * kInterval,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void setUp(benchmark::State& state, bool firstVisit) {
    PuzzleScreen screen;
    screen.open();
    for (auto _ : state) {
        if (firstVisit) {
            state.PauseTiming();
            screen.engine->director().replaceScene(wick::Scene::create());
            screen.engine->frame(0.f);
            screen.engine->textureCache().removeAll();
            screen.engine->textRasters().clear();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(screen.open());
    }
    reportShare(state);
}

void BM_SetUp36_FirstVisit(benchmark::State& state) { setUp(state, true); }
void BM_SetUp36_Again(benchmark::State& state) { setUp(state, false); }

void BM_BusiestFrame(benchmark::State& state) {
    PuzzleScreen screen;
    (void)screen.busiest();
    int frames = 0;
    double stepSeconds = 0.0, drawSeconds = 0.0;
    for (auto _ : state) {
        // The sparkle lasts 1.05 s: build the moment again before it is over.
        if (++frames == 30) {
            state.PauseTiming();
            (void)screen.busiest();
            frames = 0;
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        screen.engine->frame(static_cast<float>(kInterval));
        const auto t1 = std::chrono::steady_clock::now();
        screen.engine->render();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    reportShare(state);
    // The frame's two halves: the step (actions, the round's clock, layout) and the drawing.
    state.counters["step_ms"] = stepSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["draw_ms"] = drawSeconds * 1e3 / static_cast<double>(state.iterations());
    // What the measured frames showed (at the last rebuild).
    const GameSence55* s = screen.busiest();
    state.counters["tiles"] = shown(s, "game55_select_font_bg");
    state.counters["sparkles"] = shown(s, "eff4_");
    state.counters["messages"] = shown(s, "game55_msg_right_bg");
    state.counters["point_images"] = shown(s, "game55_point_add");
}

} // namespace

BENCHMARK(BM_SetUp36_FirstVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUp36_Again)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
