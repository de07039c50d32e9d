#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runtime {

// One line of a tour script. Positions are percent of the window, x from the left, y from the
// bottom, as in the layouts.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, Back, Key, Type, Erase, Shot, Dump, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0.0; // wait; drag duration
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
    int number = 0;   // key code; erase count
    std::string text; // type text; shot / dump name
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." when a line cannot be read
    int errorLine = 0;
};

// Reads a whole script. `#` starts a comment; blank lines are skipped.
ScriptParseResult parseScript(const std::string& text);

} // namespace runtime
