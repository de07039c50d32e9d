#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

#include "common/persisted_keys.h"
#include "data/database_copy_gate.h"
#include "dictionary/game100_search_sence.h"
#include "engine/backends/curl/curl_http_client.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "forms/comment_sence.h"
#include "puzzle/game55_gate_sence.h"
#include "puzzle/game_sence55.h"
#include "shell/gate_sence.h"
#include "shell/menu_sence.h"
#include "stories/game629_detail_sence.h"
#include "stories/game629_search_sence.h"
#include "support/app_harness.h"
#include "support/folder_kinds.h"
#include "support/linked_assets.h"
#include "support/local_http_server.h"
#include "support/temp_folder.h"

using testing_support::AppHarness;
namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of the built assets whose name ends with `suffix`, by its name below the assets.
std::set<std::string> builtAssetsEnding(const std::string& suffix) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(AppHarness::builtAssetsDir())) {
        const std::string name = e.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.insert(name);
    }
    return names;
}

// The packaged database with the idioms' names dropped from their table.
void writeDatabaseWithoutNames(const std::string& path) {
    fs::copy_file(AppHarness::builtAssetsDir() + "fablewick.db3", path, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table cy2 as select ID, spell, content, derivation, samples from cy;"
                           "drop table cy; alter table cy2 rename to cy;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

template <typename T> T* layerOf(AppHarness& h) {
    auto* s = h.screen();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().front().get()) : nullptr;
}

// Runs frames until the HTTP client has delivered every completion (at most 10 s of real time).
void settle(AppHarness& h) {
    auto* client = dynamic_cast<wick::CurlHttpClient*>(&h.engine().http());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client && client->inFlight() > 0 && std::chrono::steady_clock::now() < until) {
        h.advance(0.025);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    h.advance(0.025);
}

enum class Data { Rows, None };
enum class Play { Plays, NotStarted };
// What the writable folder is during the run: as usual, one that takes no writes, a full disk.
enum class Folder { Writable, ReadOnly, Full };

// One row of the fault table: what is broken before the start, and what the screens must show.
struct Fault {
    std::string name;
    std::set<std::string> missing{};                           // asset names left out
    std::set<std::string> corrupt{};                           // assets cut to their first half
    std::function<void(const std::string&)> prepareAssets{};   // on the assets folder
    std::function<void(const std::string&)> prepareWritable{}; // on the writable folder, after the stored keys
    std::vector<std::pair<std::string, int>> stored{};         // integer keys stored before the start
    std::vector<std::pair<std::string, int>> after{};          // what the run rightly makes of a stored key
    Folder folder = Folder::Writable;
    std::string server = "down"; // down, slow, 500 or ok
    Data dictionary = Data::Rows;
    Data stories = Data::Rows;
    Play player = Play::Plays;
    bool texts = true;    // the strings dictionary loads
    bool keysKept = true; // the stored keys are read back after the run
    int page = -1;        // the level selection opened on this page instead of through the hub
    int openLevels = 3;   // open levels on the page the hub opens (levels 1-3 for the 2 won below)
};

// Integer keys every row stores before its start (unless a row stores its own value instead),
// and the text of the last form sent: none of it may be lost or rewritten by the run.
const std::vector<std::pair<std::string, int>> kStoredKeys = {
    {keys::kFinishGateId, 2},
    {keys::kPointGame55, 130},
    {keys::kPlayType, 1},
    {keys::kDictSelectedNo, 3},
};
constexpr const char* kStoredComment = "上次说的话";
constexpr const char* kStoredUserId = "1766497200";

struct Outcome {
    std::vector<std::string> screens;
    size_t dictionaryRows = 0;
    size_t storyRows = 0;
    bool playerStarted = false;
    std::string playerTitle;
    size_t texts = 0;
    bool formDialogShown = false;
    size_t levelIcons = 0;
    bool previousPageShown = false;
    size_t menuPlaceholders = 0; // images of the menu that a placeholder stands in for
    bool consentShown = false;   // the first consent dialog on the first menu
    size_t openLevels = 0;
    std::string formBody; // what the feedback form sent
};

size_t placeholdersShown(AppHarness& h) {
    return h
        .findAll([](const wick::Node& n) {
            const auto* sprite = dynamic_cast<const wick::Sprite*>(&n);
            return sprite && n.isVisibleInTree() && sprite->getTexture() && sprite->getTexture()->isPlaceholder();
        })
        .size();
}

// Lets a scene change end and notes the screen it reached.
void settleScreen(AppHarness& h, Outcome& out) {
    h.advance(1.5);
    out.screens.push_back(h.sceneClass());
}

// What the feature the hub opened shows: the story list and a story, the dictionary's rows, or
// the puzzle's level selection (on the row's page) and its first level.
void lookAtFeature(AppHarness& h, const Fault& row, Outcome& out) {
    auto& director = h.engine().director();
    if (auto* list = layerOf<Game629SearchSence>(h)) {
        out.storyRows = list->rowCount();
        director.replaceScene(Game629DetailSence::createScene(1));
        settleScreen(h, out);
        if (auto* player = layerOf<Game629DetailSence>(h)) {
            out.playerStarted = player->audioId() != wick::AudioEngine::kInvalidId;
            out.playerTitle = player->title();
        }
    } else if (auto* search = layerOf<Game100SearchSence>(h)) {
        out.dictionaryRows = search->rowCount();
    } else if (layerOf<Game55GateSence>(h)) {
        if (row.page >= 0) {
            director.replaceScene(Game55GateSence::createScene(row.page));
            h.advance(0);
        }
        out.levelIcons =
            h.findAll([](const wick::Node& n) {
                 return n.describeImage() == "game55_gate_open.png" || n.describeImage() == "game55_gate_close.png";
             }).size();
        out.previousPageShown = h.findByImage("btn_prev.png") != nullptr;
        out.openLevels =
            h.findAll([](const wick::Node& n) { return n.describeImage() == "game55_gate_open.png"; }).size();
        director.replaceScene(GameSence55::createScene(1));
        settleScreen(h, out);
    }
}

// The feedback form: a comment typed and sent, the dialog it shows, and the way back.
void sendFeedback(AppHarness& h, Outcome& out) {
    h.engine().director().replaceScene(CommentSence::createScene());
    h.advance(0.05);
    if (auto* form = layerOf<CommentSence>(h)) {
        h.tapNode(form->textBox());
        h.type(kStoredComment);
        h.tapNode(form->submitButton());
        settle(h);
        out.formDialogShown = form->isSent();
        if (!h.engine().http().sentRequests().empty())
            out.formBody = h.engine().http().sentRequests().back().body;
        h.tapNode(form->dialogBackButton());
        settleScreen(h, out);
    }
}

// The walk every row takes: start, the menu, the hub, each feature and back, a level of the
// puzzle, the feedback form sent; then the end of the program.
Outcome walk(AppHarness& h, const Fault& row) {
    Outcome out;
    if (!h.launch())
        return out;
    h.advance(0.5);
    DatabaseCopyGate::waitUntilWritten(h.engine().files().writablePath() + "fablewick.db3", std::chrono::seconds(20));
    out.screens.push_back(h.sceneClass());
    out.texts = h.engine().configuration().size();
    out.menuPlaceholders = placeholdersShown(h);
    if (auto* menu = layerOf<MenuSence>(h))
        out.consentShown = menu->isFirstDialogShown();
    for (int entry = 0; entry < 3; ++entry) {
        h.engine().director().replaceScene(GateSence::createScene(entry + 1, false));
        h.advance(0);
        auto* hub = layerOf<GateSence>(h);
        if (!hub)
            return out;
        // The first entry is tapped where a user finds it, which takes an area to tap on.
        const wick::Node* first = entry == 0 ? h.findByImage("gatebg_1.png") : nullptr;
        if (first)
            h.tapNode(first);
        else
            hub->chooseEntry(entry);
        settleScreen(h, out);
        lookAtFeature(h, row, out);
        h.back();
        settleScreen(h, out);
    }
    sendFeedback(h, out);
    return out;
}

} // namespace

// The fault table: each row breaks one thing a user's device or our server can break. For every
// row the app starts, walks through every feature and back, shows each screen's no-data state
// where its data is gone, and keeps everything it had stored.
TEST(Faults, EachBrokenInputLeavesTheAppRunningHonestAndLosingNothing) {
    const std::set<std::string> images = builtAssetsEnding(".png");
    const std::set<std::string> sounds = builtAssetsEnding(".mp3");
    const std::vector<Fault> rows = {
        {.name = "strings.plist missing", .missing = {"strings.plist"}, .texts = false},
        {.name = "strings.plist corrupt", .corrupt = {"strings.plist"}, .texts = false},
        {.name = "database missing",
         .missing = {"fablewick.db3"},
         .dictionary = Data::None,
         .stories = Data::None,
         .player = Play::NotStarted},
        {.name = "database truncated",
         .corrupt = {"fablewick.db3"},
         .dictionary = Data::None,
         .stories = Data::None,
         .player = Play::NotStarted},
        {.name = "database without the idioms' names",
         .missing = {"fablewick.db3"},
         .prepareAssets = [](const std::string& dir) { writeDatabaseWithoutNames(dir + "fablewick.db3"); },
         .dictionary = Data::None},
        // Placeholders of the images' sizes stand in: every button can still be found and tapped.
        {.name = "every image missing", .missing = images},
        {.name = "every image cut in half", .corrupt = images},
        {.name = "every sound missing", .missing = sounds},
        {.name = "the font missing", .missing = {"fonts"}},
        {.name = "every recording missing", .missing = {"chengyu"}, .player = Play::NotStarted},
        {.name = "key-value store corrupt",
         .prepareWritable =
             [](const std::string& dir) {
                 std::ofstream(dir + "UserDefault.sqlite", std::ios::binary | std::ios::trunc)
                     << "SQLite format 3" << std::string(200, '\x7f');
             },
         .keysKept = false,
         .openLevels = 1},
        {.name = "writable folder takes no copy of the database",
         .prepareWritable =
             [](const std::string& dir) {
                 fs::create_directories(wick::FileUtils::tempPathFor(dir + "fablewick.db3"));
             }},
        {.name = "feedback server slow", .server = "slow"},
        {.name = "feedback server answering 500", .server = "500"},
        {.name = "level 999 stored", .stored = {{keys::kFinishGateId, 999}}, .openLevels = 35},
        {.name = "level -1 stored", .stored = {{keys::kFinishGateId, -1}}, .openLevels = 1},
        {.name = "level INT_MIN stored", .stored = {{keys::kFinishGateId, INT_MIN}}, .openLevels = 1},
        {.name = "level INT_MAX stored", .stored = {{keys::kFinishGateId, INT_MAX}}, .openLevels = 35},
        {.name = "points INT_MAX stored", .stored = {{keys::kPointGame55, INT_MAX}}},
        {.name = "points -1 stored", .stored = {{keys::kPointGame55, -1}}},
        // Counted from 0: the dialog on the first menu, then two menus counted.
        {.name = "consent counter -1 stored", .stored = {{keys::kAppUseTime, -1}}, .after = {{keys::kAppUseTime, 2}}},
        // Nothing can be written: every stored value is still read (no consent dialog again, the
        // same id sent, the levels won shown), and the file is as it was afterwards.
        {.name = "writable folder read-only", .stored = {{keys::kAppUseTime, 4}}, .folder = Folder::ReadOnly},
        {.name = "disk full", .stored = {{keys::kAppUseTime, 4}}, .folder = Folder::Full},
        {.name = "play mode 7 stored", .stored = {{keys::kPlayType, 7}}},
        {.name = "search mode 9 stored", .stored = {{keys::kDictSelectedNo, 9}}},
        {.name = "level selection on page 0", .page = 0},
    };
    for (const Fault& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::LinkedAssets assets(row.missing, row.corrupt);
        if (row.prepareAssets)
            row.prepareAssets(assets.dir());
        const wick::test::TempFolder folder("fault");
        const std::string& writable = folder.path();

        // What the user had stored before the fault.
        auto stored = kStoredKeys;
        for (const auto& [key, value] : row.stored) {
            bool replaced = false;
            for (auto& s : stored)
                if (s.first == key)
                    s.second = value, replaced = true;
            if (!replaced)
                stored.emplace_back(key, value);
        }
        {
            auto store = wick::UserDefault::open(writable + "UserDefault.sqlite");
            for (const auto& [key, value] : stored)
                store->setIntegerForKey(key, value);
            store->setStringForKey(keys::kUserComment, kStoredComment);
            store->setStringForKey(keys::kUserId, kStoredUserId);
        }
        if (row.prepareWritable)
            row.prepareWritable(writable);
        const std::string storeBefore = readAll(writable + "UserDefault.sqlite");

        std::optional<testing_support::LocalHttpServer> server;
        std::optional<testing_support::SilentServer> silent;
        AppHarness::Config cfg;
        cfg.assetsDir = assets.dir();
        cfg.writableDir = writable;
        if (row.server == "slow") {
            silent.emplace();
            cfg.serverBase = silent->base();
        } else if (row.server == "500") {
            server.emplace();
            server->answerWith(500);
            cfg.serverBase = server->base();
        } else {
            cfg.serverBase = "http://127.0.0.1:" + std::to_string(testing_support::closedPort());
        }

        Outcome out;
        {
            // The folder takes writes away only for the run: the checks after it read the file.
            std::optional<wick::test::ReadOnlyFolder> readOnly;
            std::optional<wick::test::FullDisk> full;
            if (row.folder == Folder::ReadOnly) {
                fs::permissions(assets.dir(),
                                fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec,
                                fs::perm_options::add);
                readOnly.emplace(writable);
                if (!readOnly->active()) {
                    std::cout << "skipped: this machine cannot take writes away from the test\n";
                    continue;
                }
            } else if (row.folder == Folder::Full) {
                full.emplace();
            }
            AppHarness h(cfg);
            out = walk(h, row);
            EXPECT_FALSE(h.host().hasEnded()) << "the app is still running";
        }

        std::vector<std::string> screens = {
            "MenuSence", "Game629SearchSence", "Game629DetailSence", "Game629SearchSence", "Game100SearchSence",
            "GateSence", "Game55GateSence",    "GameSence55",        "Game55GateSence",    "MenuSence"};
        EXPECT_EQ(out.screens, screens) << "every screen comes and back leads where it should";
        EXPECT_EQ(out.texts > 0, row.texts);
        EXPECT_EQ(out.dictionaryRows > 0, row.dictionary == Data::Rows) << out.dictionaryRows << " idioms";
        EXPECT_EQ(out.storyRows > 0, row.stories == Data::Rows) << out.storyRows << " stories";
        EXPECT_EQ(out.playerStarted, row.player == Play::Plays);
        if (row.stories == Data::None) {
            EXPECT_EQ(out.playerTitle, "") << "no story, no title";
        }
        EXPECT_TRUE(out.formDialogShown) << "the form shows its dialog whatever the server does";
        const bool imagesBroken = row.missing.count("menubg.png") || row.corrupt.count("menubg.png");
        EXPECT_EQ(out.menuPlaceholders > 0, imagesBroken) << out.menuPlaceholders << " placeholders on the menu";
        EXPECT_EQ(out.levelIcons, 35u) << "the level selection shows a page of levels";
        if (row.page < 0) {
            EXPECT_EQ(out.openLevels, static_cast<size_t>(row.openLevels)) << "open levels on the hub's page";
        }
        int storedCounter = 0;
        for (const auto& [key, value] : row.stored)
            storedCounter = key == keys::kAppUseTime ? value : storedCounter;
        if (row.keysKept) {
            EXPECT_EQ(out.consentShown, storedCounter <= 0) << "the first consent dialog only on a first start";
            EXPECT_NE(out.formBody.find(std::string("&userid=") + kStoredUserId), std::string::npos)
                << "the form sends the stored id: " << out.formBody;
        }
        if (row.page == 0) {
            EXPECT_FALSE(out.previousPageShown) << "the first page has no page before it";
        }

        // Nothing stored is lost: every key as it was (a corrupt store is kept aside, byte for byte).
        auto store = wick::UserDefault::open(writable + "UserDefault.sqlite");
        if (row.keysKept) {
            for (auto [key, value] : stored) {
                for (const auto& [changedKey, changed] : row.after)
                    value = changedKey == key ? changed : value;
                EXPECT_EQ(store->getIntegerForKey(key, -12345), value) << key;
            }
            EXPECT_EQ(store->getStringForKey(keys::kUserId, ""), kStoredUserId);
            EXPECT_EQ(store->getStringForKey(keys::kUserComment, ""), kStoredComment);
        } else {
            bool keptAside = false;
            for (const auto& e : fs::directory_iterator(writable))
                keptAside = keptAside || (e.path().filename().string().rfind("UserDefault.sqlite.corrupt-", 0) == 0 &&
                                          readAll(e.path().string()) == storeBefore);
            EXPECT_TRUE(keptAside) << "the damaged store is kept aside as it was";
        }
        store.reset();
    }
}

// Corrupt strings and settings files and a missing idiom database: the app still starts, shows
// its screens with empty texts, and the dictionary shows its empty state instead of failing.
TEST(BadAssets, CorruptTextsAndNoDatabaseLeaveTheAppRunningAndHonest) {
    testing_support::LinkedAssets assets({"fablewick.db3"}, {"strings.plist", "settings.plist"});
    AppHarness::Config cfg;
    cfg.assetsDir = assets.dir();
    AppHarness h(cfg);
    ASSERT_TRUE(h.launch());
    h.advance(0.5);
    ASSERT_EQ(h.sceneClass(), "MenuSence");
    EXPECT_EQ(h.engine().configuration().size(), 0u);
    EXPECT_EQ(h.engine().settings().valueForKey("policy_base"), "");
    h.tap(68, 22); // agree
    h.tap(50, 23); // start
    h.advance(1.5);
    ASSERT_EQ(h.sceneClass(), "GateSence");
    h.tap(50, 34); // the dictionary
    h.advance(1.5);
    ASSERT_EQ(h.sceneClass(), "Game100SearchSence");
    auto* search = dynamic_cast<Game100SearchSence*>(h.screen()->getChildren().front().get());
    EXPECT_EQ(search->rowCount(), 0u);
    EXPECT_EQ(search->countLabel()->getString(), " 0 ") << "empty texts around the count";
    EXPECT_FALSE(fs::exists(h.writableDir() + "fablewick.db3")) << "no empty database under the working name";
    h.back();
    h.advance(1.5);
    EXPECT_EQ(h.sceneClass(), "GateSence");
}

// A preloaded image cut in half: it still counts towards the loading, the menu comes and the
// exit button shows nothing. The failed decode leaves SDL's per-thread error text on the texture
// worker, which must be freed when the worker ends (the sanitizer build reports it otherwise).
TEST(BadAssets, ACorruptPreloadedImageStillLetsTheMenuComeAndLeaksNothing) {
    testing_support::LinkedAssets assets({}, {"btn_exit.png"});
    AppHarness::Config cfg;
    cfg.assetsDir = assets.dir();
    AppHarness h(cfg);
    ASSERT_TRUE(h.launch());
    h.advance(0.5);
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    EXPECT_EQ(h.engine().textureCache().getTextureForKey("btn_exit.png"), nullptr);
    EXPECT_NE(h.engine().textureCache().getTextureForKey("btn_start1.png"), nullptr);
    DatabaseCopyGate::waitUntilWritten(h.engine().files().writablePath() + "fablewick.db3", std::chrono::seconds(20));
}
