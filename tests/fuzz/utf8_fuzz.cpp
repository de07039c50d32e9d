// The UTF-8 decoder on any bytes: it must never loop, read past the text or split a character, and
// what it gives back must be valid UTF-8 that decodes to the same code points.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/utf8.h"
#include "fuzz_check.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    namespace u = wick::utf8;
    const auto cps = u::decode(text);
    check(cps.size() <= size);
    check(u::length(text) == cps.size());
    for (char32_t cp : cps)
        check(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));

    const std::string clean = u::encode(cps);
    check(u::decode(clean) == cps);

    const auto bounds = u::boundaries(text);
    check(bounds.size() == cps.size() + 1 && bounds.front() == 0 && bounds.back() == size);
    for (size_t i = 1; i < bounds.size(); ++i)
        check(bounds[i] > bounds[i - 1] && bounds[i] - bounds[i - 1] <= 4);

    // Cutting keeps whole characters: a prefix of the text at a boundary.
    const size_t keep = size ? data[0] % (cps.size() + 1) : 0;
    const std::string cut = u::truncate(text, keep);
    check(cut == text.substr(0, bounds[keep]));
    if (!text.empty())
        check(u::dropLast(text) == text.substr(0, bounds[bounds.size() - 2]));
    return 0;
}
