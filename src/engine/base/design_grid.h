#pragma once

namespace wick {

// Every screen is designed on a 480 x 800 grid and stretched to the window: a design length d
// along x is d * W / kDesignWidth on screen, along y d * H / kDesignHeight. The default window
// has the grid's own size.
inline constexpr float kDesignWidth = 480.f;
inline constexpr float kDesignHeight = 800.f;

} // namespace wick
