#pragma once

#include <string>

namespace wick {
class Configuration;
class UserDefault;
} // namespace wick

// The puzzle's level catalogue and progress rules, shared by the hub, the level selection and the
// puzzle scene: which characters a level plays, which levels are open, on which page a level is
// listed, and the two stored progress values. Pure arithmetic on level numbers except the
// character lookup and the progress reads and writes, which are main-thread only.
namespace puzzle_levels {

inline constexpr int kLevelCount = 70;
inline constexpr int kLevelsPerPage = 35;
// Characters of one idiom.
inline constexpr int kIdiomLength = 4;

// Idioms in a level: 3 for level 1, 6 for any other value below 6 (0 and negatives included), 9
// otherwise.
int chengYuNum(int level);

// The characters a level plays: numbers first to last (inclusive), count = 4 x its idiom count.
// Levels take the idioms in order without gaps, so level 1 is 1-12, level 2 starts at 13 and level
// 70 ends at 2448. A level of 1 or less starts at character 1.
struct CharRange {
    int first = 1;
    int last = 0;
    int count = 0;
};
CharRange charRange(int level);

// The strings key of character `number`: "game55_" followed by the number in decimal.
std::string charKey(int number);
// The text of character `number` in `dictionary`; "" when the key is absent.
std::string charText(const wick::Configuration& dictionary, int number);

// A level is playable when it is at most one past the highest level won.
bool isOpen(int level, int finished);
// The page that lists `level`: (level - 1) / 35 + 1.
int pageOf(int level);
// The page the hub opens for `finished` levels won: the page of the next level to play, or the
// last page once all 70 are won.
int hubPage(int finished);
// The page the level selection shows after a game of `level`: the next level's page after a win,
// the same level's after a loss; 1 for level 1 and below.
enum class Outcome { Lost, Won };
int returnPage(int level, Outcome outcome);

// The progress kept between runs: the highest level won and the points, with their defaults 0 and
// 100 when never stored. Read back in range: the level won from 0 to 70, the points 0 or more.
struct Progress {
    int finished = 0;
    int points = 100;
};
Progress loadProgress(wick::UserDefault& store);
// Writes both keys as one commit: `level` as the highest level won, `points` as the player's
// points. Only a first win calls this.
void saveProgress(wick::UserDefault& store, int level, int points);

} // namespace puzzle_levels
