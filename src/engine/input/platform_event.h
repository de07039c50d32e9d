#pragma once

#include <string>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace wick {

// One input or window event as plain data, in the framework's terms. The backend makes them
// (touch locations already in framework coordinates, y up); the host hands the input kinds to
// Director::handleInput, all through that one door, in the order they arrived: a character typed
// just before Return must reach the field before Return ends editing. The window kinds
// (Background, Foreground, Exposed, Quit) the host handles itself.
struct PlatformEvent {
    enum class Kind {
        Touch,       // `touch`
        Wheel,       // `wheel` notches (x right, y away from the user) at `touch.location`
        KeyPressed,  // `key`
        KeyReleased, // `key`
        KeyRepeated, // `key` held down, repeating
        Text,        // committed text in `text`
        Composition, // IME text being composed in `text` ("" ends it)
        Paste,       // the user asked to paste the clipboard
        Background,  // minimised or hidden
        Foreground,  // restored
        Exposed,     // the window's pixels were lost (uncovered, resized): draw again
        Quit,
    };
    Kind kind = Kind::Quit;
    TouchInput touch{TouchInput::Phase::Began, {}};
    Vec2 wheel;
    KeyCode key = KeyCode::None;
    std::string text;
};

} // namespace wick
