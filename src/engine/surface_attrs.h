#pragma once

namespace wick {

// Surface format the app asks for before the drawing surface exists. A GL backend (Android's)
// creates its surface with it; the SDL renderers draw without one and do not read it.
struct SurfaceAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

} // namespace wick
