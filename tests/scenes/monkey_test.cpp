#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/persisted_keys.h"
#include "common/scene_layer.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/user_default.h"
#include "puzzle/game_sence55.h"
#include "stories/game629_detail_sence.h"
#include "support/app_harness.h"
#include "support/folder_kinds.h"
#include "support/temp_folder.h"

using testing_support::AppHarness;

namespace {

// A stream of random events over every screen, the way an impatient user treats the app: taps
// anywhere and on what is shown, drags, swipes, touches held and moved, the back key and other
// keys, typed and erased text, and waits from 0.01 s to 5 s. When the app ends itself (the menu's
// exit) it is started again on the same writable folder. After every event the invariants below
// must hold; under the sanitizer preset every path it takes is also checked for memory errors,
// undefined behaviour and leaks.
//
// FABLEWICK_MONKEY_SEED and FABLEWICK_MONKEY_EVENTS choose the run (defaults below); a failure
// prints the seed and the event, and every seed that ever failed is kept in kRegressionSeeds.
constexpr unsigned kDefaultSeed = 20261223;
constexpr int kDefaultEvents = 10000;

struct MonkeyRun {
    unsigned seed;
    int events;
};

// Seeds that once broke an invariant, with the length that showed it.
const std::vector<MonkeyRun> kRegressionSeeds = {};

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

std::string className(const wick::Node& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return out;
}

// Every persisted key with the type the app writes it with.
const std::map<std::string, wick::UserDefault::ValueType>& keyTypes() {
    static const std::map<std::string, wick::UserDefault::ValueType> s_types = [] {
        std::map<std::string, wick::UserDefault::ValueType> m;
        for (const auto& key : keys::kStoredKeys)
            m.emplace(key.name, key.type);
        return m;
    }();
    return s_types;
}

// The invariants; each returns the first one broken, or "".
std::string checkOneScreen(AppHarness& h, std::vector<std::weak_ptr<wick::Node>>& layersSeen) {
    auto& director = h.engine().director();
    if (!director.getRunningScene())
        return "no running scene";
    wick::Scene* screen = h.screen();
    if (!screen || screen->getChildren().size() != 1)
        return "the screen does not hold exactly one layer";
    const auto& layer = screen->getChildren().front();
    if (!dynamic_cast<SceneLayer*>(layer.get()))
        return "the screen's layer is not a scene of the app";
    bool known = false;
    for (const auto& seen : layersSeen)
        known = known || seen.lock() == layer;
    if (!known)
        layersSeen.push_back(layer);
    if (director.isInTransition())
        return "";
    int alive = 0;
    for (const auto& seen : layersSeen)
        alive += seen.expired() ? 0 : 1;
    if (alive != 1)
        return std::to_string(alive) + " scenes alive after the transition ended";
    return "";
}

std::string checkPuzzle(GameSence55& scene) {
    const PuzzleRound& r = scene.round();
    std::set<int> inSlots;
    int full = 0;
    for (int slot = 1; slot <= PuzzleRound::kSlots; ++slot) {
        const int font = r.slotFont(slot);
        if (font == 0)
            continue;
        ++full;
        if (font < r.gateFirstFontId() || font > r.gateLastFontId())
            return "slot " + std::to_string(slot) + " holds a character of another level";
        if (!inSlots.insert(font).second)
            return "one character in two slots";
    }
    int found = 0;
    int selected = 0;
    for (int pos = 1; pos <= r.tileCount(); ++pos) {
        const bool isFound = r.isFound(pos);
        const bool isSelected = r.fontIsSelected(r.answerId(pos));
        found += isFound ? 1 : 0;
        selected += isSelected ? 1 : 0;
        if (isFound && isSelected)
            return "tile " + std::to_string(pos) + " is both found and in a slot";
        if (isSelected != (inSlots.count(r.answerId(pos)) == 1))
            return "tile " + std::to_string(pos) + " and the slots disagree";
    }
    if (selected != full)
        return "selected tiles and full slots differ";
    if (r.isChecking() && full != PuzzleRound::kSlots)
        return "a check runs with a slot empty";
    if (found % PuzzleRound::kSlots != 0)
        return "found tiles are not whole idioms";
    if (r.isWin() && found != r.tileCount())
        return "won with tiles on the board";
    if (r.leftTime() < 0 || r.leftTime() > PuzzleRound::kClockSeconds)
        return "the clock is out of its range";
    if (r.point() < 0)
        return "negative points";
    return "";
}

// One of Playing, Paused, Stopped or Not started: a play id exists only while the engine plays or
// holds it, and then the image shows what a tap would do.
std::string checkPlayer(AppHarness& h, Game629DetailSence& player) {
    if (player.audioId() == wick::AudioEngine::kInvalidId)
        return "";
    if (player.isStopped())
        return "a play id on a stopped player";
    const auto state = h.engine().audio().getState(player.audioId());
    const std::string image = player.playPauseImage()->describeImage();
    if (state == wick::AudioState::Playing && image != "game629_detail_btn_pause.png")
        return "playing with the play image";
    if (state == wick::AudioState::Paused && image != "game629_detail_btn_play.png")
        return "paused with the pause image";
    if (state != wick::AudioState::Playing && state != wick::AudioState::Paused)
        return "a play id the engine neither plays nor holds";
    return "";
}

std::string checkKeys(AppHarness& h) {
    for (const auto& entry : h.engine().userDefault().allEntries()) {
        const auto found = keyTypes().find(entry.key);
        if (found == keyTypes().end())
            return "a stored key the app does not know: " + entry.key;
        if (found->second != entry.type)
            return "key " + entry.key + " stored as " + std::string(wick::UserDefault::typeName(entry.type));
    }
    return "";
}

// What the run starts from: values already stored (a damaged store may hold any), and the kind of
// writable folder.
enum class Folder { Writable, ReadOnly, Full };
struct MonkeyStart {
    std::string name = "a fresh folder";
    std::vector<std::pair<std::string, int>> ints{};
    std::vector<std::pair<std::string, std::string>> strings{};
    Folder folder = Folder::Writable;
};

std::string checkInvariants(AppHarness& h, std::vector<std::weak_ptr<wick::Node>>& layersSeen,
                            const MonkeyStart& start) {
    for (const auto& [key, value] : start.strings)
        if (key == keys::kUserId && h.stringKey(keys::kUserId) != value)
            return "the stored user id was replaced";
    std::string broken = checkOneScreen(h, layersSeen);
    if (broken.empty()) {
        wick::Node* layer = h.screen()->getChildren().front().get();
        if (auto* puzzle = dynamic_cast<GameSence55*>(layer))
            broken = checkPuzzle(*puzzle);
        else if (auto* player = dynamic_cast<Game629DetailSence*>(layer))
            broken = checkPlayer(h, *player);
    }
    return broken.empty() ? checkKeys(h) : broken;
}

struct Figures {
    int events = 0;
    int starts = 0;
    std::set<std::string> scenes;
};

const char* const kTexts[] = {"一",       "成语",
                              "守株待兔", "'; drop table cy; --",
                              "%",        "_",
                              "\"",       "😀",
                              "\xff\xfe", "一二三四五六七八九十一二三四五六七八九十",
                              " ",        "a"};

// Writes the values a run starts from into the store of the folder `dir`.
void seedStore(const std::string& dir, const MonkeyStart& start) {
    if (start.ints.empty() && start.strings.empty())
        return;
    auto store = wick::UserDefault::open(dir + "UserDefault.sqlite");
    for (const auto& [key, value] : start.ints)
        store->setIntegerForKey(key, value);
    for (const auto& [key, value] : start.strings)
        store->setStringForKey(key, value);
}

// The random events of a run, drawn from one generator in a fixed order, so that a seed always
// gives the same run.
class RandomEvents {
public:
    explicit RandomEvents(unsigned seed) : m_rng(seed) {}

    // 0.01 s to 5 s, as many short as long.
    double pause() { return 0.01 * std::pow(500.0, m_unit(m_rng)); }

    // Sends one event to the app; what it was, for the report of a broken invariant.
    std::string send(AppHarness& h) {
        const int a = m_action(m_rng);
        std::ostringstream what;
        if (a < 74)
            sendTouch(h, a, what);
        else
            sendKeyOrText(h, a, what);
        return what.str();
    }

private:
    void sendTouch(AppHarness& h, int a, std::ostringstream& what) {
        if (a < 30) {
            const float x = m_pos(m_rng), y = m_pos(m_rng);
            what << "tap " << x << " " << y;
            h.tap(x, y);
        } else if (a < 55) {
            // Something the screen shows: the way to the deeper screens.
            const auto shown = h.findAll([](const wick::Node& n) { return n.isVisibleInTree(); });
            if (shown.size() > 1) {
                const auto* node = shown[std::uniform_int_distribution<size_t>(1, shown.size() - 1)(m_rng)];
                what << "tap on a " << className(*node);
                h.tapNode(node);
            }
        } else if (a < 63) {
            const float x1 = m_pos(m_rng), y1 = m_pos(m_rng), x2 = m_pos(m_rng), y2 = m_pos(m_rng);
            const double s = 0.05 + m_unit(m_rng);
            what << "drag " << x1 << " " << y1 << " " << x2 << " " << y2 << " " << s;
            h.host().drag(x1, y1, x2, y2, s);
        } else if (a < 68) {
            const float y = m_pos(m_rng), x = m_pos(m_rng) < 50 ? 10.f : 90.f;
            what << "swipe from " << x << " " << y;
            h.host().drag(x, y, 100.f - x, y, 0.08);
        } else {
            float x = m_pos(m_rng), y = m_pos(m_rng);
            what << "down " << x << " " << y << ", moves, up";
            h.host().touchDown(x, y);
            for (int i = std::uniform_int_distribution<int>(0, 4)(m_rng); i > 0; --i) {
                h.advance(pause() / 4);
                x = std::clamp(x + m_pos(m_rng) / 5 - 10, 0.f, 100.f);
                y = std::clamp(y + m_pos(m_rng) / 5 - 10, 0.f, 100.f);
                h.host().touchMove(x, y);
            }
            h.host().touchUp(x, y);
        }
    }

    void sendKeyOrText(AppHarness& h, int a, std::ostringstream& what) {
        if (a < 82) {
            const char* text = kTexts[std::uniform_int_distribution<size_t>(0, std::size(kTexts) - 1)(m_rng)];
            what << "type " << text;
            h.type(text);
        } else if (a < 86) {
            what << "erase";
            h.erase(std::uniform_int_distribution<int>(1, 12)(m_rng));
        } else if (a < 91) {
            // On the menu the back key ends the app; most of them are let through elsewhere
            // so that the walk gets deep between starts.
            if (h.sceneClass() != "MenuSence" || m_unit(m_rng) < 0.2) {
                what << "back";
                h.back();
            }
        } else if (a < 93) {
            const int code = std::uniform_int_distribution<int>(0, 300)(m_rng);
            what << "key " << code;
            h.key(static_cast<wick::KeyCode>(code));
        } else {
            what << "wait";
        }
    }

    std::mt19937 m_rng;
    std::uniform_real_distribution<float> m_pos{0.f, 100.f};
    std::uniform_real_distribution<double> m_unit{0.0, 1.0};
    std::uniform_int_distribution<int> m_action{0, 99};
};

// One start of the app: events until the run has had `events`, the app ends itself, or an
// invariant breaks (described).
std::string runOneStart(AppHarness& h, RandomEvents& random, int events, Figures& figures, const MonkeyStart& start) {
    std::vector<std::weak_ptr<wick::Node>> layersSeen;
    h.advance(0.2);
    while (figures.events < events && !h.host().hasEnded()) {
        ++figures.events;
        figures.scenes.insert(h.sceneClass());
        const std::string what = random.send(h);
        const double wait = random.pause();
        h.advance(wait);
        if (h.host().hasEnded())
            break;
        const std::string broken = checkInvariants(h, layersSeen, start);
        if (!broken.empty()) {
            std::ostringstream report;
            report << broken << " (event " << figures.events << ": " << what << ", then " << std::to_string(wait)
                   << " s, on " << h.sceneClass() << ")";
            return report.str();
        }
    }
    return "";
}

// Runs `events` events from `seed`; stops at the first broken invariant and describes it.
std::string runMonkey(unsigned seed, int events, Figures& figures, const MonkeyStart& start = {}) {
    const wick::test::TempFolder dir("monkey");
    AppHarness::Config cfg;
    cfg.writableDir = dir.path();
    seedStore(dir.path(), start);
    // For the whole run, restarts included.
    std::optional<wick::test::ReadOnlyFolder> readOnly;
    std::optional<wick::test::FullDisk> full;
    if (start.folder == Folder::ReadOnly) {
        readOnly.emplace(dir.path());
        if (!readOnly->active())
            return "";
    } else if (start.folder == Folder::Full) {
        full.emplace();
    }
    RandomEvents random(seed);
    std::string broken;
    while (figures.events < events && broken.empty()) {
        AppHarness h(cfg);
        if (!h.launch())
            return "the app refused to start again on its own folder";
        ++figures.starts;
        figures.scenes.insert(h.sceneClass());
        broken = runOneStart(h, random, events, figures, start);
    }
    return broken;
}

Figures expectSound(unsigned seed, int events, const MonkeyStart& start = {}) {
    Figures figures;
    const std::string broken = runMonkey(seed, events, figures, start);
    EXPECT_EQ(broken, "") << "monkey seed " << seed << " from " << start.name << " (FABLEWICK_MONKEY_SEED=" << seed
                          << " FABLEWICK_MONKEY_EVENTS=" << events << ")";
    std::string scenes;
    for (const auto& s : figures.scenes)
        scenes += " " + s;
    std::cout << "monkey seed " << seed << " from " << start.name << ": " << figures.events << " events, "
              << figures.starts << " starts, " << figures.scenes.size() << " screens:" << scenes << "\n";
    return figures;
}

} // namespace

TEST(Monkey, RandomEventsOverEveryScreenKeepTheInvariants) {
    const unsigned seed = static_cast<unsigned>(envNumber("FABLEWICK_MONKEY_SEED", kDefaultSeed));
    const int events = static_cast<int>(envNumber("FABLEWICK_MONKEY_EVENTS", kDefaultEvents));
    const Figures figures = expectSound(seed, events);
    // Every screen of the app: loading, menu, hub, the three forms, the story list, player and
    // settings, the dictionary and its detail, the level selection and the puzzle.
    // Checked on the default run only: another seed may well miss a screen or two.
    if (seed == kDefaultSeed && events >= kDefaultEvents) {
        EXPECT_GE(figures.scenes.size(), 13u) << "the walk reached every screen";
    }
}

// The same walk from what a damaged store or an odd folder hands the app: stored values at and
// beyond the ends of their ranges, a folder that takes no writes, a full disk.
TEST(Monkey, DamagedStoredValuesAndFoldersThatTakeNoWritesKeepTheInvariants) {
    const std::string longWord = "一\xff" + std::string(350000, 'x');
    const std::vector<std::pair<std::string, std::string>> someone = {{keys::kUserId, "1766497200"}};
    const MonkeyStart starts[] = {
        {.name = "stored values beyond the greatest",
         .ints = {{keys::kFinishGateId, INT_MAX},
                  {keys::kPointGame55, INT_MAX},
                  {keys::kAppUseTime, INT_MAX},
                  {keys::kSavedItemNo, INT_MAX},
                  {keys::kPlayType, 7},
                  {keys::kStorySelectItemIndex, INT_MAX},
                  {keys::kDictSelectedNo, 9},
                  {keys::kDictSelectItemIndex, INT_MAX}},
         .strings = {{keys::kStoryInputWord, longWord}, {keys::kDictInputWord, longWord}, someone[0]}},
        {.name = "stored values below the least",
         .ints = {{keys::kFinishGateId, INT_MIN},
                  {keys::kPointGame55, -1},
                  {keys::kAppUseTime, -1},
                  {keys::kSavedItemNo, -5},
                  {keys::kPlayType, -1},
                  {keys::kStorySelectItemIndex, INT_MIN},
                  {keys::kDictSelectedNo, 0},
                  {keys::kDictSelectItemIndex, -1}},
         .strings = {{keys::kStoryInputWord, "%"}, {keys::kDictInputWord, "_"}}},
        {.name = "a read-only writable folder",
         .ints = {{keys::kFinishGateId, 5}, {keys::kAppUseTime, 3}},
         .strings = someone,
         .folder = Folder::ReadOnly},
        {.name = "a full disk",
         .ints = {{keys::kFinishGateId, 5}, {keys::kAppUseTime, 3}},
         .strings = someone,
         .folder = Folder::Full},
    };
    const unsigned seed = static_cast<unsigned>(envNumber("FABLEWICK_MONKEY_SEED", kDefaultSeed));
    for (size_t i = 0; i < std::size(starts); ++i)
        expectSound(seed + static_cast<unsigned>(i) + 1, 3000, starts[i]);
}

TEST(Monkey, EverySeedThatOnceFailedStaysSound) {
    for (const MonkeyRun& run : kRegressionSeeds)
        expectSound(run.seed, run.events);
}
