#pragma once

#include "engine/surface_attrs.h"

namespace wick {

// The app's entry points, called by the host at the moments named. Main thread only.
class Application {
public:
    virtual ~Application() = default;
    // Before the drawing surface exists: the app asks for its format with setSurfaceAttrs().
    virtual void initSurfaceAttrs() {}
    // Returns false when the app cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    [[nodiscard]] const SurfaceAttrs& surfaceAttrs() const { return m_surfaceAttrs; }

protected:
    void setSurfaceAttrs(const SurfaceAttrs& a) { m_surfaceAttrs = a; }

private:
    SurfaceAttrs m_surfaceAttrs;
};

} // namespace wick
