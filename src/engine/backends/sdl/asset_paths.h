#pragma once

#include <functional>
#include <string>

namespace wick {

// Turns an asset name ("chengyu/x.mp3") into a file path, "" when there is no such asset. Audio
// backends take one so that tests can point them at a fixture folder without a running Engine.
using AssetResolver = std::function<std::string(const std::string& assetName)>;

// Resolves through the running Engine's FileUtils (main thread, Engine must exist at call time).
AssetResolver engineAssetResolver();

// Resolves names below `folder` ("" names are refused), for tests and tools.
AssetResolver folderAssetResolver(std::string folder);

} // namespace wick
