#pragma once

#include <string>
#include <string_view>

// Text lookup and the few texts the scenes build: every user-visible text comes from the strings
// dictionary through text(). text() reads the running engine's dictionary (main thread only); the
// others are pure.
class Texts {
public:
    // The value under `key` in the strings dictionary; "" when the key is absent.
    static std::string text(std::string_view key);
    // "共 N 个": the texts of "gong" and "ge" around the count, separated by single spaces.
    static std::string countText(const std::string& gong, int count, const std::string& ge);
    // The size of a headline (an idiom's name, a story's title) by its length in UTF-8 bytes: up
    // to 12 gives 100, 13 to 27 gives 70, 28 and more gives 50 (4, 5-9 and 10+ Chinese
    // characters).
    static int titleFontSize(const std::string& title);
    // The file name of image `number` of a numbered series: prefix, number, ".png" ("firework", 1
    // -> "firework1.png").
    static std::string frameName(std::string_view prefix, int number);
};
