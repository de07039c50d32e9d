#pragma once

#include <memory>

#include "engine/ui/slider.h"

// The story player's progress slider: the framework's slider with the player's track, thumb and
// progress images, and its position as a ratio 0 ... 1 on top of the slider's integer percent
// (maximum 100). Setting the ratio from code raises no event; only the user's touches do.
// Main thread only.
class Game629SliderEx : public wick::Slider {
public:
    // A slider with its images loaded and touch on; null when the base widget fails to set up.
    static std::shared_ptr<Game629SliderEx> create();

    // Limits `ratio` to 0 ... 1 (what is not a number gives 0), keeps it, and shows it as the
    // percent ratio x 100 truncated (0.999 shows 99 %).
    void setRatio(float ratio);
    // The shown percent / the maximum percent, kept as the ratio.
    float getRatio();

private:
    float m_ratio = 0.f;
};
