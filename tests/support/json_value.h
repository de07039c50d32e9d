#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A parsed JSON document, for tests that read the program's dumps. A value is null, a boolean, a
// number, a string, an array or an object; asking a value for what it is not gives an empty
// answer (0, "", no items), so a test reads a missing field as absent instead of crashing.
class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    // The document in `text`, or nothing when it is not valid JSON (trailing text included).
    static std::optional<JsonValue> parse(std::string_view text);
    // The same for a file; nothing when it cannot be read.
    static std::optional<JsonValue> parseFile(const std::string& path);

    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] bool isNull() const { return m_type == Type::Null; }
    [[nodiscard]] bool asBool() const { return m_type == Type::Bool && m_bool; }
    [[nodiscard]] double asNumber() const { return m_type == Type::Number ? m_number : 0.0; }
    [[nodiscard]] const std::string& asString() const;
    // Array items; empty for anything else.
    [[nodiscard]] const std::vector<JsonValue>& items() const;
    // The member `key` of an object; a null value when absent or not an object.
    const JsonValue& operator[](std::string_view key) const;
    [[nodiscard]] bool has(std::string_view key) const;
    // Array item `i`; a null value out of range.
    const JsonValue& operator[](size_t i) const;

private:
    friend class JsonParser;
    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0.0;
    std::string m_string;
    std::vector<JsonValue> m_items;
    std::map<std::string, JsonValue, std::less<>> m_members;
};

} // namespace testing_support
