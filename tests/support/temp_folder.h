#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace wick::test {

// A fresh folder under the system temp folder, named "fablewick-<purpose>-XXXXXX" so a leftover one
// says what made it, removed with everything in it at the end of scope. The one temp folder of
// the tests: every fixture that needs a folder of its own holds one of these.
class TempFolder {
public:
    explicit TempFolder(const std::string& purpose = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("fablewick-" + purpose + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temp folder");
        m_path = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with '/'.
    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

} // namespace wick::test
