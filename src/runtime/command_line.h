#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/design_grid.h"
#include "engine/base/geometry.h"

namespace runtime {

enum class RunModeChoice { Auto, Window, Headless };

// What the program was asked to do:
//   fablewick [--assets DIR] [--writable DIR] [--size WxH] [--headless] [--script FILE]
//             [--screenshots DIR] [--server-base URL] [--policy-base URL]
struct Options {
    std::string assetsDir;   // empty: "assets" next to the program
    std::string writableDir; // empty: $XDG_DATA_HOME/fablewick/ (or ~/.local/share/fablewick/)
    wick::Size windowSize{wick::kDesignWidth, wick::kDesignHeight};
    RunModeChoice mode = RunModeChoice::Auto;
    std::string scriptPath;
    std::string screenshotDir; // empty: the current folder
    std::string serverBase;    // empty: from the settings file or FABLEWICK_SERVER_BASE
    std::string policyBase;    // empty: from the settings file or FABLEWICK_POLICY_BASE
    bool showHelp = false;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: the command line is wrong
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

// Parses "WxH" with positive integers.
std::optional<wick::Size> parseSize(const std::string& text);

// The writable folder used when none is given (ends with '/').
std::string defaultWritableDir();

} // namespace runtime
