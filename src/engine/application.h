#pragma once

#include "engine/gl_context_attrs.h"

namespace wick {

// The app's entry points, called by the host at the moments named. Main thread only.
class Application {
public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    // Returns false when the app cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    [[nodiscard]] const GLContextAttrs& glContextAttrs() const { return m_glContextAttrs; }

protected:
    void setGLContextAttrs(const GLContextAttrs& a) { m_glContextAttrs = a; }

private:
    GLContextAttrs m_glContextAttrs;
};

} // namespace wick
