#pragma once

#include "engine/input/platform_event.h"
#include "engine/services/clock.h"
#include "runtime/platform_factory.h"

namespace runtime {

// What the window's frame loop drives: the app's input, its frame step and its drawing.
class FrameClient {
public:
    virtual ~FrameClient() = default;
    virtual void handleEvent(const wick::PlatformEvent& event) = 0;
    // One frame that moves the app on by `dt` seconds.
    virtual void stepFrame(double dt) = 0;
    // Draws and presents the frame if the screen changed since the last one drawn.
    virtual void drawIfChanged() = 0;
    // Seconds between frames (the app's frame interval).
    [[nodiscard]] virtual double frameInterval() const = 0;
    // True once the loop must end: the app ended itself or the window was closed.
    [[nodiscard]] virtual bool shouldStop() const = 0;
};

// The window's frame loop. A frame is due every frame interval of the clock; each frame moves the
// app on by the clock time since the previous frame, at most kMaxStep, so the app's time follows
// real time at any frame rate, and after a stall (a debugger, a dragged window, a slow disk) the
// app goes on where it was instead of racing ahead. Between frames the loop waits for input, which
// reaches the app as soon as it arrives; drawing is the client's, which draws only frames whose
// screen changed, so a still screen costs almost nothing. Main thread only.
class FrameLoop {
public:
    static constexpr double kMaxStep = 0.1;
    // pump(): how early (seconds) a frame may run.
    static constexpr double kEarlyTolerance = 0.004;

    // `window`, `clock` and `client` must outlive the loop.
    FrameLoop(HostWindow& window, const wick::Clock& clock, FrameClient& client);

    // Runs frames and input until `seconds` of clock time have passed or the client stops. 0 runs
    // exactly one frame, now. A negative or NaN time counts as 0; infinity runs until the client
    // stops.
    void runFor(double seconds);
    // One turn without waiting, for a platform that owns the loop and calls back at its own rate
    // (a browser's animation frames): the events waiting, then a frame if one is due. False once
    // the client stops.
    bool pump();

    [[nodiscard]] unsigned long framesStepped() const { return m_frames; }

private:
    void stepNow(double now);

    HostWindow& m_window;
    const wick::Clock& m_clock;
    FrameClient& m_client;
    double m_lastStep;  // clock time of the previous frame
    double m_nextFrame; // clock time the next frame is due
    unsigned long m_frames = 0;
};

} // namespace runtime
