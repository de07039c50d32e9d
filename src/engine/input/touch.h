#pragma once

#include "engine/base/geometry.h"

namespace wick {

// One finger (or the mouse) on the screen. Locations are in framework coordinates (origin lower
// left, y up), the same space as node positions in a full-window layer.
class Touch {
public:
    Touch(int id, Vec2 location, Vec2 startLocation, Vec2 previousLocation, float windowHeight)
        : m_id(id), m_location(location), m_start(startLocation), m_previous(previousLocation),
          m_windowHeight(windowHeight) {}

    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    [[nodiscard]] Vec2 getStartLocation() const { return m_start; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return m_previous; }
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previous; }
    // The location with the origin at the top left, as the window reports it.
    [[nodiscard]] Vec2 getLocationInView() const { return {m_location.x, m_windowHeight - m_location.y}; }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_start;
    Vec2 m_previous;
    float m_windowHeight;
};

// What backends and scripts hand to the dispatcher: plain data, one touch at a time.
struct TouchInput {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase;
    Vec2 location; // framework coordinates
};

} // namespace wick
