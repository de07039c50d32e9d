#pragma once

#include <string>
#include <utility>

#include "engine/base/geometry.h"

namespace wick {

// The drawing surface the director shows scenes on. The host may make one before launch (a real
// window); otherwise the app makes it when launching finishes.
class View {
public:
    explicit View(std::string name, Size frameSize) : m_name(std::move(name)), m_frameSize(frameSize) {}
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] Size frameSize() const { return m_frameSize; }

private:
    std::string m_name;
    Size m_frameSize;
};

} // namespace wick
