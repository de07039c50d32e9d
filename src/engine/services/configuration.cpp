#include "engine/services/configuration.h"

#include "engine/base/log.h"
#include "engine/services/file_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <plist/plist.h>

namespace wick {
namespace {

constexpr std::string_view kLog = "Configuration";

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// libplist hands out XML buffers, keys and iterators that its caller must release with free.
struct MallocFree {
    void operator()(void* p) const { std::free(p); }
};

bool isBinaryList(std::span<const uint8_t> bytes) {
    constexpr std::string_view kMagic = "bplist";
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

// A binary list can hold a key with a zero byte inside, and the library ends the program (a
// failed assertion) when such a key is read. Its XML writer stops each text at the first zero
// byte, so a binary list is read back through XML before any key is asked for. Null when the
// XML cannot be read back.
PlistPtr throughXml(plist_t binary) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(binary, &xml, &length);
    const std::unique_ptr<char, MallocFree> owned(xml);
    plist_t parsed = nullptr;
    if (xml && length > 0)
        plist_from_xml(xml, length, &parsed);
    return PlistPtr(parsed);
}

// The library keeps integers as 64 unsigned bits; a value above the signed range is either a
// negative number or a large unsigned one, and only its own writer knows which. Ask it.
std::string integerText(plist_t node) {
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::to_string(value);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    std::unique_ptr<char, MallocFree> owned(xml);
    if (xml) {
        const std::string_view text(xml, length);
        constexpr std::string_view kOpen = "<integer>";
        const auto start = text.find(kOpen);
        const auto end = text.find("</integer>");
        if (start != std::string_view::npos && end != std::string_view::npos && end > start)
            return std::string(text.substr(start + kOpen.size(), end - start - kOpen.size()));
    }
    return std::to_string(static_cast<int64_t>(value));
}

std::string realText(plist_t node) {
    double value = 0;
    plist_get_real_val(node, &value);
    char scientific[64];
    if (!std::isfinite(value)) {
        std::snprintf(scientific, sizeof scientific, "%g", value);
        return scientific;
    }
    // The shortest text that reads back as the same number, in fixed or scientific notation,
    // whichever is shorter (fixed on a tie). Written with printf rather than the floating-point
    // std::to_chars, which not every C++ library has (the browser build's lacks it).
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (std::strtod(scientific, nullptr) == value)
            break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), value);
    return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}

std::string nodeText(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        uint64_t length = 0;
        // The pointer is into the node, so the text is copied and not freed.
        const char* text = plist_get_string_ptr(node, &length);
        return text ? std::string(text, static_cast<size_t>(length)) : std::string();
    }
    case PLIST_UINT: return integerText(node);
    case PLIST_REAL: return realText(node);
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value ? "true" : "false";
    }
    default: return {};
    }
}

} // namespace

bool Configuration::loadFromFile(const FileUtils& files, std::string_view assetName) {
    m_values.clear();
    const std::string path = files.fullPathForFilename(assetName);
    if (path.empty()) {
        logOnce(LogLevel::Warn, kLog, "missing dictionary file " + std::string(assetName));
        return false;
    }
    const auto bytes = files.readFile(path);
    if (!bytes) {
        logOnce(LogLevel::Warn, kLog, "cannot read dictionary file " + path);
        return false;
    }
    return load(*bytes, path);
}

bool Configuration::loadFromMemory(std::span<const uint8_t> bytes) { return load(bytes, "dictionary in memory"); }

bool Configuration::load(std::span<const uint8_t> bytes, std::string_view source) {
    m_values.clear();
    // libplist takes a 32-bit length, and the cast below would silently cut a larger size.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        logOnce(LogLevel::Warn, kLog, std::string(source) + " is empty or too large");
        return false;
    }
    plist_t parsed = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &parsed);
    PlistPtr root(parsed);
    // The new tree is built while root still owns the old one; the assignment then frees the old.
    if (root && isBinaryList(bytes))
        root = throughXml(root.get());
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        logOnce(LogLevel::Warn, kLog, std::string(source) + " is not a dictionary property list");
        return false;
    }

    m_values.reserve(plist_dict_get_size(root.get()));
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root.get(), &iter);
    const std::unique_ptr<void, MallocFree> ownedIter(iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        // The end of the dictionary shows as a null key. The key is a copy to be freed, while the
        // value still belongs to root.
        plist_dict_next_item(root.get(), iter, &key, &value);
        if (!key)
            break;
        const std::unique_ptr<char, MallocFree> ownedKey(key);
        m_values.insert_or_assign(std::string(key), value ? nodeText(value) : std::string());
    }
    return true;
}

// An absent key and one stored with empty text both give an empty string; findValue tells them
// apart.
std::string Configuration::valueForKey(std::string_view key) const {
    const std::string* value = findValue(key);
    return value ? *value : std::string();
}

// The transparent hash and comparison let the view be looked up without building a string.
const std::string* Configuration::findValue(std::string_view key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

bool Configuration::hasKey(std::string_view key) const { return m_values.contains(key); }

} // namespace wick
