#pragma once

#include "engine/base/geometry.h"
#include "engine/engine.h"

namespace wick {

// Gives every service `platform` leaves empty its do-nothing default: a renderer that draws
// nothing (textures keep their sizes, `windowSize` is its surface), no text, no image decoding,
// silent music and effects, an audio engine that refuses every play, an offline HTTP client that
// answers through the platform's main-thread queue (made here when there is none), a URL opener
// that records only, no JVM and no text input. Services already set are kept. The platform
// factories call it last, and so do tests and benchmarks that build an Engine themselves.
// File utilities and the key-value store are not services it can stand in for: the host sets
// the files, and the Engine opens the store in the writable folder when none is given.
void fillNullServices(Engine::Platform& platform, Size windowSize);

} // namespace wick
