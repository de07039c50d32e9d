#pragma once

#include <memory>
#include <string>

#include "engine/base/geometry.h"

namespace wick {

// Surface format the app asks for before the drawing surface exists.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The drawing surface the director shows scenes on. The host may make one before launch (a real
// window); otherwise the app makes it when launching finishes.
class View {
public:
    explicit View(std::string name, Size frameSize) : m_name(std::move(name)), m_frameSize(frameSize) {}
    const std::string& name() const { return m_name; }
    Size frameSize() const { return m_frameSize; }

private:
    std::string m_name;
    Size m_frameSize;
};

// The app's entry points, called by the host at the moments named. Main thread only.
class Application {
public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    // Returns false when the app cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    const GLContextAttrs& glContextAttrs() const { return m_glContextAttrs; }

protected:
    void setGLContextAttrs(const GLContextAttrs& a) { m_glContextAttrs = a; }

private:
    GLContextAttrs m_glContextAttrs;
};

} // namespace wick
