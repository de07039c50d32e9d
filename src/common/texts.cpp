/*
 * Looks up text in the running engine's configuration and builds short strings from their parts,
 * keeping no state.
 */
#include "common/texts.h"

#include "engine/engine.h"
#include "engine/services/configuration.h"

std::string Texts::text(std::string_view key) { return wick::Engine::current().configuration().valueForKey(key); }

std::string Texts::countText(const std::string& gong, int count, const std::string& ge) {
    return gong + " " + std::to_string(count) + " " + ge;
}

int Texts::titleFontSize(const std::string& title) {
    const size_t bytes = title.size();
    if (bytes <= 12)
        return 100;
    if (bytes <= 27)
        return 70;
    return 50;
}

// The number is not padded with zeros: 7 gives "7.png" and 10 gives "10.png" after the prefix.
std::string Texts::frameName(std::string_view prefix, int number) {
    std::string name(prefix);
    name += std::to_string(number);
    name += ".png";
    return name;
}
