/*
 * Feeds property lists, in XML and in binary form, to a Configuration and checks the text it gives
 * for each key, what remains after a failed load, and how often a failure is logged. The input
 * comes from fixture files, by name through FileUtils or as bytes, or from short lists written in
 * the tests; the corrupt cases are mostly good fixtures cut short. Tests of failure first fill the
 * object with a good dictionary, so a size of 0 afterwards proves that the failed load cleared it.
 * Where log lines are counted, a LogCount is made just before the loads it measures.
 */
#include "engine/services/configuration.h"

#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace wick {
namespace {

namespace fs = std::filesystem;

// Three levels up from this folder is tests/, so the path ends in tests/fixtures/services/. The
// final slash lets fixture() append a bare name.
const std::string kFixtures = (fs::path(__FILE__).parent_path() / "../../../fixtures/services/").string();

// A file that cannot be opened gives an empty vector, not an error, so callers assert that the
// result is not empty before they use it.
std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Views the text without copying it: the text must stay alive until the load has returned.
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Counts the log lines that start with "Configuration" for as long as the object lives. The sink
// holds a pointer to the object, so the destructor has to replace it before m_count goes away. The
// once-only state is reset at both ends, so neither earlier tests nor later ones are affected by
// what was logged here.
class LogCount {
public:
    LogCount() {
        resetLogOnce();
        setLogSink([this](LogLevel, const std::string& line) { m_count += line.starts_with("Configuration"); });
    }
    ~LogCount() {
        setLogSink({});
        resetLogOnce();
    }
    [[nodiscard]] int count() const { return m_count; }

private:
    int m_count = 0;
};

class ConfigurationFormats : public ::testing::TestWithParam<const char*> {};

// The same dictionary as XML and as binary must give the same texts.
TEST_P(ConfigurationFormats, GivesEveryKindOfValueAsText) {
    test::TempFolder folder;
    FileUtils files({kFixtures}, folder.file("writable"));
    Configuration config;
    ASSERT_TRUE(config.loadFromFile(files, GetParam()));

    // An absent key and a key with no text both read as "", so presence is a column of its own:
    // "empty" and "absent" differ only there.
    const struct {
        std::string key;
        bool present;
        std::string text;
    } cases[] = {
        {"loading", true, "加载中"},
        {"empty", true, ""},
        {"spaces", true, "  two  spaces  "},
        {"escaped", true, "<b> & 100% 一"},
        {"count", true, "2448"},
        {"negative", true, "-5"},
        {"huge", true, "18446744073709551615"},
        {"tenth", true, "0.1"},
        {"tiny", true, "2.5e-08"},
        {"whole", true, "3"},
        {"yes", true, "true"},
        {"no", true, "false"},
        {"nested", true, ""},
        {"inner", false, ""}, // keys of a nested dictionary are not top-level keys
        {"list", true, ""},
        {"when", true, ""},
        {"blob", true, ""},
        {"成语", true, "画蛇添足"},
        {"game55_char_1", true, "龙"},
        {"absent", false, ""},
        {"", false, ""},
        {"LOADING", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(config.hasKey(c.key), c.present) << c.key;
        EXPECT_EQ(config.valueForKey(c.key), c.text) << c.key;
        EXPECT_EQ(config.findValue(c.key) != nullptr, c.present) << c.key;
    }
    // One for each row above marked present: 22 rows less "inner", "absent", "" and "LOADING".
    EXPECT_EQ(config.size(), 18u);
}

// Both files are held to the same table, so a change to one needs the same change in the other.
INSTANTIATE_TEST_SUITE_P(XmlAndBinary, ConfigurationFormats,
                         ::testing::Values("odd_values.plist", "odd_values.bplist"));

TEST(ConfigurationTest, MissingFileLeavesAnEmptyDictionaryAndIsLoggedOnce) {
    test::TempFolder folder;
    FileUtils files({kFixtures}, folder.file("writable"));
    Configuration config;
    ASSERT_TRUE(config.loadFromFile(files, "odd_values.plist"));

    LogCount log;
    EXPECT_FALSE(config.loadFromFile(files, "strings.plist"));
    EXPECT_EQ(config.size(), 0u) << "the earlier content is gone, not mixed in";
    EXPECT_EQ(config.valueForKey("loading"), "");
    EXPECT_FALSE(config.loadFromFile(files, "strings.plist"));
    // This file does exist at that place, so the load fails because of the ".." in the name and
    // not for want of a file.
    EXPECT_FALSE(config.loadFromFile(files, "../services/odd_values.plist"));
    // The second load of strings.plist fails like the first but adds no line: 1 + 0 + 1.
    EXPECT_EQ(log.count(), 2) << "one line for the missing file, one for the refused name";
}

TEST(ConfigurationTest, CorruptOrTruncatedInputIsRefused) {
    const auto xml = fixture("odd_values.plist");
    const auto binary = fixture("odd_values.bplist");
    ASSERT_FALSE(xml.empty());
    ASSERT_FALSE(binary.empty());
    // The size must not exceed the number of bytes, or the end iterator would lie past the vector.
    auto prefix = [](const std::vector<uint8_t>& bytes, size_t size) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    };
    const std::string_view notADict = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string>"
                                      "</array></plist>";
    // The string element is still open when </dict> arrives, so the XML itself is malformed,
    // unlike the array above, which is well formed but has the wrong root.
    const std::string_view unclosedString = "<plist version=\"1.0\"><dict><key>a</key><string>x</dict></plist>";

    const struct {
        std::string name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"xml cut in a value", prefix(xml, xml.size() / 2)},
        {"xml cut after the header", prefix(xml, 60)},
        {"xml without its closing tags", prefix(xml, xml.size() - 16)},
        {"binary cut before its trailer", prefix(binary, binary.size() - 10)},
        {"binary magic only", prefix(binary, 8)},
        {"garbage", {0x00, 0xff, 0x13, 0x37, 'b', 'p', 'l', 'i', 's', 't'}},
        {"root is an array", {notADict.begin(), notADict.end()}},
        {"unclosed string", {unclosedString.begin(), unclosedString.end()}},
    };
    for (const auto& c : cases) {
        Configuration config;
        ASSERT_TRUE(config.loadFromMemory(xml));
        EXPECT_FALSE(config.loadFromMemory(c.bytes)) << c.name;
        EXPECT_EQ(config.size(), 0u) << c.name;
    }

    // A corrupt file on disk behaves the same and is reported once.
    test::TempFolder folder;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is loaded.
    std::ofstream(folder.file("strings.plist"), std::ios::binary)
        .write(reinterpret_cast<const char*>(xml.data()), static_cast<std::streamsize>(xml.size() / 3));
    FileUtils files({folder.path()}, folder.file("writable"));
    LogCount log;
    Configuration config;
    EXPECT_FALSE(config.loadFromFile(files, "strings.plist"));
    EXPECT_FALSE(config.loadFromFile(files, "strings.plist"));
    EXPECT_EQ(config.size(), 0u);
    EXPECT_EQ(log.count(), 1);
}

TEST(ConfigurationTest, LaterDuplicateKeyWinsAndLoadReplacesContent) {
    Configuration config;
    // Three entries with two distinct keys: the second "a" overwrites the first, which leaves a
    // size of 2.
    ASSERT_TRUE(config.loadFromMemory(bytesOf("<plist version=\"1.0\"><dict><key>a</key><string>first</string>"
                                              "<key>a</key><string>second</string><key>b</key><integer>7</integer>"
                                              "</dict></plist>")));
    EXPECT_EQ(config.valueForKey("a"), "second");
    EXPECT_EQ(config.size(), 2u);

    ASSERT_TRUE(config.loadFromMemory(bytesOf("<plist version=\"1.0\"><dict><key>c</key><real>-0.5</real>"
                                              "</dict></plist>")));
    EXPECT_FALSE(config.hasKey("a"));
    EXPECT_EQ(config.valueForKey("c"), "-0.5");
}

// Reals read as the shortest text that gives the same number back.
TEST(ConfigurationTest, RealsReadAsTheirShortestExactText) {
    // Each pair is the text in the list and the text expected back. 0.30000000000000004 keeps all
    // its digits because 0.3 would read back as a different double, while 1e20 and 1.5e-7 come
    // back with a signed exponent of at least two digits.
    const std::pair<const char*, const char*> cases[] = {
        {"0.1", "0.1"},
        {"2.5", "2.5"},
        {"100", "100"},
        {"1e20", "1e+20"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"-0.000125", "-0.000125"},
        {"1.5e-7", "1.5e-07"},
        {"123456.75", "123456.75"},
    };
    for (const auto& [stored, shown] : cases) {
        // Kept in a named variable because bytesOf() only points into it.
        const std::string xml =
            std::string("<plist version=\"1.0\"><dict><key>r</key><real>") + stored + "</real></dict></plist>";
        Configuration config;
        ASSERT_TRUE(config.loadFromMemory(bytesOf(xml)));
        EXPECT_EQ(config.valueForKey("r"), shown) << stored;
    }
}

} // namespace
// A binary list with a zero byte inside a key (found by fuzzing): the library would end the
// program when asked for that key. The list loads, the key cut at the zero byte.
TEST(ConfigurationTest, AKeyWithAZeroByteInsideLoadsCutInsteadOfEndingTheProgram) {
    const auto bytes = fixture("node_in_a_keys_place.bplist");
    ASSERT_FALSE(bytes.empty());
    Configuration config;
    EXPECT_TRUE(config.loadFromMemory(bytes));
    EXPECT_EQ(config.valueForKey("loading"), "加载中");
    // Asked through hasKey, since valueForKey gives "" for an absent key too.
    EXPECT_TRUE(config.hasKey("empty"));
}

} // namespace wick
