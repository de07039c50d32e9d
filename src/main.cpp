// The program: parses the command line, then runs the app in a window or headless, with an
// optional tour script. Exit codes: 0 normal end, 1 could not start, 2 bad command line or script.
#include <malloc.h>

#include <iostream>
#include <utility>

#include "app/app_delegate.h"
#include "runtime/app_host.h"
#include "runtime/command_line.h"
#include "runtime/script_file.h"
#include "runtime/script_runner.h"

int main(int argc, char** argv) {
    // Decoded pixels are large and short-lived: the image workers hand them over and they are freed
    // once uploaded. Given straight back to the system (a fixed mmap threshold, which the allocator
    // would otherwise raise after the first large free) and with few arenas, they do not stay as
    // the program's peak.
#if defined(M_ARENA_MAX) && defined(M_MMAP_THRESHOLD) // glibc's allocator; others have their own ways
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = runtime::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "fablewick: " << parsed.error << "\n" << runtime::usageText();
        return 2;
    }
    if (parsed.options.showHelp) {
        std::cout << runtime::usageText();
        return 0;
    }
    std::string script;
    const bool hasScript = !parsed.options.scriptPath.empty();
    if (hasScript) {
        auto file = runtime::readScriptFile(parsed.options.scriptPath);
        if (!file.error.empty()) {
            std::cerr << "fablewick: " << file.error << "\n";
            return 2;
        }
        script = std::move(file.text);
    }
    runtime::AppHost host(parsed.options, [] { return std::make_unique<AppDelegate>(); });
    if (!host.start()) {
        std::cerr << "fablewick: the app could not start\n";
        return 1;
    }
    if (hasScript) // an empty script is a tour of nothing, not an interactive session
        return runtime::runScript(host, script, parsed.options.screenshotDir);
    if (host.isHeadless()) {
        std::cerr << "fablewick: no display and no script: nothing to show (use --script FILE)\n";
        return 0;
    }
    return host.runInteractive();
}
