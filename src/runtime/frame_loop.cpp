#include "runtime/frame_loop.h"

#include <algorithm>
#include <cmath>

namespace runtime {

FrameLoop::FrameLoop(HostWindow& window, const wick::Clock& clock, FrameClient& client)
    : m_window(window), m_clock(clock), m_client(client), m_lastStep(clock.now()), m_nextFrame(m_lastStep) {}

void FrameLoop::stepNow(double now) {
    // The floor keeps a zero or negative interval from making frames due without pause.
    const double interval = std::max(0.001, m_client.frameInterval());
    const double dt = std::clamp(now - m_lastStep, 0.0, kMaxStep);
    m_lastStep = now;
    ++m_frames;
    m_client.stepFrame(dt);
    m_client.drawIfChanged();
    // Keep the cadence when a frame was a little late; start afresh after a longer delay.
    m_nextFrame += interval;
    // With an interval of 0.02, a frame due at 1.00 but run at 1.01 leaves the next at 1.02; run
    // at 1.05, it moves the next to 1.07.
    if (m_nextFrame <= now)
        m_nextFrame = now + interval;
}

void FrameLoop::runFor(double seconds) {
    // The negated comparison also catches NaN.
    const bool oneFrame = !(seconds > 0.0);
    const double until = m_clock.now() + (oneFrame ? 0.0 : seconds);
    bool stepped = false;
    while (!m_client.shouldStop()) {
        const double now = m_clock.now();
        if (now >= m_nextFrame || (oneFrame && !stepped)) {
            stepNow(now);
            stepped = true;
            if (m_client.shouldStop())
                return;
        }
        const double after = m_clock.now();
        if (after >= until)
            return;
        for (const wick::PlatformEvent& e : m_window.waitEvents(std::min(m_nextFrame, until) - after)) {
            m_client.handleEvent(e);
            if (m_client.shouldStop())
                return;
        }
    }
}

bool FrameLoop::pump() {
    for (const wick::PlatformEvent& e : m_window.waitEvents(0.0)) {
        if (m_client.shouldStop())
            return false;
        m_client.handleEvent(e);
    }
    if (m_client.shouldStop())
        return false;
    // A callback a little before the frame is due runs it: the next comes a whole display
    // refresh later.
    const double now = m_clock.now();
    if (now + kEarlyTolerance >= m_nextFrame)
        stepNow(now);
    return !m_client.shouldStop();
}

} // namespace runtime
