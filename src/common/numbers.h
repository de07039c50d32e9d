#pragma once

#include <string>

// Numbers to text and back, and the scenes' random pick. All pure except range_random, which
// draws from the process-wide rand() generator (seeded by each scene's set-up).
class Numbers {
public:
    // Decimal text: 12 -> "12", -5 -> "-5", 0 -> "0".
    static std::string changeIntToString(int value);
    static std::string int2str(const int& value);
    // a + rand() % (b - a + 1): a value from a to b inclusive when a <= b; a when b < a.
    static int range_random(int a, int b);
    // An id read the way the lists read their rows' ids: leading blanks and a sign allowed,
    // reading stops at the first other character, no digits give 0; out of int range clamps.
    static int parseId(const std::string& text);
};
