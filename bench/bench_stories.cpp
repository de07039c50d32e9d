// The story player's two screens on the real database: the story list set up with every story
// (query, rows kept, list built, one frame drawn) and the player set up on one story (its two
// queries, the recording started on the mixer engine, one frame drawn), each timed in turn with
// the bare SQLite statements that read the same rows, reported as "ratio" = screen / bare, with
// the screen split into its set-up ("setup_ms": queries, nodes, the play started) and its first
// drawing ("first_frame_ms": text laid out and rasterised, the frame drawn). The player's
// "ready_ms" is how long the mixer then takes to decode the recording until it sounds (not part
// of the ratio). Run after the content build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/backends/null/null_platform.h"
#include "engine/backends/posix/asset_paths.h"
#include "engine/backends/sdl/mixer_device.h"
#include "engine/backends/sdl/sdl_image_decoder.h"
#include "engine/backends/sdl/sdl_mixer_audio_engine.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_text_engine.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "stories/game629_detail_sence.h"
#include "stories/game629_search_sence.h"

namespace {

const std::string kAssets = FABLEWICK_BUILT_ASSETS;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Steps `statement` (with `bound` as its one text value when given) and reads every column of
// every row as text, as the access class does.
size_t readAll(sqlite3* db, const char* statement, const std::string* bound = nullptr) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, statement, -1, &st, nullptr);
    if (bound)
        sqlite3_bind_text(st, 1, bound->c_str(), -1, SQLITE_TRANSIENT);
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            bytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
        }
    }
    sqlite3_finalize(st);
    return bytes;
}

sqlite3* openDatabase() {
    sqlite3* db = nullptr;
    sqlite3_open_v2((kAssets + "fablewick.db3").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

// The list's statement with nothing around it: open, read every row's three texts, close.
size_t bareList() {
    sqlite3* db = openDatabase();
    const size_t bytes = readAll(db, "select id, d_title, d_file from t_fablewick order by d_title");
    sqlite3_close(db);
    return bytes;
}

// The player's two statements for one story: its row, then the idiom of its title.
size_t barePlayer(int storyId, const std::string& title) {
    sqlite3* db = openDatabase();
    size_t bytes = readAll(db, ("select * from t_fablewick where id =" + std::to_string(storyId)).c_str());
    bytes += readAll(db, "select * from cy where name = ?", &title);
    sqlite3_close(db);
    return bytes;
}

struct Story {
    int id;
    std::string title;
};

std::vector<Story> allStories() {
    std::vector<Story> out;
    sqlite3* db = openDatabase();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select id, d_title from t_fablewick order by d_title", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

struct Timing {
    double setUp = 0.0;
    double firstFrame = 0.0;
};

// An engine as a headless run has it (offscreen software drawing, the real font and images),
// with the recordings on the mixer (the dummy driver unless another is asked for), and a working
// copy of the database of its own.
struct StoriesEngine {
    std::string dir;
    std::unique_ptr<wick::Engine> engine;
    wick::SdlMixerAudioEngine* mixer = nullptr;

    StoriesEngine() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = (std::filesystem::temp_directory_path() / ("fablewick-bench-stories-" + std::to_string(::getpid())))
                  .string() +
              "/";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(kAssets + "fablewick.db3", dir + "fablewick.db3",
                                   std::filesystem::copy_options::overwrite_existing);
        wick::Engine::Platform p;
        p.files = std::make_unique<wick::FileUtils>(std::vector<std::string>{kAssets}, dir);
        p.renderer = wick::SdlRenderer::createOffscreen(480, 800);
        p.imageDecoder = std::make_unique<wick::SdlImageDecoder>();
        if (auto face = wick::SdlTextEngine::findDefaultFace(kAssets))
            p.textEngine = std::make_unique<wick::SdlTextEngine>(*face);
        p.mainQueue = std::make_shared<wick::MainThreadQueue>();
        if (auto device = wick::MixerDevice::open()) {
            auto audio = std::make_unique<wick::SdlMixerAudioEngine>(device, wick::filesAssetResolver(*p.files),
                                                                     p.mainQueue.get());
            mixer = audio.get();
            p.audio = std::move(audio);
        }
        wick::fillNullServices(p, wick::Size(480, 800));
        engine = std::make_unique<wick::Engine>(std::move(p), wick::Size(480, 800), wick::RunMode::Headless);
        (void)engine->configuration().loadFromFile(engine->files(), "strings.plist");
        engine->director().runWithScene(wick::Scene::create());
    }
    ~StoriesEngine() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    // What a scene change gives the user: the new screen set up by `make`, running, and drawn
    // once. Adds the set-up and the first drawing (text laid out and rasterised there) to `timing`.
    template <typename Make> void show(Make make, Timing& timing) {
        const auto t0 = Clock::now();
        engine->director().replaceScene(make());
        engine->frame(0.f);
        const auto t1 = Clock::now();
        engine->render();
        const auto t2 = Clock::now();
        timing.setUp += seconds(t0, t1);
        timing.firstFrame += seconds(t1, t2);
    }
};

void report(benchmark::State& state, double bare, const Timing& t) {
    const double n = static_cast<double>(state.iterations());
    const double screen = t.setUp + t.firstFrame;
    state.counters["ratio"] = bare > 0.0 ? screen / bare : 0.0;
    state.counters["bare_ms"] = bare * 1e3 / n;
    state.counters["screen_ms"] = screen * 1e3 / n;
    state.counters["setup_ms"] = t.setUp * 1e3 / n;
    state.counters["first_frame_ms"] = t.firstFrame * 1e3 / n;
}

void BM_StoryList_Ratio(benchmark::State& state) {
    StoriesEngine s;
    double bare = 0.0;
    Timing timing;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bareList());
        bare += seconds(t0, Clock::now());
        s.show([] { return Game629SearchSence::createScene(); }, timing);
    }
    auto* list =
        dynamic_cast<Game629SearchSence*>(s.engine->director().getCurrentScreen()->getChildren().front().get());
    state.counters["rows"] = list ? static_cast<double>(list->rowCount()) : 0.0;
    report(state, bare, timing);
}

// Story after story, so that every recording is a new one for the mixer (it keeps the last two
// decoded) and every query a first one for its rows.
void BM_StoryPlayer_Ratio(benchmark::State& state) {
    StoriesEngine s;
    const auto stories = allStories();
    if (stories.empty() || !s.mixer) {
        state.SkipWithError("no stories, or no audio device");
        return;
    }
    double bare = 0.0, ready = 0.0;
    Timing timing;
    size_t next = 0;
    for (auto _ : state) {
        const Story& story = stories[next++ % stories.size()];
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(barePlayer(story.id, story.title));
        bare += seconds(t0, Clock::now());
        s.show([&] { return Game629DetailSence::createScene(story.id); }, timing);
        state.PauseTiming();
        const auto t1 = Clock::now();
        s.mixer->waitForDecodes();
        ready += seconds(t1, Clock::now());
        state.ResumeTiming();
    }
    report(state, bare, timing);
    state.counters["ready_ms"] = ready * 1e3 / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_StoryList_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoryPlayer_Ratio)->Unit(benchmark::kMillisecond)->Iterations(264);
BENCHMARK_MAIN();
