// The engine of a headless run for the benchmarks: offscreen drawing, the real image decoder and
// font, the built assets, and `writable` as the app's own folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/null/null_platform.h"
#include "engine/engine.h"

inline std::unique_ptr<wick::Engine> makeHeadlessEngine(const std::string& assets, const std::string& writable,
                                                        wick::RunMode mode = wick::RunMode::Headless) {
    auto files = std::make_unique<wick::FileUtils>(std::vector<std::string>{assets}, writable);
    wick::HeadlessPlatform hp = wick::createHeadlessPlatform(assets, *files, wick::Size(480, 800));
    hp.platform.files = std::move(files);
    wick::fillNullServices(hp.platform, wick::Size(480, 800));
    return std::make_unique<wick::Engine>(std::move(hp.platform), wick::Size(480, 800), mode);
}
