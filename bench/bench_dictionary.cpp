// The dictionary's searches on the real database: the bare SQLite statement against the search
// screen's whole path from the search button to the list shown (query, rows kept, list rebuilt,
// one frame drawn in the software renderer), in the same run; the *_Ratio benchmarks time both in
// turn and report screen / bare as "ratio". Run after the content build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "data/resources_db_sqlite_manager.h"
#include "dictionary/game100_search_sence.h"
#include "dictionary/idiom_query.h"
#include "engine/backends/sdl/sdl_image_decoder.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_text_engine.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/scene/scene.h"

namespace {

const std::string kAssets = FABLEWICK_BUILT_ASSETS;
const char* kStatement = "select ID, name from cy where name like ? order by name";

// The same statement the screen runs, with nothing around it: open, prepare, bind, read every
// row's two texts, close.
size_t bareQuery(const std::string& path, const std::string& pattern) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kStatement, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        bytes += static_cast<size_t>(sqlite3_column_bytes(st, 0));
        bytes += static_cast<size_t>(sqlite3_column_bytes(st, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

struct DictionaryScreen {
    std::string dir;
    std::unique_ptr<wick::Engine> engine;
    Game100SearchSence* search = nullptr;

    DictionaryScreen() {
        dir =
            (std::filesystem::temp_directory_path() / ("fablewick-bench-dict-" + std::to_string(::getpid()))).string() +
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
        engine = std::make_unique<wick::Engine>(std::move(p), wick::Size(480, 800), wick::RunMode::Headless);
        (void)engine->configuration().loadFromFile(engine->files(), "strings.plist");
        auto scene = Game100SearchSence::createScene();
        search = dynamic_cast<Game100SearchSence*>(scene->getChildren().front().get());
        engine->director().runWithScene(scene);
        engine->frame(0.f);
        engine->render();
    }
    ~DictionaryScreen() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void bare(benchmark::State& state, const std::string& pattern) {
    const std::string path = kAssets + "fablewick.db3";
    for (auto _ : state)
        benchmark::DoNotOptimize(bareQuery(path, pattern));
}

void screen(benchmark::State& state, int mode, const std::string& word) {
    DictionaryScreen s;
    for (auto _ : state) {
        s.search->changeListView(mode, word);
        s.engine->frame(0.025f);
        s.engine->render();
    }
    state.counters["rows"] = static_cast<double>(s.search->rowCount());
    state.counters["live_items"] = static_cast<double>(s.search->list()->getLiveItemCount());
}

// The query through the resource database access alone (rows converted, no screen).
void rowsOnly(benchmark::State& state, int mode, const std::string& word) {
    ResourcesDbSqliteManager db(kAssets + "fablewick.db3");
    for (auto _ : state)
        benchmark::DoNotOptimize(idiom_query::search(db, mode, word));
}

// Both paths in turn in every iteration, so the "ratio" counter (screen / bare) compares them under
// the same machine load.
void ratio(benchmark::State& state, int mode, const std::string& word, const std::string& pattern) {
    DictionaryScreen s;
    const std::string path = kAssets + "fablewick.db3";
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0.0, screenSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bareQuery(path, pattern));
        const auto t1 = Clock::now();
        s.search->changeListView(mode, word);
        s.engine->frame(0.025f);
        s.engine->render();
        const auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        screenSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = bareSeconds > 0.0 ? screenSeconds / bareSeconds : 0.0;
    state.counters["bare_ms"] = bareSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["screen_ms"] = screenSeconds * 1e3 / static_cast<double>(state.iterations());
}

void BM_AllIdioms_BareQuery(benchmark::State& st) { bare(st, "%"); }
void BM_AllIdioms_RowsOnly(benchmark::State& st) { rowsOnly(st, 1, ""); }
void BM_AllIdioms_SearchScreen(benchmark::State& st) { screen(st, 1, ""); }
// The screen's fixed cost (list rebuilt, count relabelled, one frame) with a word that matches nothing.
void BM_NoMatch_SearchScreen(benchmark::State& st) { screen(st, 1, "无此成语之词"); }
void BM_ContainsYi_BareQuery(benchmark::State& st) { bare(st, "%一%"); }
void BM_ContainsYi_SearchScreen(benchmark::State& st) { screen(st, 1, "一"); }
void BM_AllIdioms_Ratio(benchmark::State& st) { ratio(st, 1, "", "%"); }
void BM_ContainsYi_Ratio(benchmark::State& st) { ratio(st, 1, "一", "%一%"); }

} // namespace

BENCHMARK(BM_AllIdioms_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_RowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoMatch_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
