#pragma once

#include <array>
#include <string_view>

// The UI text keys the screens look up in "strings.plist": the keys of content/strings/ui.json,
// the one list of them, which the content build reads too and refuses to build without. The app
// warns at launch about any key its dictionary lacks. A new text is added to that file alone.
inline constexpr std::array kUiTextKeys = {
#include "ui_text_key_list.inc"
};
