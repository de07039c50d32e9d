#pragma once

#include <string>

#include "engine/engine.h"

namespace runtime {

// The dump of scripts and tests: scene class, transition, time, node tree (with boxes in window
// percent, for taps), persisted keys, audio, HTTP requests and opened pages, as one JSON object.
// Reads the engine only; the effects played are taken, so each dump lists those since the last.
std::string writeDump(wick::Engine& engine);

} // namespace runtime
