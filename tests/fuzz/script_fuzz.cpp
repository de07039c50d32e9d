// The tour script reader on any text: it either reads every line into commands within their
// bounds or names the one line it cannot read; it never crashes, hangs or half-fails.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "runtime/script.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const runtime::ScriptParseResult r = runtime::parseScript(text);
    if (!r.error.empty()) {
        check(r.errorLine > 0 && r.commands.empty());
        check(r.error.rfind("line " + std::to_string(r.errorLine) + ": ", 0) == 0);
        return 0;
    }
    check(r.errorLine == 0);
    int lastLine = 0;
    for (const auto& c : r.commands) {
        check(c.line > lastLine);
        lastLine = c.line;
        check(std::isfinite(c.seconds) && c.seconds >= 0.0 && c.seconds <= 3600.0);
        for (float v : {c.x1, c.y1, c.x2, c.y2})
            check(std::isfinite(v));
        using K = runtime::ScriptCommand::Kind;
        if (c.kind == K::Type)
            check(!c.text.empty());
        if (c.kind == K::Erase)
            check(c.number >= 0 && c.number <= 10000);
        if (c.kind == K::Shot || c.kind == K::Dump)
            check(!c.text.empty() && c.text.find('/') == std::string::npos && c.text != "." && c.text != "..");
    }
    return 0;
}
