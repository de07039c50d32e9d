#pragma once

namespace wick {

// Key codes as the scenes see them. Codes the app reserves, so a new binding must not reuse them:
// - 6 (Back) is the device back key: Escape, the mouse's back button and the Android back key;
//   every scene leaves on it.
// - 7 (Backspace) deletes in a focused text field and nothing else: it never navigates, also
//   when no field has focus (a search just made, the box no longer focused).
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
    PageUp = 38,
    PageDown = 39,
    Home = 40,
    End = 41,
};

} // namespace wick
