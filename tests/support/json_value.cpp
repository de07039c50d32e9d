/*
 * Reads JSON text into a tree of JsonValue for tests to query. A parser walks the text once with a
 * single cursor, choosing by the first character of each value and recursing for arrays and
 * objects. A fault anywhere makes the whole parse return nothing. The accessors do not fail on a
 * wrong type or a missing entry but hand back shared empty values, so lookups can be chained
 * without checks.
 */
#include "support/json_value.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {
// One static instance serves every failed lookup, so the returned reference stays valid after the
// call.
const JsonValue& nullValue() {
    static const JsonValue kNull;
    return kNull;
}

// Writes a code point as one to four UTF-8 bytes, the lead byte carrying the top bits and each
// later byte six more. For example 0xE9 becomes 0xC3 0xA9, and 0x20AC becomes 0xE2 0x82 0xAC.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

// Recursive descent over the text; every method returns false at the first fault.
class JsonParser {
public:
    // Keeps only a view, so the text must outlive the parser.
    explicit JsonParser(std::string_view text) : m_s(text) {}

    bool document(JsonValue& out) {
        if (!value(out))
            return false;
        skipSpace();
        // Only white space may follow the value: "1 2" is refused although "1" parses.
        return m_i == m_s.size();
    }

private:
    void skipSpace() {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\n' || m_s[m_i] == '\r' || m_s[m_i] == '\t'))
            ++m_i;
    }
    // Moves the cursor only on a full match, so a failed try leaves it in place for the next
    // alternative.
    bool literal(std::string_view word) {
        if (m_s.substr(m_i, word.size()) != word)
            return false;
        m_i += word.size();
        return true;
    }
    bool value(JsonValue& out) {
        skipSpace();
        if (m_i >= m_s.size())
            return false;
        const char c = m_s[m_i];
        if (c == '{')
            return object(out);
        if (c == '[')
            return array(out);
        if (c == '"') {
            out.m_type = JsonValue::Type::String;
            return string(out.m_string);
        }
        if (literal("true") || literal("false")) {
            out.m_type = JsonValue::Type::Bool;
            // `c` was read before literal() moved the cursor, so it still tells which of the two
            // words matched.
            out.m_bool = c == 't';
            return true;
        }
        if (literal("null")) {
            out.m_type = JsonValue::Type::Null;
            return true;
        }
        // Whatever matched nothing above is tried as a number, which is also where stray
        // characters are refused.
        return number(out);
    }
    bool number(JsonValue& out) {
        // strtod needs a terminated string, which a view does not promise, hence the copy. It
        // stops at the first character that is not part of the number: for "12.5," it uses four
        // characters and leaves the cursor on the comma.
        const std::string rest(m_s.substr(m_i, 64));
        char* end = nullptr;
        const double d = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str())
            return false;
        m_i += static_cast<size_t>(end - rest.c_str());
        out.m_type = JsonValue::Type::Number;
        out.m_number = d;
        return true;
    }
    // Reads exactly four hex digits, shifting the earlier ones up by four bits each time: "00e9"
    // gives 0xE9.
    bool hex4(unsigned& cp) {
        if (m_i + 4 > m_s.size())
            return false;
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = m_s[m_i++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
                cp |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                cp |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                cp |= static_cast<unsigned>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    // The cursor must be on the opening quote. Text is appended to `out` byte by byte, so UTF-8 in
    // the source passes through unchanged; running out of text before the closing quote is a
    // failure.
    bool string(std::string& out) {
        ++m_i; // the opening quote
        while (m_i < m_s.size()) {
            const char c = m_s[m_i++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_i >= m_s.size())
                return false;
            const char e = m_s[m_i++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00 && literal("\\u")) {
                    unsigned low = 0;
                    if (!hex4(low))
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool array(JsonValue& out) {
        out.m_type = JsonValue::Type::Array;
        ++m_i;
        skipSpace();
        // The empty array is settled here because the loop demands a value after the bracket and
        // after each comma, which also refuses "[1,]".
        if (m_i < m_s.size() && m_s[m_i] == ']') {
            ++m_i;
            return true;
        }
        while (true) {
            JsonValue item;
            if (!value(item))
                return false;
            out.m_items.push_back(std::move(item));
            skipSpace();
            if (m_i >= m_s.size())
                return false;
            if (m_s[m_i] == ']') {
                ++m_i;
                return true;
            }
            if (m_s[m_i++] != ',')
                return false;
        }
    }
    bool object(JsonValue& out) {
        out.m_type = JsonValue::Type::Object;
        ++m_i;
        skipSpace();
        if (m_i < m_s.size() && m_s[m_i] == '}') {
            ++m_i;
            return true;
        }
        while (true) {
            skipSpace();
            std::string key;
            // string() skips its first character unseen, so the quote has to be checked before the
            // call.
            if (m_i >= m_s.size() || m_s[m_i] != '"' || !string(key))
                return false;
            skipSpace();
            if (m_i >= m_s.size() || m_s[m_i++] != ':')
                return false;
            JsonValue member;
            if (!value(member))
                return false;
            // A repeated key replaces the earlier member: {"a":1,"a":2} leaves 2.
            out.m_members.insert_or_assign(std::move(key), std::move(member));
            skipSpace();
            if (m_i >= m_s.size())
                return false;
            if (m_s[m_i] == '}') {
                ++m_i;
                return true;
            }
            if (m_s[m_i++] != ',')
                return false;
        }
    }

    std::string_view m_s;
    // Index of the next unread character, shared by all the methods.
    size_t m_i = 0;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text) {
    JsonValue v;
    // On failure `v` may be partly filled; it is dropped rather than returned.
    if (!JsonParser(text).document(v))
        return std::nullopt;
    return v;
}

// An unreadable file and malformed text give the same empty result. An empty file fails too, since
// a document needs one value.
std::optional<JsonValue> JsonValue::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

const std::string& JsonValue::asString() const {
    static const std::string kEmpty;
    return m_type == Type::String ? m_string : kEmpty;
}

const std::vector<JsonValue>& JsonValue::items() const {
    static const std::vector<JsonValue> kNone;
    return m_type == Type::Array ? m_items : kNone;
}

// A missing key and a value that is not an object both give the shared null, so v["a"]["b"] is
// valid even when "a" is absent.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    if (m_type != Type::Object)
        return nullValue();
    auto it = m_members.find(key);
    return it == m_members.end() ? nullValue() : it->second;
}

// Tells a member that is present with the value null from one that is absent, which operator[]
// alone does not.
bool JsonValue::has(std::string_view key) const {
    return m_type == Type::Object && m_members.find(key) != m_members.end();
}

const JsonValue& JsonValue::operator[](size_t i) const {
    // The type test comes first; an index past the end gives the shared null instead of reading
    // outside the array.
    return m_type == Type::Array && i < m_items.size() ? m_items[i] : nullValue();
}

} // namespace testing_support
