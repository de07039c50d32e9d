#pragma once

#include <chrono>

namespace wick {

// Seconds since an arbitrary start. The window's frame loop reads the system's monotonic clock;
// tests of that loop give it a virtual clock that moves only when they advance it.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double now() const = 0;
};

// The system's monotonic clock: never jumps with the wall clock.
class SteadyClock final : public Clock {
public:
    [[nodiscard]] double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock final : public Clock {
public:
    [[nodiscard]] double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

} // namespace wick
