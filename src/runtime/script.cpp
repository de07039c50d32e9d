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

} // namespace

// Bounds that keep a mistyped value from running a tour for ever.
constexpr double kLongestWait = 3600.0; // seconds, for wait and a drag's duration
constexpr int kMostErased = 10000;

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        r.errorLine = lineNo;
        r.error = "line " + std::to_string(lineNo) + ": " + why;
        r.commands.clear();
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        // `type` keeps its text verbatim (it may contain '#'); other lines lose comments.
        const std::string head = trim(line);
        if (head.rfind("type ", 0) == 0 || head == "type") {
            ScriptCommand c;
            c.kind = ScriptCommand::Kind::Type;
            c.line = lineNo;
            const auto pos = line.find("type");
            c.text = line.size() > pos + 5 ? line.substr(pos + 5) : std::string();
            if (!c.text.empty() && c.text.back() == '\r')
                c.text.pop_back();
            if (c.text.empty()) {
                fail("type needs text");
                return r;
            }
            r.commands.push_back(c);
            continue;
        }
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;)
            w.push_back(x);
        if (w.empty())
            continue; // only other white space (a form feed, a vertical tab)
        const std::string& cmd = w[0];
        ScriptCommand c; // a wait unless the command says otherwise
        c.line = lineNo;
        auto point = [&](size_t at, float& x, float& y) -> bool {
            double dx, dy;
            if (w.size() <= at + 1 || !toDouble(w[at], dx) || !toDouble(w[at + 1], dy))
                return false;
            x = static_cast<float>(dx);
            y = static_cast<float>(dy);
            return true;
        };
        if (cmd == "wait") {
            if (w.size() != 2 || !toDouble(w[1], c.seconds) || c.seconds < 0 || c.seconds > kLongestWait) {
                fail("wait takes one number of seconds (0 to 3600)");
                return r;
            }
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            c.kind = cmd == "tap"    ? ScriptCommand::Kind::Tap
                     : cmd == "down" ? ScriptCommand::Kind::Down
                     : cmd == "move" ? ScriptCommand::Kind::Move
                                     : ScriptCommand::Kind::Up;
            if (w.size() != 3 || !point(1, c.x1, c.y1)) {
                fail(cmd + " takes X Y in percent");
                return r;
            }
        } else if (cmd == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            c.seconds = 0.3;
            if ((w.size() != 5 && w.size() != 6) || !point(1, c.x1, c.y1) || !point(3, c.x2, c.y2) ||
                (w.size() == 6 && (!toDouble(w[5], c.seconds) || c.seconds < 0 || c.seconds > kLongestWait))) {
                fail("drag takes X1 Y1 X2 Y2 [S], S from 0 to 3600");
                return r;
            }
        } else if (cmd == "back") {
            c.kind = ScriptCommand::Kind::Back;
            if (w.size() != 1) {
                fail("back takes nothing");
                return r;
            }
        } else if (cmd == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (w.size() != 2 || !toInt(w[1], c.number)) {
                fail("key takes one whole number");
                return r;
            }
        } else if (cmd == "erase") {
            c.kind = ScriptCommand::Kind::Erase;
            if (w.size() != 2 || !toInt(w[1], c.number) || c.number < 0 || c.number > kMostErased) {
                fail("erase takes a count (0 to 10000)");
                return r;
            }
        } else if (cmd == "shot" || cmd == "dump") {
            c.kind = cmd == "shot" ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::Dump;
            if (w.size() != 2 || !validName(w[1])) {
                fail(cmd + " takes a NAME of letters, digits, '_', '-' or '.'");
                return r;
            }
            c.text = w[1];
        } else if (cmd == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            if (w.size() != 1) {
                fail("quit takes nothing");
                return r;
            }
        } else {
            fail("unknown command '" + cmd + "'");
            return r;
        }
        r.commands.push_back(c);
    }
    return r;
}

} // namespace runtime
