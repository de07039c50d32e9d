#include "runtime/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace runtime {
namespace {

bool toDouble(const std::string& s, double& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool toInt(const std::string& s, int& out) {
    double d;
    if (!toDouble(s, d) || d != std::floor(d) || std::fabs(d) > 1e9)
        return false;
    out = static_cast<int>(d);
    return true;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Names for shots and dumps become file names: keep them plain.
bool validName(const std::string& n) {
    if (n.empty() || n.size() > 120 || n == "." || n == "..")
        return false;
    for (char c : n) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// Bounds that keep a mistyped value from running a tour for ever.
constexpr double kLongestWait = 3600.0; // seconds, for wait and a drag's duration
constexpr int kMostErased = 10000;
// Percent of the window either way: off the window is allowed, a number too big for a touch's
// coordinates is not.
constexpr double kFarthestPosition = 1000.0;

using Words = std::vector<std::string>;
using Kind = ScriptCommand::Kind;

bool point(const Words& w, size_t at, float& x, float& y) {
    double dx, dy;
    if (w.size() <= at + 1 || !toDouble(w[at], dx) || !toDouble(w[at + 1], dy) || std::fabs(dx) > kFarthestPosition ||
        std::fabs(dy) > kFarthestPosition)
        return false;
    x = static_cast<float>(dx);
    y = static_cast<float>(dy);
    return true;
}

bool seconds(const std::string& s, double& out) { return toDouble(s, out) && out >= 0 && out <= kLongestWait; }

bool readNothing(const Words& w, ScriptCommand&) { return w.size() == 1; }
bool readWait(const Words& w, ScriptCommand& c) { return w.size() == 2 && seconds(w[1], c.seconds); }
bool readPoint(const Words& w, ScriptCommand& c) { return w.size() == 3 && point(w, 1, c.x1, c.y1); }
bool readDrag(const Words& w, ScriptCommand& c) {
    c.seconds = 0.3;
    return (w.size() == 5 || w.size() == 6) && point(w, 1, c.x1, c.y1) && point(w, 3, c.x2, c.y2) &&
           (w.size() == 5 || seconds(w[5], c.seconds));
}
bool readKey(const Words& w, ScriptCommand& c) { return w.size() == 2 && toInt(w[1], c.number); }
bool readErase(const Words& w, ScriptCommand& c) {
    return w.size() == 2 && toInt(w[1], c.number) && c.number >= 0 && c.number <= kMostErased;
}
bool readName(const Words& w, ScriptCommand& c) {
    if (w.size() != 2 || !validName(w[1]))
        return false;
    c.text = w[1];
    return true;
}

// Every command but `type`, which keeps the rest of its line verbatim and is read before this.
struct CommandRule {
    const char* name;
    Kind kind;
    bool (*read)(const Words&, ScriptCommand&);
    const char* usage; // what the error says after the command's name
};
constexpr CommandRule kCommands[] = {
    {"wait", Kind::Wait, readWait, "takes one number of seconds (0 to 3600)"},
    {"tap", Kind::Tap, readPoint, "takes X Y in percent"},
    {"down", Kind::Down, readPoint, "takes X Y in percent"},
    {"move", Kind::Move, readPoint, "takes X Y in percent"},
    {"up", Kind::Up, readPoint, "takes X Y in percent"},
    {"drag", Kind::Drag, readDrag, "takes X1 Y1 X2 Y2 [S], S from 0 to 3600"},
    {"back", Kind::Back, readNothing, "takes nothing"},
    {"key", Kind::Key, readKey, "takes one whole number"},
    {"erase", Kind::Erase, readErase, "takes a count (0 to 10000)"},
    {"shot", Kind::Shot, readName, "takes a NAME of letters, digits, '_', '-' or '.'"},
    {"dump", Kind::Dump, readName, "takes a NAME of letters, digits, '_', '-' or '.'"},
    {"quit", Kind::Quit, readNothing, "takes nothing"},
};

} // namespace

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        r.errorLine = lineNo;
        r.error = "line " + std::to_string(lineNo) + ": " + why;
        r.commands.clear();
        return r;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        ScriptCommand c;
        c.line = lineNo;
        // `type` keeps its text verbatim (it may contain '#'); other lines lose comments.
        const std::string head = trim(raw);
        if (head.rfind("type ", 0) == 0 || head == "type") {
            c.kind = Kind::Type;
            const auto pos = raw.find("type");
            c.text = raw.size() > pos + 5 ? raw.substr(pos + 5) : std::string();
            if (!c.text.empty() && c.text.back() == '\r')
                c.text.pop_back();
            if (c.text.empty())
                return fail("type needs text");
            r.commands.push_back(c);
            continue;
        }
        std::istringstream words(raw.substr(0, raw.find('#')));
        Words w;
        for (std::string x; words >> x;)
            w.push_back(x);
        if (w.empty())
            continue; // blank, a comment, or only other white space (a form feed, a vertical tab)
        const CommandRule* rule = nullptr;
        for (const auto& candidate : kCommands)
            if (w[0] == candidate.name)
                rule = &candidate;
        if (!rule)
            return fail("unknown command '" + w[0] + "'");
        c.kind = rule->kind;
        if (!rule->read(w, c))
            return fail(w[0] + " " + rule->usage);
        r.commands.push_back(c);
    }
    return r;
}

} // namespace runtime
