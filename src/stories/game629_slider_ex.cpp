/*
 * Maps a 0 to 1 ratio onto the base slider's whole percent and back, with its images loaded in
 * create.
 */
#include "stories/game629_slider_ex.h"

#include <algorithm>

#include "engine/engine.h"

std::shared_ptr<Game629SliderEx> Game629SliderEx::create() {
    auto slider = wick::makeNode<Game629SliderEx>();
    if (!slider)
        return nullptr;
    slider->bindContext(wick::Engine::current().nodeContext()); // the images load through it
    slider->loadBarTexture("game629_sliderTrack.png");
    slider->loadSlidBallTextures("game629_sliderThumb.png", "game629_sliderThumb.png");
    slider->loadProgressBarTexture("game629_sliderProgress.png");
    slider->setTouchEnabled(true);
    return slider;
}

void Game629SliderEx::setRatio(float ratio) {
    // A NaN fails the comparison and becomes 0 without reaching std::min.
    m_ratio = ratio > 0.f ? std::min(ratio, 1.f) : 0.f;
    setPercent(static_cast<int>(m_ratio * 100.f));
}

// Replaces the kept ratio with the coarser shown one: after setRatio(0.999) the percent is 99 and
// this returns 0.99.
float Game629SliderEx::getRatio() {
    m_ratio = static_cast<float>(getPercent()) / static_cast<float>(getMaxPercent());
    return m_ratio;
}
