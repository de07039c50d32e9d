#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

#include "support/app_harness.h"

namespace testing_support {

// The built assets, linked file by file into a temporary folder of their own, with some files
// left out and some replaced by the first half of their bytes (a truncated property list, image,
// database), to see how the app copes. Removed at the end.
class LinkedAssets {
public:
    LinkedAssets(const std::set<std::string>& missing, const std::set<std::string>& corrupt = {}) {
        namespace fs = std::filesystem;
        static int counter = 0;
        m_dir = (fs::temp_directory_path() /
                 ("fablewick-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string() +
                "/";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const auto& entry : fs::directory_iterator(AppHarness::builtAssetsDir())) {
            const std::string name = entry.path().filename().string();
            if (missing.count(name))
                continue;
            if (corrupt.count(name)) {
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                std::ofstream(m_dir + name, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
            } else
                fs::create_symlink(fs::absolute(entry.path()), m_dir + name);
        }
    }
    ~LinkedAssets() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    LinkedAssets(const LinkedAssets&) = delete;
    LinkedAssets& operator=(const LinkedAssets&) = delete;
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

} // namespace testing_support
