#include "puzzle/puzzle_levels.h"

#include <algorithm>

#include "common/persisted_keys.h"
#include "engine/services/configuration.h"
#include "engine/services/user_default.h"

namespace puzzle_levels {

int chengYuNum(int level) {
    if (level == 1)
        return 3;
    if (level < 6)
        return 6;
    return 9;
}

namespace {
// Idioms in levels 1 to g: 3 for level 1, 6 more for each of levels 2 to 5, 9 more from level 6.
// Closed form, so that a stray level number costs no loop.
long long idiomsUpTo(int g) {
    if (g <= 0)
        return 0;
    if (g == 1)
        return 3;
    if (g <= 5)
        return 6LL * g - 3;
    return 9LL * g - 18;
}
} // namespace

CharRange charRange(int level) {
    CharRange r;
    r.count = kIdiomLength * chengYuNum(level);
    // Level 6, for example, follows 27 idioms, so it starts at 4 x 27 + 1 = 109 and, with 36
    // characters, ends at 144.
    r.first = static_cast<int>(kIdiomLength * idiomsUpTo(level - 1) + 1);
    r.last = r.first + r.count - 1;
    return r;
}

std::string charKey(int number) { return "game55_" + std::to_string(number); }

std::string charText(const wick::Configuration& dictionary, int number) {
    return dictionary.valueForKey(charKey(number));
}

bool isOpen(int level, int finished) { return static_cast<long long>(level) <= finished + 1LL; }

int pageOf(int level) { return (level - 1) / kLevelsPerPage + 1; }

int hubPage(int finished) {
    // Without this case 70 finished levels would give page 3, which lists no level; 35 finished
    // rightly give page 2.
    if (finished == kLevelCount)
        return finished / kLevelsPerPage;
    return finished / kLevelsPerPage + 1;
}

int returnPage(int level, Outcome outcome) {
    if (level < 2)
        return 1;
    // The clamp below keeps a win on level 70 on page 2, where level 71 would give page 3.
    const int next = outcome == Outcome::Won ? level + 1 : level;
    return pageOf(std::min(next, kLevelCount));
}

Progress loadProgress(wick::UserDefault& store) {
    Progress p;
    // Only a damaged store holds values outside these ranges; play never makes them.
    p.finished = std::clamp(store.getIntegerForKey(keys::kFinishGateId, keys::kFinishGateIdDefault), 0, kLevelCount);
    p.points = std::max(store.getIntegerForKey(keys::kPointGame55, keys::kPointGame55Default), 0);
    return p;
}

void saveProgress(wick::UserDefault& store, int level, int points) {
    store.setValuesForKeys({{keys::kFinishGateId, level}, {keys::kPointGame55, points}});
}

} // namespace puzzle_levels
