/*
 * Builds JSON text by appending to one string as the calls arrive. Keys, values and opening
 * brackets first go through separator(), which decides from m_first and m_afterKey whether a comma
 * is due. Nesting is not checked, so each begin call needs its matching end and each key its
 * value.
 */
#include "runtime/json_writer.h"

#include <cmath>
#include <cstdio>

#include "engine/base/utf8.h"

namespace runtime {

std::string jsonEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    // Through code points, so bytes that are not UTF-8 come out as U+FFFD and the dump stays
    // valid JSON whatever text a node holds.
    for (char32_t c : wick::utf8::decode(s)) {
        switch (c) {
        case U'"': out += "\\\""; break;
        case U'\\': out += "\\\\"; break;
        case U'\n': out += "\\n"; break;
        case U'\r': out += "\\r"; break;
        case U'\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += wick::utf8::encode(c);
            }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::separator() {
    // A value belongs to the key just written, so it takes no comma. In {"a":1,"b":2}, key a finds
    // the object empty, 1 clears the flag, and key b gets the comma.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.empty()) {
        if (!m_first.back())
            m_out += ',';
        m_first.back() = false;
    }
}

void JsonWriter::beginObject() {
    separator();
    m_out += '{';
    m_first.push_back(true);
}

void JsonWriter::endObject() {
    m_out += '}';
    m_first.pop_back();
}

void JsonWriter::beginArray() {
    separator();
    m_out += '[';
    m_first.push_back(true);
}

void JsonWriter::endArray() {
    m_out += ']';
    m_first.pop_back();
}

void JsonWriter::key(std::string_view k) {
    separator();
    m_out += jsonEscape(k);
    m_out += ':';
    m_afterKey = true;
}

void JsonWriter::value(std::string_view s) {
    separator();
    m_out += jsonEscape(s);
}

void JsonWriter::value(double d) {
    separator();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(d)) {
        m_out += "null";
        return;
    }
    char buf[32];
    // Keeps six significant digits: 1234567.0 becomes 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", d);
    m_out += buf;
}

// The long long overload calls separator(); calling it here too would add a second comma.
void JsonWriter::value(int i) { value(static_cast<long long>(i)); }

void JsonWriter::value(long long i) {
    separator();
    m_out += std::to_string(i);
}

void JsonWriter::value(bool b) {
    separator();
    m_out += b ? "true" : "false";
}

void JsonWriter::null() {
    separator();
    m_out += "null";
}

} // namespace runtime
