// The dictionary's searches on the real database: the bare SQLite statement against the search
// screen's whole path from the search button to the list shown (query, rows kept, list rebuilt,
// one frame drawn in the software renderer), in the same run; the *_Ratio benchmarks time both in
// turn and report screen / bare as "ratio". Run after the content build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "data/resources_db_sqlite_manager.h"
#include "dictionary/game100_search_sence.h"
#include "dictionary/idiom_name_index.h"
#include "dictionary/idiom_query.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "headless_engine.h"

namespace {

const std::string kAssets = FABLEWICK_BUILT_ASSETS;
const char* kStatement = idiom_query::kSearchStatement;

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

// The statement of a search in Latin letters with nothing around it: every idiom with its
// reading, each row's three texts read.
size_t bareReadingQuery(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, idiom_query::kReadingStatement, -1, &st, nullptr);
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 3; ++c)
            bytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

struct DictionaryScreen {
    std::string dir;
    std::unique_ptr<wick::Engine> engine;
    Game100SearchSence* search = nullptr;

    explicit DictionaryScreen(const std::string& database = kAssets + "fablewick.db3") {
        dir =
            (std::filesystem::temp_directory_path() / ("fablewick-bench-dict-" + std::to_string(::getpid()))).string() +
            "/";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(database, dir + "fablewick.db3", std::filesystem::copy_options::overwrite_existing);
        engine = makeHeadlessEngine(kAssets, dir);
        (void)engine->configuration().loadFromFile(engine->files(), "strings.plist");
        auto scene = Game100SearchSence::createScene();
        search = dynamic_cast<Game100SearchSence*>(scene->getChildren().front().get());
        engine->director().runWithScene(scene);
        engine->frame(0.f);
        engine->render();
    }
    // The user's pause before pressing: the names of the copy this screen opened read into memory
    // on the worker its first search started. False when they were not ready within the limit.
    bool waitForNameIndex() {
        return idiom_query::NameIndexCache::shared().waitFor(dir + "fablewick.db3", std::chrono::seconds(10)) !=
               nullptr;
    }
    // The search button pressed with `word` in the box in mode 1 (contains), then one frame drawn.
    void pressSearch(const std::string& word) {
        search->searchBox()->setText(word);
        search->modeGroup()->setSelectedButton(0);
        search->onButtonClicked(search->searchButton(), wick::Widget::TouchEventType::Ended);
        engine->frame(0.025f);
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

// The database with ten times the idioms: every idiom ten times over, under new IDs, the copies'
// names marked by a digit, so that they sort among the real ones. Made once per run.
const std::string& tenfoldDatabase() {
    static const std::string s_path = [] {
        std::string p =
            (std::filesystem::temp_directory_path() / ("fablewick-bench-10x-" + std::to_string(::getpid()) + ".db3"))
                .string();
        std::filesystem::copy_file(kAssets + "fablewick.db3", p, std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db,
                     "begin; create temp table base as select * from cy;"
                     "create temp table n(k); insert into n values (1),(2),(3),(4),(5),(6),(7),(8),(9);"
                     "insert into cy (ID, name) select base.ID + n.k * 1000000, base.name || n.k from base, n;"
                     "commit;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::atexit([] { std::filesystem::remove(s_path); });
        return p;
    }();
    return s_path;
}

// What a user gets: the screen freshly opened (its stored search listed, which starts reading the
// names into memory), a pause until they are read ("index_ready" 1; 0 if not within 10 s), then the
// search button pressed for every idiom (or with `word`), to the list drawn; against the bare
// statement (or `bareOf`) in the same iteration. `repeat` presses it once before the clock, as a
// second search of the same visit.
void firstSearch(benchmark::State& state, const std::string& database, bool repeat, const std::string& word = "",
                 size_t (*bareOf)(const std::string&) = nullptr) {
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0.0, screenSeconds = 0.0;
    size_t rows = 0;
    bool ready = true;
    for (auto _ : state) {
        DictionaryScreen s(database);
        ready = s.waitForNameIndex() && ready;
        if (repeat)
            s.pressSearch(word);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bareOf ? bareOf(database) : bareQuery(database, "%"));
        const auto t1 = Clock::now();
        s.pressSearch(word);
        const auto t2 = Clock::now();
        rows = s.search->rowCount();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        screenSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["index_ready"] = ready ? 1.0 : 0.0;
    state.counters["ratio"] = bareSeconds > 0.0 ? screenSeconds / bareSeconds : 0.0;
    state.counters["bare_ms"] = bareSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["screen_ms"] = screenSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["of_interval"] = screenSeconds / static_cast<double>(state.iterations()) / 0.025;
}

// Reading every name into memory (what the worker does once per database file), against the bare
// statement for every idiom in the same iteration.
void nameIndexBuild(benchmark::State& state, const std::string& database) {
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0.0, buildSeconds = 0.0;
    size_t rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bareQuery(database, "%"));
        const auto t1 = Clock::now();
        const auto index = idiom_query::NameIndex::build(database);
        const auto t2 = Clock::now();
        rows = index ? index->size() : 0;
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        buildSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ratio"] = bareSeconds > 0.0 ? buildSeconds / bareSeconds : 0.0;
    state.counters["bare_ms"] = bareSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["build_ms"] = buildSeconds * 1e3 / static_cast<double>(state.iterations());
}

// Scrolling through the whole list of every idiom on the real screen, as a share of the 25 ms frame
// interval: every frame brings items never seen before.
void BM_ScrollAllIdioms_Frame(benchmark::State& state) {
    DictionaryScreen s;
    s.pressSearch("");
    wick::ListView* list = s.search->list();
    using Clock = std::chrono::steady_clock;
    double seconds = 0.0;
    size_t index = 0;
    for (auto _ : state) {
        // A screenful on: the items of every frame are new, their names never drawn before.
        index = (index + 8) % s.search->rowCount();
        const auto t0 = Clock::now();
        list->jumpToItem(index, wick::Vec2(0.5f, 0.5f), wick::Vec2(0.5f, 0.5f));
        s.engine->frame(0.025f);
        s.engine->render();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["of_interval"] = seconds / static_cast<double>(state.iterations()) / 0.025;
    state.counters["live_items"] = static_cast<double>(list->getLiveItemCount());
}

void BM_AllIdioms_FirstSearch(benchmark::State& st) { firstSearch(st, kAssets + "fablewick.db3", false); }
void BM_AllIdioms_RepeatedSearch(benchmark::State& st) { firstSearch(st, kAssets + "fablewick.db3", true); }
void BM_AllIdioms_FirstSearch_TenfoldDatabase(benchmark::State& st) { firstSearch(st, tenfoldDatabase(), false); }
// The first search with a word in Latin letters ("yi", contains: some 3,000 idioms), against the
// bare statement of every idiom with its reading.
void BM_FirstPinyinSearch(benchmark::State& st) {
    firstSearch(st, kAssets + "fablewick.db3", false, "yi", &bareReadingQuery);
}

void BM_NameIndex_Build(benchmark::State& st) { nameIndexBuild(st, kAssets + "fablewick.db3"); }
void BM_NameIndex_Build_TenfoldDatabase(benchmark::State& st) { nameIndexBuild(st, tenfoldDatabase()); }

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

BENCHMARK(BM_AllIdioms_FirstSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AllIdioms_RepeatedSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FirstPinyinSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AllIdioms_FirstSearch_TenfoldDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NameIndex_Build)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NameIndex_Build_TenfoldDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScrollAllIdioms_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_RowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoMatch_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
