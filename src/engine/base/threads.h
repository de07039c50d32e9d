#pragma once

namespace wick {

// Whether this build can start threads. A WebAssembly build without shared memory (a browser
// page served without cross-origin isolation) has none: there, work that runs on a worker
// elsewhere runs on the main thread instead, in slices across frames or when first needed.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

} // namespace wick
