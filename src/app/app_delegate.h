#pragma once

#include "engine/application.h"

// The app's entry points. At launch it loads the strings dictionary, makes the view when the host
// has not made one, sets the 0.025 s frame interval and runs the loading scene without a
// transition. Background and foreground only stop and restart the frame loop: no audio is paused
// and nothing is saved. Main thread only; no state of its own.
class AppDelegate : public wick::Application {
public:
    static constexpr double kFrameInterval = 0.025;
    static constexpr const char* kViewName = "brimvale-pro";

    void initSurfaceAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
