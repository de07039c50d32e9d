// Launch to menu: the app from applicationDidFinishLaunching until the main menu runs, against
// decoding the loading scene's 59 images one after the other on one thread (the least that work
// can cost). Each iteration measures both, so the counter "ratio" compares them in one run.
//
// Two loops drive the frames:
// - headless (BM_LaunchToMenuHeadless): each frame first waits for the decodes queued so far, as
//   scripted runs do, so the menu comes in the first frame;
// - window-style (BM_LaunchToMenuMainThread): frames run back to back and take only the decodes
//   that have finished, as the window loop does. "max_frame_ms" is the longest frame on the main
//   thread after the launch call ("setup_ms") and "main_busy_ms" the main thread's whole share:
//   both stay far below "decode_ms" when the main thread never waits on a decode.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/app_delegate.h"
#include "data/database_copy_gate.h"
#include "engine/engine.h"
#include "engine/render/image_decoder.h"
#include "engine/scene/scene.h"
#include "engine/services/file_utils.h"
#include "headless_engine.h"
#include "shell/loading_sence.h"
#include "shell/menu_sence.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A writable folder that already holds the working database copy, so the copy thread only compares
// it with the asset and does not copy into the next iteration.
const std::string& writableDir() {
    static const std::string s_dir = [] {
        fs::path p = fs::temp_directory_path() / ("fablewick-bench-launch-" + std::to_string(::getpid()));
        fs::create_directories(p);
        fs::copy_file(fs::path(FABLEWICK_BUILT_ASSETS) / "fablewick.db3", p / "fablewick.db3",
                      fs::copy_options::overwrite_existing);
        return p.string() + "/";
    }();
    return s_dir;
}

std::unique_ptr<wick::Engine> makeEngine(wick::RunMode mode, const std::string& writable = writableDir()) {
    return makeHeadlessEngine(FABLEWICK_BUILT_ASSETS, writable, mode);
}

bool menuRuns(wick::Engine& e) {
    wick::Scene* s = e.director().getCurrentScreen();
    return s && !s->getChildren().empty() && dynamic_cast<MenuSence*>(s->getChildren().front().get());
}

// Decodes the 59 images with the engine's decoder, one after the other on this thread.
double decodeAllOnOneThread(wick::Engine& e) {
    const auto t0 = Clock::now();
    for (const auto& file : LoadingSence::preloadImages()) {
        auto bytes = e.files().readFile(e.files().fullPathForFilename(file));
        if (bytes)
            benchmark::DoNotOptimize(e.imageDecoder().decode(*bytes));
    }
    return msSince(t0);
}

struct LaunchResult {
    double launchMs = 0;
    double setupMs = 0; // the delegate's launch call: strings, the loading scene, the 59 requests
    double maxFrameMs = 0;
    double busyMs = 0;
    int frames = 0;
};

// `pause` between frames: the window loop waits for the next frame instead of spinning, which on a
// machine with few cores leaves them to the decoders.
LaunchResult launchToMenu(wick::Engine& e, std::chrono::microseconds pause = {}) {
    LaunchResult r;
    AppDelegate app;
    app.initSurfaceAttrs();
    const auto t0 = Clock::now();
    const auto launch0 = Clock::now();
    app.applicationDidFinishLaunching();
    r.setupMs = msSince(launch0);
    r.busyMs = r.setupMs;
    while (!menuRuns(e) && r.frames < 100000) {
        const auto f0 = Clock::now();
        e.frame(0.025f);
        const double f = msSince(f0);
        r.busyMs += f;
        r.maxFrameMs = std::max(r.maxFrameMs, f);
        ++r.frames;
        if (!menuRuns(e)) {
            if (pause.count() > 0)
                std::this_thread::sleep_for(pause);
            else
                std::this_thread::yield();
        }
    }
    r.launchMs = msSince(t0);
    return r;
}

void runLaunch(benchmark::State& state, wick::RunMode mode) {
    double launch = 0, decode = 0, maxFrame = 0, busy = 0, frames = 0, setup = 0;
    for (auto _ : state) {
        auto engine = makeEngine(mode);
        const LaunchResult r = launchToMenu(*engine);
        const double d = decodeAllOnOneThread(*engine);
        state.SetIterationTime(r.launchMs / 1000.0);
        launch += r.launchMs;
        decode += d;
        maxFrame = std::max(maxFrame, r.maxFrameMs);
        busy += r.busyMs;
        setup += r.setupMs;
        frames += r.frames;
        engine.reset();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["launch_ms"] = launch / n;
    state.counters["decode_ms"] = decode / n;
    state.counters["ratio"] = launch / decode;
    state.counters["main_busy_ms"] = busy / n;
    state.counters["setup_ms"] = setup / n;
    state.counters["max_frame_ms"] = maxFrame;
    state.counters["frames"] = frames / n;
}

// A first start as a user has it: an empty writable folder, frames back to back as in the window,
// and the clock stops only when the menu runs and the database copy it starts is written (the
// first query could run). Against the 59 decodes on one thread, in the same iteration.
void BM_FirstStartToMenuWithCopy(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("fablewick-bench-first-" + std::to_string(::getpid()));
    double launch = 0, decode = 0, copyWait = 0, menu = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string writable = dir.string() + "/";
        auto engine = makeEngine(wick::RunMode::Window, writable);
        const auto t0 = Clock::now();
        menu += launchToMenu(*engine, std::chrono::milliseconds(1)).launchMs;
        const auto t1 = Clock::now();
        const std::string working = writable + LoadingSence::kDatabaseName;
        // The file counts as being written from the menu's frame until the copy thread ends.
        (void)DatabaseCopyGate::waitUntilWritten(working, std::chrono::seconds(10));
        const double total = msSince(t0);
        copyWait += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        if (!fs::exists(working))
            state.SkipWithError("the database was not copied");
        const double d = decodeAllOnOneThread(*engine);
        state.SetIterationTime(total / 1000.0);
        launch += total;
        decode += d;
        engine.reset();
    }
    fs::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["launch_ms"] = launch / n;
    state.counters["menu_ms"] = menu / n;
    state.counters["menu_ratio"] = menu / decode;
    state.counters["copy_after_menu_ms"] = copyWait / n;
    state.counters["decode_ms"] = decode / n;
    state.counters["ratio"] = launch / decode; // with the copy
}

void BM_LaunchToMenuHeadless(benchmark::State& state) { runLaunch(state, wick::RunMode::Headless); }
void BM_LaunchToMenuMainThread(benchmark::State& state) { runLaunch(state, wick::RunMode::Window); }

// The copy thread at every start after the first: it compares the working copy with the packaged
// database before the first query may run, against copying it as the first start does (read,
// write, flush, rename). "ratio" is check / copy.
void BM_DatabaseCheckAgainstCopy(benchmark::State& state) {
    auto files = std::make_shared<wick::FileUtils>(std::vector<std::string>{FABLEWICK_BUILT_ASSETS}, writableDir());
    double check = 0, copy = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        LoadingSence::preDBThread(files); // the copy in place equals the asset: compared only
        const double c = msSince(t0);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(LoadingSence::copyFileToWritablePath(*files, LoadingSence::kDatabaseName));
        copy += msSince(t1);
        check += c;
        state.SetIterationTime(c / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["check_ms"] = check / n;
    state.counters["copy_ms"] = copy / n;
    state.counters["ratio"] = check / copy;
}

BENCHMARK(BM_DatabaseCheckAgainstCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LaunchToMenuHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LaunchToMenuMainThread)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstStartToMenuWithCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
