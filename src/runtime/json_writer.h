#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// A small streaming JSON writer for dumps: objects, arrays, strings (escaped, UTF-8 kept),
// numbers and booleans. Commas are placed for the caller.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view k);
    void value(std::string_view s);
    void value(const char* s) { value(std::string_view(s)); }
    void value(double d);
    void value(int i);
    void value(long long i);
    void value(bool b);
    void null();
    [[nodiscard]] const std::string& str() const { return m_out; }

private:
    void separator();
    std::string m_out;
    std::vector<bool> m_first; // per open container: nothing written yet
    bool m_afterKey = false;
};

std::string jsonEscape(std::string_view s);

} // namespace runtime
