// The dictionary's searches on the real database: the bare SQLite statement against the search
// screen's whole path from the search button to the list shown (query, rows kept, list rebuilt,
// one frame drawn in the software renderer), in the same run; the *_Ratio benchmarks time both in
// turn and report screen / bare as "ratio". A search runs the statement until the names of the
// database file are in memory (read on a worker once per file), and is answered from them after:
// the benchmarks say which of the two they measure. Run after the content build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "common/persisted_keys.h"
#include "data/resources_db_sqlite_manager.h"
#include "dictionary/game100_search_sence.h"
#include "dictionary/idiom_name_index.h"
#include "dictionary/idiom_query.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "headless_engine.h"
#include "tenfold_database.h"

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

// Keeps the names of every other database file out of memory while it is asked to: the process
// reads the names of one file at a time, so a read of this (tenfold) file under way makes every
// search of another file run the statement, as a user's search does before its names are read.
class NamesNotInMemory {
public:
    explicit NamesNotInMemory(std::string blocker) : m_blocker(std::move(blocker)) {}
    // Starts a new read of the blocker's names, once any read under way has ended. Call before
    // each measured search, outside the clock.
    void hold() {
        auto& cache = idiom_query::NameIndexCache::shared();
        (void)cache.waitFor(m_blocker, std::chrono::seconds(10));
        // A new modification time makes it another file, whose names are read anew.
        std::filesystem::last_write_time(m_blocker,
                                         std::filesystem::last_write_time(m_blocker) + std::chrono::seconds(1));
        (void)cache.find(m_blocker);
    }
    // Whether the read hold() started is still under way (then no other file's names can be read
    // before it ends). Starts nothing.
    bool held() { return idiom_query::NameIndexCache::shared().find(m_blocker) == nullptr; }

private:
    std::string m_blocker;
};

NamesNotInMemory& blocker();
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

    // `beforeOpening` runs once the engine is made, just before the screen is.
    explicit DictionaryScreen(const std::string& database = kAssets + "fablewick.db3",
                              const std::function<void()>& beforeOpening = {}) {
        dir =
            (std::filesystem::temp_directory_path() / ("fablewick-bench-dict-" + std::to_string(::getpid()))).string() +
            "/";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(database, dir + "fablewick.db3", std::filesystem::copy_options::overwrite_existing);
        engine = makeHeadlessEngine(kAssets, dir);
        (void)engine->configuration().loadFromFile(engine->files(), "strings.plist");
        if (beforeOpening)
            beforeOpening();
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

// The query through the resource database access alone, no screen: the statement's rows converted
// (ID as an integer, the name copied), the names of the file not in memory.
void rowsOnly(benchmark::State& state, int mode, const std::string& word) {
    const std::string path = kAssets + "fablewick.db3";
    ResourcesDbSqliteManager db(path);
    using Clock = std::chrono::steady_clock;
    size_t rows = 0;
    double rowsSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        blocker().hold();
        const auto t0 = Clock::now();
        auto result = idiom_query::search(db, mode, word);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(bareQuery(path, *idiom_query::likePattern(mode, word)));
        const auto t2 = Clock::now();
        rowsSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        rows = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ratio"] = bareSeconds > 0.0 ? rowsSeconds / bareSeconds : 0.0;
    state.counters["bare_ms"] = bareSeconds * 1e3 / static_cast<double>(state.iterations());
}

// The same once the names are in memory: every idiom shares the rows of the names in memory, so
// nothing is converted or copied (this is the cost the screen's searches pay after the first).
void rowsFromNamesInMemory(benchmark::State& state, int mode, const std::string& word) {
    const std::string path = kAssets + "fablewick.db3";
    ResourcesDbSqliteManager db(path);
    (void)idiom_query::NameIndexCache::shared().waitFor(path, std::chrono::seconds(10));
    size_t rows = 0;
    for (auto _ : state) {
        auto result = idiom_query::search(db, mode, word);
        rows = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = static_cast<double>(rows);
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

// A tenfold database (tenfold_database.h) under `name` in the temporary folder.
std::string makeTenfold(const std::string& name) {
    std::string p = (std::filesystem::temp_directory_path() /
                     ("fablewick-bench-" + name + "-" + std::to_string(::getpid()) + ".db3"))
                        .string();
    writeTenfoldDatabase(kAssets + "fablewick.db3", p);
    return p;
}

const std::string& tenfoldDatabase() {
    static const std::string s_path = [] {
        std::string p = makeTenfold("10x");
        std::atexit([] { std::filesystem::remove(tenfoldDatabase()); });
        return p;
    }();
    return s_path;
}

// A file of its own whose names are read while a measured search must run the statement.
NamesNotInMemory& blocker() {
    static NamesNotInMemory* s_blocker = [] {
        static const std::string s_blockerPath = makeTenfold("blocker");
        std::atexit([] { std::filesystem::remove(s_blockerPath); });
        return new NamesNotInMemory(s_blockerPath);
    }();
    return *s_blocker;
}

// The screen's time against the bare statement's over the run: "ratio" screen / bare, both per
// iteration, and the screen's share of the 25 ms frame interval.
void reportAgainstBare(benchmark::State& state, double screenSeconds, double bareSeconds) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = bareSeconds > 0.0 ? screenSeconds / bareSeconds : 0.0;
    state.counters["bare_ms"] = bareSeconds * 1e3 / n;
    state.counters["screen_ms"] = screenSeconds * 1e3 / n;
    state.counters["of_interval"] = screenSeconds / n / 0.025;
}

// What a user gets on a first search: the screen freshly opened and the search button pressed
// for every idiom, before the names of the database are in memory, so the statement answers
// ("statement_answered" is the share of iterations where that is certain: the names of another
// file were still being read at the press); to the list drawn, against the bare statement in the
// same iteration.
void firstSearch(benchmark::State& state, const std::string& database, const std::string& word = "",
                 size_t (*bareOf)(const std::string&) = nullptr) {
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0.0, screenSeconds = 0.0;
    size_t rows = 0, held = 0;
    for (auto _ : state) {
        // The user's last visit searched for a word by its start, which the statement answers from
        // a range of its name index at once; their first search now asks for every idiom.
        DictionaryScreen s(database, [] {
            auto& store = wick::Engine::current().userDefault();
            store.setIntegerForKey(keys::kDictSelectedNo, idiom_query::StartsWith);
            store.setStringForKey(keys::kDictInputWord, "无此成语之词");
            blocker().hold();
        });
        held += blocker().held() ? 1 : 0;
        const auto t0 = Clock::now();
        s.pressSearch(word);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(bareOf ? bareOf(database) : bareQuery(database, "%"));
        const auto t2 = Clock::now();
        rows = s.search->rowCount();
        screenSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["statement_answered"] = static_cast<double>(held) / static_cast<double>(state.iterations());
    reportAgainstBare(state, screenSeconds, bareSeconds);
}

// A search after the names are in memory: the screen freshly opened (its stored search listed,
// which starts reading the names), a pause until they are read ("index_ready" 1; 0 if not within
// 10 s), then the search button pressed for every idiom, to the list drawn; against the bare
// statement (or `bareOf`) in the same iteration; with `word` instead of every idiom. `repeat`
// presses it once before the clock, as a second search of the same visit (its names already drawn
// once).
void searchWithNamesInMemory(benchmark::State& state, const std::string& database, bool repeat,
                             const std::string& word = "", size_t (*bareOf)(const std::string&) = nullptr) {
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
    reportAgainstBare(state, screenSeconds, bareSeconds);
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

// Scrolling down the list of every idiom on the real screen by touch, as a finger does: swipes up
// the list of 12 frames at 30 pixels a frame (a new item every two frames), the finger lifted and
// put down again below; one iteration is one frame (the touch, the frame step, drawing), as a
// share of the 25 ms frame interval.
void BM_ScrollAllIdioms_Frame(benchmark::State& state) {
    DictionaryScreen s;
    s.pressSearch("");
    wick::ListView* list = s.search->list();
    auto& director = s.engine->director();
    const wick::Rect box = list->getBoundingBox(); // the layer fills the screen: screen pixels
    const float x = box.midX(), bottom = box.minY() + 0.1f * box.size.height;
    constexpr int kSwipeFrames = 12;
    constexpr float kStep = 30.f;
    using Clock = std::chrono::steady_clock;
    double seconds = 0.0;
    int frame = 0;
    wick::Vec2 finger(x, bottom);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (frame % kSwipeFrames == 0) {
            finger = wick::Vec2(x, bottom);
            director.handleTouch({wick::TouchInput::Phase::Began, finger});
        } else {
            finger.y += kStep;
            director.handleTouch({wick::TouchInput::Phase::Moved, finger});
            if (frame % kSwipeFrames == kSwipeFrames - 1)
                director.handleTouch({wick::TouchInput::Phase::Ended, finger});
        }
        ++frame;
        s.engine->frame(0.025f);
        s.engine->render();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["of_interval"] = seconds / static_cast<double>(state.iterations()) / 0.025;
    state.counters["live_items"] = static_cast<double>(list->getLiveItemCount());
    // How far the swipes took the list (design pixels; 60 an item).
    state.counters["scrolled"] = static_cast<double>(list->getContentOffset().y - list->minContainerOffset().y);
}

void BM_AllIdioms_FirstSearch(benchmark::State& st) { firstSearch(st, kAssets + "fablewick.db3"); }
void BM_AllIdioms_FirstSearch_TenfoldDatabase(benchmark::State& st) { firstSearch(st, tenfoldDatabase()); }
void BM_AllIdioms_SearchWithNamesInMemory(benchmark::State& st) {
    searchWithNamesInMemory(st, kAssets + "fablewick.db3", false);
}
void BM_AllIdioms_SearchWithNamesInMemory_TenfoldDatabase(benchmark::State& st) {
    searchWithNamesInMemory(st, tenfoldDatabase(), false);
}
void BM_AllIdioms_RepeatedSearch(benchmark::State& st) { searchWithNamesInMemory(st, kAssets + "fablewick.db3", true); }
// A search with a word in Latin letters ("yi", contains: some 3,000 idioms), against the bare
// statement of every idiom with its reading: first as a user's first search makes it (the names
// not yet in memory, so the reading statement answers), then once the names (and their readings,
// split into syllables) are in memory.
void BM_FirstPinyinSearch(benchmark::State& st) { firstSearch(st, kAssets + "fablewick.db3", "yi", &bareReadingQuery); }
void BM_PinyinSearchWithNamesInMemory(benchmark::State& st) {
    searchWithNamesInMemory(st, kAssets + "fablewick.db3", false, "yi", &bareReadingQuery);
}

void BM_NameIndex_Build(benchmark::State& st) { nameIndexBuild(st, kAssets + "fablewick.db3"); }
void BM_NameIndex_Build_TenfoldDatabase(benchmark::State& st) { nameIndexBuild(st, tenfoldDatabase()); }

void BM_AllIdioms_BareQuery(benchmark::State& st) { bare(st, "%"); }
void BM_AllIdioms_RowsOnly(benchmark::State& st) { rowsOnly(st, 1, ""); }
void BM_AllIdioms_RowsOnly_NamesInMemory(benchmark::State& st) { rowsFromNamesInMemory(st, 1, ""); }
void BM_AllIdioms_SearchScreen(benchmark::State& st) { screen(st, 1, ""); }
// The screen's fixed cost (list rebuilt, count relabelled, one frame) with a word that matches nothing.
void BM_NoMatch_SearchScreen(benchmark::State& st) { screen(st, 1, "无此成语之词"); }
void BM_ContainsYi_BareQuery(benchmark::State& st) { bare(st, "%一%"); }
void BM_ContainsYi_SearchScreen(benchmark::State& st) { screen(st, 1, "一"); }
void BM_AllIdioms_Ratio(benchmark::State& st) { ratio(st, 1, "", "%"); }
void BM_ContainsYi_Ratio(benchmark::State& st) { ratio(st, 1, "一", "%一%"); }

} // namespace

BENCHMARK(BM_AllIdioms_FirstSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AllIdioms_FirstSearch_TenfoldDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AllIdioms_SearchWithNamesInMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AllIdioms_SearchWithNamesInMemory_TenfoldDatabase)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_AllIdioms_RepeatedSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FirstPinyinSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PinyinSearchWithNamesInMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NameIndex_Build)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NameIndex_Build_TenfoldDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScrollAllIdioms_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_RowsOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_RowsOnly_NamesInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoMatch_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_SearchScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllIdioms_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsYi_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
