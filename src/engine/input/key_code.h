#pragma once

namespace wick {

// Key codes as the scenes see them. Codes the app reserves, so a new binding must not reuse them:
// - 6 (Back) is the device back key: Escape and the Android back key; every scene leaves on it.
// - 7 (Backspace) deletes in a focused text field, and otherwise arrives as Back (6): the
//   dispatcher turns it into Back while no text field has focus.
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
