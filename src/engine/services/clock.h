#pragma once

namespace wick {

// Seconds since an arbitrary start. The window uses the system's monotonic clock; headless runs
// use a virtual clock that moves only when the caller advances it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class VirtualClock final : public Clock {
public:
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

} // namespace wick
