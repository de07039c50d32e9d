#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

#include "support/app_harness.h"
#include "support/temp_folder.h"

namespace testing_support {

// The built assets, linked file by file into a temporary folder of their own, with some files
// left out and some replaced by the first half of their bytes (a truncated property list, image,
// database), to see how the app copes. Files are named by their path below the assets
// ("chengyu/x.mp3" for a recording). Removed at the end.
class LinkedAssets {
public:
    LinkedAssets(const std::set<std::string>& missing, const std::set<std::string>& corrupt = {}) {
        link(AppHarness::builtAssetsDir(), m_folder.path(), "", missing, corrupt);
    }
    LinkedAssets(const LinkedAssets&) = delete;
    LinkedAssets& operator=(const LinkedAssets&) = delete;
    [[nodiscard]] const std::string& dir() const { return m_folder.path(); }

private:
    // Links the entries of `from` into `to`; `prefix` is their path below the assets ("" or
    // "chengyu/"). A folder with a named entry inside is made for real and linked entry by entry.
    static void link(const std::string& from, const std::string& to, const std::string& prefix,
                     const std::set<std::string>& missing, const std::set<std::string>& corrupt) {
        namespace fs = std::filesystem;
        auto namesInside = [&](const std::string& folder) {
            for (const auto* names : {&missing, &corrupt})
                for (const auto& n : *names)
                    if (n.rfind(folder, 0) == 0)
                        return true;
            return false;
        };
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = prefix + entry.path().filename().string();
            if (missing.count(name))
                continue;
            if (corrupt.count(name)) {
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                std::ofstream(to + entry.path().filename().string(), std::ios::binary)
                    << bytes.substr(0, bytes.size() / 2);
            } else if (entry.is_directory() && namesInside(name + "/")) {
                const std::string folder = to + entry.path().filename().string() + "/";
                fs::create_directories(folder);
                link(entry.path().string(), folder, name + "/", missing, corrupt);
            } else {
                fs::create_symlink(fs::absolute(entry.path()), to + entry.path().filename().string());
            }
        }
    }

    wick::test::TempFolder m_folder{"assets"};
};

} // namespace testing_support
