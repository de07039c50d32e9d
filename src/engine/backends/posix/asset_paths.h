#pragma once

#include <functional>
#include <string>

namespace wick {

class FileUtils;

// Turns an asset name ("chengyu/x.mp3") into a file path, "" when there is no such asset. Audio
// backends take one so that tests can point them at a fixture folder.
using AssetResolver = std::function<std::string(const std::string& assetName)>;

// Resolves through `files` (its search paths, then the writable folder); `files` must outlive the
// resolver.
AssetResolver filesAssetResolver(const FileUtils& files);

// Resolves names below `folder` ("" names are refused), for tests and tools.
AssetResolver folderAssetResolver(std::string folder);

} // namespace wick
