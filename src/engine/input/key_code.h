#pragma once

namespace wick {

// Key codes as the scenes see them. Back (6) is the device back key: Escape, the Android back
// key, and Backspace when no text field has focus.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Backspace = 7,
    Enter = 35,
    Menu = 15,
    Space = 59,
    Tab = 8,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
};

} // namespace wick
