/*
 * Builds the two resolvers that turn asset names into paths, one asking FileUtils and one checking
 * a folder directly with stat.
 */
#include "engine/backends/posix/asset_paths.h"

#include <sys/stat.h>

#include "engine/services/file_utils.h"

namespace wick {

AssetResolver filesAssetResolver(const FileUtils& files) {
    return [&files](const std::string& name) -> std::string {
        if (name.empty())
            return {};
        return files.fullPathForFilename(name);
    };
}

AssetResolver folderAssetResolver(std::string folder) {
    // "fixtures" becomes "fixtures/", so that "x.mp3" gives "fixtures/x.mp3"; an empty folder
    // stays empty, which leaves names relative to the working directory.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return [folder](const std::string& name) -> std::string {
        if (name.empty() || name.find("..") != std::string::npos)
            return {};
        std::string path = name.front() == '/' ? name : folder + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return {};
        return path;
    };
}

} // namespace wick
