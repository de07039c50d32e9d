/*
 * Parses the whole script before the first command runs, so a line that cannot be read returns 2
 * with the host untouched. Commands then become host calls in script order, until the script, the
 * app or a quit ends the run. Both ways out call finishScreenshots() first, and a shot or dump
 * that fails is reported on stderr while the exit code stays 0.
 */
#include "runtime/script_runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "runtime/script.h"

namespace runtime {
namespace fs = std::filesystem;
namespace {

// Lets a file name be appended directly: "out" gives "out/", and "out/" stays as it is. The empty
// case comes first because back() needs a character.
std::string withSlash(std::string s) {
    if (s.empty())
        return "./";
    if (s.back() != '/')
        s += '/';
    return s;
}

} // namespace

int runScript(AppHost& host, const std::string& scriptText, const std::string& screenshotDir) {
    const auto parsed = parseScript(scriptText);
    if (!parsed.error.empty()) {
        std::cerr << "fablewick: script " << parsed.error << "\n";
        return 2;
    }
    const std::string dir = withSlash(screenshotDir.empty() ? std::string(".") : screenshotDir);
    using K = ScriptCommand::Kind;
    for (const auto& c : parsed.commands) {
        if (host.hasEnded() || host.quitRequested())
            break; // the app ended itself, or its window was closed
        switch (c.kind) {
        case K::Wait: host.advance(c.seconds); break;
        case K::Tap: host.tap(c.x1, c.y1); break;
        case K::Down: host.touchDown(c.x1, c.y1); break;
        case K::Move: host.touchMove(c.x1, c.y1); break;
        case K::Up: host.touchUp(c.x1, c.y1); break;
        case K::Drag: host.drag(c.x1, c.y1, c.x2, c.y2, c.seconds); break;
        case K::Back: host.back(); break;
        case K::Key: host.key(static_cast<wick::KeyCode>(c.number)); break;
        case K::Type: host.type(c.text); break;
        case K::Erase: host.erase(c.number); break;
        case K::Shot: {
            // Compressed on a worker while the run goes on; a failure is told when the run ends.
            const int line = c.line;
            const std::string name = c.text;
            // The callback holds its own copies of line and name, so it does not depend on this
            // pass of the loop.
            host.saveScreenshotInBackground(dir + c.text + ".png", [line, name] {
                std::cerr << "fablewick: line " << line << ": could not write " << name << ".png\n";
            });
            break;
        }
        case K::Dump: {
            std::error_code ec;
            // With an error code this does not throw; a folder that could not be made shows up in
            // the stream check below.
            fs::create_directories(dir, ec);
            std::ofstream out(dir + c.text + ".json", std::ios::binary);
            out << host.dumpJson() << "\n";
            out.close(); // the last of the file is written here; check after it
            if (!out)
                std::cerr << "fablewick: line " << c.line << ": could not write " << c.text << ".json\n";
            break;
        }
        case K::Quit: host.finishScreenshots(); return 0;
        }
    }
    host.finishScreenshots();
    return 0;
}

} // namespace runtime
