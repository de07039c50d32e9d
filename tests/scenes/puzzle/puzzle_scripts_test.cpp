/*
 * Plays the puzzle through text scripts, as the program itself does, and checks the dumps and
 * screenshots they write. ScriptDriver cuts a script into parts at its "#>" lines, runs each part,
 * and works out the next taps from the dump written last, because the places of the tiles are
 * known only once the level is on screen. A dump of the puzzle scene must therefore come before
 * such a step. The free functions read facts out of a dump: visible nodes, level icons, stored
 * keys and played sounds. One test wins level 1 this way; the other lets the clock run out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/game_sence55.h"
#include "puzzle/puzzle_levels.h"
#include "runtime/app_host.h"
#include "runtime/script_runner.h"
#include "support/app_harness.h"
#include "support/json_value.h"

using testing_support::AppHarness;
using testing_support::JsonValue;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty text and no error here.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh folder for one script's screenshots and dumps, kept after the run for a look.
std::string shotsDir(const std::string& name) {
    // The parts are joined as they are, so the configured folder must end with a slash; the result
    // ends with one too, as callers append file names to it.
    std::string dir = std::string(FABLEWICK_SHOTS_DIR) + name + "/";
    std::error_code ec;
    // Old files are removed first, or a dump left by an earlier run could satisfy a check. Errors
    // go into ec and are not looked at.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

// Every node of a dump, depth first, with whether it and all its parents are visible.
void eachNode(const JsonValue& node, bool parentVisible, const std::function<void(const JsonValue&, bool)>& visit) {
    // A hidden parent hides its whole branch, although the children may still be marked visible
    // themselves.
    const bool visible = parentVisible && node["visible"].asBool();
    visit(node, visible);
    for (const JsonValue& child : node["children"].items())
        eachNode(child, visible, visit);
}

// A text on screen together with the place to tap for it.
struct Spot {
    std::string text;
    float x = 0.f, y = 0.f; // the centre of the node's box, in window percent
};
// The box holds left, bottom or top edge, width and height in that order: 10, 20, 16, 10 has its
// centre at 18, 25. The explicit size_t keeps the literal 0 from being taken for a null text key.
Spot centreOf(const JsonValue& node) {
    const JsonValue& b = node["box"];
    return {node["text"].asString(), static_cast<float>(b[size_t{0}].asNumber() + b[size_t{2}].asNumber() / 2),
            static_cast<float>(b[size_t{1}].asNumber() + b[size_t{3}].asNumber() / 2)};
}

// Gives a complete script line, ending included, so several taps can simply be strung together.
std::string tapLine(const Spot& s) { return "tap " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n"; }

// Runs a script the way the program does, in parts: the lines "#> ..." are steps of this driver,
// taken between the parts on the dump written last (see scripts/puzzle_win.txt).
class ScriptDriver {
public:
    // Keeps a reference to the harness, which must therefore outlive the driver.
    ScriptDriver(AppHarness& h, std::string dir) : m_h(h), m_dir(std::move(dir)) {}

    void run(const std::string& script) {
        std::istringstream in(script);
        std::string line, part;
        while (std::getline(in, line)) {
            if (line.rfind("#>", 0) == 0) {
                // The part so far has to run before the step, since it writes the dump that the
                // step reads.
                flush(part);
                step(line.substr(2));
                continue;
            }
            if (line.rfind("dump ", 0) == 0)
                m_lastDump = line.substr(5, line.find_first_of(" \t#", 5) - 5);
            part += line + "\n";
        }
        // What follows the last step has not run yet.
        flush(part);
    }

    // A missing or unreadable dump becomes an empty value, so the checks made on it fail instead
    // of the reading.
    [[nodiscard]] JsonValue dump(const std::string& name) const {
        return JsonValue::parseFile(m_dir + name + ".json").value_or(JsonValue{});
    }

private:
    // Runs the text and empties it for the next part. Dumps land in the same folder that dump
    // reads from.
    void flush(std::string& part) {
        ASSERT_EQ(runtime::runScript(m_h.host(), part, m_dir), 0);
        part.clear();
    }

    // Understands "tap idiom k" and "tap panel"; for the panel no number follows and k stays 0.
    void step(const std::string& command) {
        std::istringstream words(command);
        std::string verb, what;
        int k = 0;
        words >> verb >> what >> k;
        ASSERT_EQ(verb, "tap") << command;
        const JsonValue last = dump(m_lastDump);
        // Places taken from another scene would send the taps to the wrong nodes.
        ASSERT_EQ(last["scene"].asString(), "GameSence55") << "the dump before: " << m_lastDump;
        std::string taps;
        if (what == "idiom")
            taps = idiomTaps(last, k);
        else if (what == "panel")
            taps = panelTap(last);
        else
            FAIL() << "unknown driver step: " << command;
        ASSERT_FALSE(taps.empty()) << command << " found nothing to tap in " << m_lastDump;
        // The taps go through the script runner like the written lines, not straight to the scene.
        flush(taps);
    }

    // The tiles of idiom k of the level being played: for each of its characters in reading order,
    // the first visible tile label showing it that this idiom has not taken yet.
    std::string idiomTaps(const JsonValue& last, int k) {
        std::vector<Spot> tiles;
        eachNode(last["nodes"], true, [&](const JsonValue& n, bool visible) {
            // Tile labels carry their tile number, from 1, as tag, which sets them apart from
            // labels without one. Labels of tiles already used up are hidden and drop out.
            if (visible && n["kind"].asString() == "Label" && n["tag"].asNumber() >= 1)
                tiles.push_back(centreOf(n));
        });
        // Depends on the static id, so the level must be the one in play at this moment.
        const puzzle_levels::CharRange range = puzzle_levels::charRange(GameSence55::id);
        std::string taps;
        for (int i = 0; i < puzzle_levels::kIdiomLength; ++i) {
            const int number = range.first + puzzle_levels::kIdiomLength * (k - 1) + i;
            const std::string text = puzzle_levels::charText(m_h.engine().configuration(), number);
            auto it = std::find_if(tiles.begin(), tiles.end(), [&](const Spot& s) { return s.text == text; });
            if (it == tiles.end()) {
                ADD_FAILURE() << "no tile shows " << text;
                // The taps gathered so far are thrown away, so the step reports a failure and does
                // not tap half an idiom.
                return {};
            }
            taps += tapLine(*it);
            // A tile serves once per idiom; a repeated character then finds the next tile showing
            // it.
            tiles.erase(it);
        }
        return taps;
    }

    static std::string panelTap(const JsonValue& last) {
        std::string taps;
        eachNode(last["nodes"], true, [&](const JsonValue& n, bool visible) {
            // Stops at the first match, because the text is no longer empty afterwards.
            if (visible && taps.empty() && n["image"].asString() == "game55_msg_cybg.png")
                taps = tapLine(centreOf(n));
        });
        return taps;
    }

    AppHarness& m_h;
    std::string m_dir;
    // Name without folder and extension; empty until the script has had a dump line.
    std::string m_lastDump;
};

// What a dump shows of the level selection: for each level icon, whether it is open and numbered.
struct LevelIcon {
    bool open = false;
    bool numbered = false;
};
std::vector<LevelIcon> levelIcons(const JsonValue& d) {
    // One entry more than there are levels, so that a level number is its own index; entry 0 is
    // not used.
    std::vector<LevelIcon> icons(puzzle_levels::kLevelCount + 1);
    std::vector<Spot> numbers;
    eachNode(d["nodes"], true, [&](const JsonValue& n, bool visible) {
        const int tag = static_cast<int>(n["tag"].asNumber());
        // The tag comes from the dump and is used as an index, so it is held to the valid levels
        // first.
        if (visible && n["image"].asString() == "game55_gate_open.png" && tag >= 1 && tag <= puzzle_levels::kLevelCount)
            icons[static_cast<size_t>(tag)].open = true;
        if (visible && n["kind"].asString() == "Label")
            numbers.push_back(centreOf(n));
    });
    for (const Spot& s : numbers) {
        // atoi gives 0 for a text that is no number, and the range check drops it. A label is
        // matched by its number alone, wherever it stands on the screen.
        const int level = std::atoi(s.text.c_str());
        if (level >= 1 && level <= puzzle_levels::kLevelCount)
            icons[static_cast<size_t>(level)].numbered = true;
    }
    return icons;
}

// -1 means the key is absent, which is not the same as a stored 0.
int storedKey(const JsonValue& d, const char* key) {
    return d["keys"].has(key) ? static_cast<int>(d["keys"][key].asNumber()) : -1;
}

bool effectPlayed(const JsonValue& d, const std::string& file) {
    for (const JsonValue& e : d["audio"]["effects"].items())
        if (e.asString() == file)
            return true;
    return false;
}

} // namespace

TEST(PuzzleScripts, LevelOneIsWonFromTheTilesInTheDumpsAndOpensLevelTwo) {
    AppHarness h;
    ASSERT_TRUE(h.launch());
    const std::string dir = shotsDir("puzzle_win");
    ScriptDriver driver(h, dir);
    driver.run(readText(std::string(FABLEWICK_SCRIPTS_DIR) + "puzzle_win.txt"));

    const auto page1 = levelIcons(driver.dump("puzzle_01_levels_page1"));
    EXPECT_TRUE(page1[1].open && page1[1].numbered);
    EXPECT_FALSE(page1[2].open || page1[2].numbered);

    const JsonValue explained = driver.dump("puzzle_05_explanation");
    std::string firstIdiom;
    // Characters 1 to 4 make up the first idiom of level 1. The panel shows them without spaces,
    // so they are joined directly.
    for (int n = 1; n <= 4; ++n)
        firstIdiom += puzzle_levels::charText(h.engine().configuration(), n);
    bool panelShowsTheIdiom = false;
    eachNode(explained["nodes"], true, [&](const JsonValue& n, bool visible) {
        panelShowsTheIdiom |= visible && n["text"].asString() == firstIdiom;
    });
    EXPECT_TRUE(panelShowsTheIdiom) << firstIdiom;
    EXPECT_TRUE(effectPlayed(explained, "game55_round_right.mp3"));

    const JsonValue won = driver.dump("puzzle_10_won");
    EXPECT_EQ(won["scene"].asString(), "GameSence55");
    EXPECT_TRUE(effectPlayed(won, "game55_game_success.mp3"));
    EXPECT_EQ(storedKey(won, "finishGateId_game55"), 1);
    // The starting 100 points and three idioms at 10 each.
    EXPECT_EQ(storedKey(won, "point_game55"), 130);

    const JsonValue back = driver.dump("puzzle_11_back_to_levels");
    EXPECT_EQ(back["scene"].asString(), "Game55GateSence");
    const auto after = levelIcons(back);
    EXPECT_TRUE(after[2].open && after[2].numbered) << "level 2 is open";
    EXPECT_FALSE(after[3].open || after[3].numbered);

    for (const char* shot : {"puzzle_01_levels_page1", "puzzle_02_levels_page2", "puzzle_03_round",
                             "puzzle_05_explanation", "puzzle_11_back_to_levels"})
        EXPECT_GT(fs::file_size(dir + shot + ".png"), 10000u) << shot;
}

TEST(PuzzleScripts, TheClockRunsOutAndNothingIsStored) {
    AppHarness h;
    ASSERT_TRUE(h.launch());
    const std::string dir = shotsDir("puzzle_timeout");
    // Runs in one piece without the driver, so its taps are fixed in the script and do not depend
    // on a dump.
    ASSERT_EQ(runtime::runScript(h.host(), readText(std::string(FABLEWICK_SCRIPTS_DIR) + "puzzle_timeout.txt"), dir),
              0);
    auto dump = [&](const char* name) { return JsonValue::parseFile(dir + name + ".json").value_or(JsonValue{}); };

    const JsonValue hint = dump("puzzle_timeout_01_hint");
    bool dialog = false, seventy = false;
    eachNode(hint["nodes"], true, [&](const JsonValue& n, bool visible) {
        dialog |= visible && n["image"].asString() == "game55_msg_tishi.png";
        // Looks for the number as a whole text anywhere on the visible screen.
        seventy |= visible && n["text"].asString() == "70";
    });
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(seventy) << "the hint cost 30 of the 100 points";

    const JsonValue lost = dump("puzzle_timeout_03_lost");
    EXPECT_EQ(lost["scene"].asString(), "GameSence55");
    EXPECT_TRUE(effectPlayed(lost, "game55_game_fail.mp3"));
    int ticks = 0;
    for (const JsonValue& e : lost["audio"]["effects"].items())
        ticks += e.asString() == "game55_ticking_clock.mp3" ? 1 : 0;
    // Here the clock runs to its very end, so the tenth tick is heard as well.
    EXPECT_EQ(ticks, 10) << "the last ten seconds tick";

    const JsonValue back = dump("puzzle_timeout_04_back_to_levels");
    EXPECT_EQ(back["scene"].asString(), "Game55GateSence");
    // Checked both at the loss and after the return, so neither moment may store something. The
    // points spent on the hint are not written either: the key stays absent.
    for (const JsonValue* d : {&lost, &back}) {
        EXPECT_EQ(storedKey(*d, "finishGateId_game55"), -1);
        EXPECT_EQ(storedKey(*d, "point_game55"), -1);
    }
    EXPECT_FALSE(levelIcons(back)[2].open);
    EXPECT_GT(fs::file_size(dir + "puzzle_timeout_01_hint.png"), 10000u);
}
