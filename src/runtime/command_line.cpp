/*
 * Turns the argument list into options in one left-to-right pass that ends at the first argument
 * it cannot accept, with a message in the result's error. Flags that need a value share one
 * helper, and a window size is also checked for form and against the renderer's limit. The default
 * writable folder is built from the environment by a separate function that the parser does not
 * call, so an omitted folder stays empty in the options.
 */
#include "runtime/command_line.h"

#include <cstdlib>

#include "engine/render/renderer.h"

namespace runtime {

std::optional<wick::Size> parseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    // Each side of the first x needs at least one character, so "x600" and "800x" end here. A
    // second x, as in "8x6x4", falls into the height text "6x4" and fails the digit check.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return std::nullopt;
    auto number = [](const std::string& s) -> int {
        // At most five digits keeps the number at or below 99999, so atoi cannot overflow an int.
        if (s.empty() || s.size() > 5)
            return -1;
        for (char c : s)
            if (c < '0' || c > '9')
                return -1;
        return std::atoi(s.c_str());
    };
    const int w = number(text.substr(0, x));
    const int h = number(text.substr(x + 1));
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return wick::Size(static_cast<float>(w), static_cast<float>(h));
}

std::string usageText() {
    return "usage: fablewick [--assets DIR] [--writable DIR] [--size WxH] [--headless | --window] [--script FILE]\n"
           "                 [--screenshots DIR] [--server-base URL] [--policy-base URL]\n";
}

namespace {
// The window size `--size v` asks for, or nothing and why not in `error`.
std::optional<wick::Size> windowSizeOf(const std::string& v, std::string& error) {
    auto s = parseSize(v);
    if (!s) {
        error = "--size takes WxH with positive whole numbers, not '" + v + "'";
        return std::nullopt;
    }
    // Each side is held to the limit on its own; a side exactly at the limit passes.
    if (s->width > wick::kMaxOutputSide || s->height > wick::kMaxOutputSide) {
        const std::string most = std::to_string(wick::kMaxOutputSide);
        error = "--size " + v + " is larger than the renderer can draw (at most " + most + "x" + most + ")";
        return std::nullopt;
    }
    return s;
}
} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index past the value, so the next turn starts at the argument
        // after it. An empty value counts as missing.
        auto takeValue = [&](std::string& into) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--assets") {
            if (!takeValue(r.options.assetsDir))
                return r;
        } else if (a == "--writable") {
            if (!takeValue(r.options.writableDir))
                return r;
        } else if (a == "--size") {
            std::string v;
            if (!takeValue(v))
                return r;
            const auto s = windowSizeOf(v, r.error);
            if (!s)
                return r;
            r.options.windowSize = *s;
        } else if (a == "--headless") {
            // The later of --headless and --window wins.
            r.options.mode = RunModeChoice::Headless;
        } else if (a == "--window") {
            r.options.mode = RunModeChoice::Window;
        } else if (a == "--script") {
            if (!takeValue(r.options.scriptPath))
                return r;
        } else if (a == "--screenshots") {
            if (!takeValue(r.options.screenshotDir))
                return r;
        } else if (a == "--server-base") {
            if (!takeValue(r.options.serverBase))
                return r;
        } else if (a == "--policy-base") {
            if (!takeValue(r.options.policyBase))
                return r;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still sets the error.
            r.options.showHelp = true;
        } else {
            r.error = "unknown argument '" + a + "'";
            return r;
        }
    }
    return r;
}

std::string defaultWritableDir() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    // Every branch above leaves base non-empty, so back() is valid.
    if (base.back() != '/')
        base += '/';
    return base + "fablewick/";
}

} // namespace runtime
