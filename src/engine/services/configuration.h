#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wick {

class FileUtils;

// The configuration dictionary: the top-level dictionary of a property list (XML or binary), every
// value held as text for lookup by key. The app loads "strings.plist" into it once at start-up; every
// user-visible text and the puzzle's characters are read from it.
//
// Values as text: strings as they are; integers in decimal (with '-' for negatives); reals in the
// shortest form that reads back to the same double; booleans "true"/"false". Arrays, dictionaries,
// dates and data have no text: their keys are present (hasKey) but give "".
//
// Threading: loading is a main-thread step at start-up; after it, the const lookups may be called
// from any thread.
class Configuration {
public:
    // Loads the asset `assetName` found through `files`, replacing what was loaded before. A missing
    // file or one that is not a dictionary property list leaves the dictionary empty and returns false
    // (logged once).
    bool loadFromFile(const FileUtils& files, std::string_view assetName);

    // As loadFromFile, from bytes already in memory.
    bool loadFromMemory(std::span<const uint8_t> bytes);

    // The text stored under `key`; "" when the key is absent or holds no text. Constant time.
    [[nodiscard]] std::string valueForKey(std::string_view key) const;

    // A pointer to the stored text, or null when the key is absent. Valid until the next load.
    [[nodiscard]] const std::string* findValue(std::string_view key) const;

    [[nodiscard]] bool hasKey(std::string_view key) const;
    // Sets one value (settings overridden from the environment or the command line).
    void setValue(std::string key, std::string value) { m_values[std::move(key)] = std::move(value); }
    [[nodiscard]] size_t size() const { return m_values.size(); }
    void clear() { m_values.clear(); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    bool load(std::span<const uint8_t> bytes, std::string_view source);

    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> m_values;
};

} // namespace wick
