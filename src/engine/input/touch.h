#pragma once

#include "engine/base/geometry.h"

namespace wick {

// One finger (or the mouse) on the screen. Locations are in framework coordinates (origin lower
// left, y up), the same space as node positions in a full-window layer. The backend turns the
// window's top-down y into these once; nothing above it flips y again.
class Touch {
public:
    Touch(int id, Vec2 location, Vec2 startLocation, Vec2 previousLocation)
        : m_id(id), m_location(location), m_start(startLocation), m_previous(previousLocation) {}

    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    [[nodiscard]] Vec2 getStartLocation() const { return m_start; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return m_previous; }
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previous; }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_start;
    Vec2 m_previous;
};

// What backends and scripts hand to the dispatcher: plain data, one touch at a time.
struct TouchInput {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase;
    Vec2 location; // framework coordinates
};

} // namespace wick
