// Frames of the app's real screens (the menu, the story player) in the headless software
// renderer, as a share of the 25 ms frame interval ("of_interval"): the app is driven to the
// screen through the same host and script commands as a tour, then each iteration steps one
// frame and draws it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "engine/engine.h"
#include "runtime/app_host.h"

namespace {
namespace fs = std::filesystem;
constexpr double kInterval = 0.025;

std::unique_ptr<runtime::AppHost> startApp() {
    runtime::Options o;
    o.assetsDir = FABLEWICK_BUILT_ASSETS;
    o.writableDir = (fs::temp_directory_path() / ("fablewick-bench-screens-" + std::to_string(::getpid()))).string();
    fs::remove_all(o.writableDir);
    o.mode = runtime::RunModeChoice::Headless;
    auto host = std::make_unique<runtime::AppHost>(o, [] { return std::make_unique<AppDelegate>(); });
    if (!host->start())
        return nullptr;
    return host;
}

// `eachFrame`, when given, is what the user does before each frame.
void frames(benchmark::State& state, const std::function<void(runtime::AppHost&)>& reach,
            const std::function<void(runtime::AppHost&)>& eachFrame = {}) {
    auto host = startApp();
    if (!host) {
        state.SkipWithError("the app did not start (build the content first)");
        return;
    }
    reach(*host);
    wick::Engine& e = host->engine();
    for (auto _ : state) {
        if (eachFrame)
            eachFrame(*host);
        host->advance(kInterval);
        e.render();
    }
    state.counters["of_interval"] = benchmark::Counter(static_cast<double>(state.iterations()) * kInterval,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first start's menu under the consent dialog, with its title, sun and fireworks moving.
void BM_MenuWithConsent(benchmark::State& state) {
    frames(state, [](runtime::AppHost& h) { h.advance(3.0); });
}

void BM_Menu(benchmark::State& state) {
    frames(state, [](runtime::AppHost& h) {
        h.advance(0.1);
        h.tap(68, 22); // agree
        h.advance(3.0);
    });
}

// The feedback form holding 400 characters (about 25 lines, scrolled), with the caret blinking;
// and the same form while the user types: one character added or deleted every frame, so the
// wrapped text is laid out and rasterised again each frame.
void reachFeedbackWithLongText(runtime::AppHost& h) {
    h.advance(0.1);
    h.tap(68, 22); // agree
    h.advance(3.0);
    h.tap(91, 52); // feedback
    h.advance(1.5);
    h.tap(50, 55); // the text box
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += i % 20 == 19 ? "，" : "字";
    h.type(text);
    h.advance(0.1);
}

void BM_FeedbackForm(benchmark::State& state) { frames(state, reachFeedbackWithLongText); }

void BM_FeedbackFormTyping(benchmark::State& state) {
    bool add = true;
    frames(state, reachFeedbackWithLongText, [&add](runtime::AppHost& h) {
        if (add)
            h.type("成");
        else
            h.erase(1);
        add = !add;
    });
}

// The story player while a recording plays: the disc turns every frame, the slider and the time
// label move ten times a second.
// The player with its recording playing and the disc turning. The first story lasts 81 s of the
// app's clock; before it ends (and the disc stops) the story is opened again, untimed.
void BM_StoryPlayer(benchmark::State& state) {
    constexpr int kFramesAPlay = 1600; // 40 s
    int played = 0;
    frames(
        state,
        [](runtime::AppHost& h) {
            h.advance(0.1);
            h.tap(68, 22); // agree
            h.advance(3.0);
            h.tap(50, 23); // start
            h.advance(1.5);
            h.tap(50, 63); // the stories
            h.advance(1.5);
            h.tap(50, 75); // the first story
            h.advance(1.5);
        },
        [&](runtime::AppHost& h) {
            if (++played < kFramesAPlay)
                return;
            played = 0;
            state.PauseTiming();
            h.back(); // to the list
            h.advance(1.5);
            h.tap(50, 75);
            h.advance(1.5);
            state.ResumeTiming();
        });
}

} // namespace

BENCHMARK(BM_MenuWithConsent)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Menu)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FeedbackForm)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FeedbackFormTyping)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StoryPlayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
