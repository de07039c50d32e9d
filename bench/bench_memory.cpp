// The peak memory of the app's first start against a later start, on the built content and on a
// tenfold database: the real program, headless, runs to the menu and opens the dictionary (whose
// first query waits for the database copy the first start makes), then quits. The peak is the
// process's maximum resident set (getrusage of the child). "ratio" is first / later; each figure
// is absolute (it follows the machine and the content), the ratio is what to compare.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tenfold_database.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

const std::string kAssets = FABLEWICK_BUILT_ASSETS;

fs::path workFolder() {
    static const fs::path s_dir = [] {
        fs::path p = fs::temp_directory_path() / ("fablewick-bench-memory-" + std::to_string(::getpid()));
        fs::create_directories(p);
        std::atexit([] { fs::remove_all(workFolder()); });
        return p;
    }();
    return s_dir;
}

// The built assets with the tenfold database in place of the real one (the rest linked).
const std::string& tenfoldAssets() {
    static const std::string s_dir = [] {
        const fs::path p = workFolder() / "assets-10x";
        fs::create_directories(p);
        for (const auto& entry : fs::directory_iterator(kAssets))
            if (entry.path().filename() != "fablewick.db3")
                fs::create_symlink(entry.path(), p / entry.path().filename());
        writeTenfoldDatabase(kAssets + "fablewick.db3", (p / "fablewick.db3").string());
        return p.string();
    }();
    return s_dir;
}

std::string script(const std::string& name, const std::string& text) {
    const fs::path p = workFolder() / name;
    std::ofstream(p) << text;
    return p.string();
}

// The first start answers the consent dialog; a later start finds it answered.
const char* const kToDictionary = "wait 0.1\ntap 50 23\nwait 1.5\ntap 50 34\nwait 1.5\nquit\n";

// Runs the program to the end; its peak resident set in MiB, or -1 when it failed.
double peakMib(const std::string& assets, const std::string& writable, const std::string& scriptFile) {
    std::vector<std::string> args = {FABLEWICK_BINARY, "--headless", "--assets", assets,          "--writable",
                                     writable,         "--script",   scriptFile, "--screenshots", writable};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB
}

void firstAgainstLater(benchmark::State& state, const std::string& assets) {
    const std::string first = script("first.txt", std::string("wait 0.1\ntap 68 22\nwait 1.2\n") + kToDictionary);
    const std::string later = script("later.txt", kToDictionary);
    double firstPeak = 0, laterPeak = 0;
    for (auto _ : state) {
        const fs::path writable = workFolder() / "writable";
        fs::remove_all(writable);
        fs::create_directories(writable);
        const double a = peakMib(assets, writable.string(), first);
        const double b = peakMib(assets, writable.string(), later);
        if (a < 0 || b < 0 || !fs::exists(writable / "fablewick.db3")) {
            state.SkipWithError("the program failed or made no copy of the database");
            return;
        }
        firstPeak = std::max(firstPeak, a);
        laterPeak = std::max(laterPeak, b);
    }
    state.counters["first_start_mib"] = firstPeak;
    state.counters["later_start_mib"] = laterPeak;
    state.counters["ratio"] = laterPeak > 0 ? firstPeak / laterPeak : 0.0;
}

void BM_FirstStartPeak(benchmark::State& state) { firstAgainstLater(state, kAssets); }
void BM_FirstStartPeak_TenfoldDatabase(benchmark::State& state) { firstAgainstLater(state, tenfoldAssets()); }

} // namespace

BENCHMARK(BM_FirstStartPeak)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStartPeak_TenfoldDatabase)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
