#pragma once

#include <array>
#include <string_view>

// The UI text keys the screens look up in "strings.plist". This is the one list: the content build
// reads it from this file (tools/content/lib/texts.js) and refuses a dictionary that lacks a key,
// and the app warns at launch about any key its dictionary lacks. Keep the keys between the two
// markers, each a quoted string.
inline constexpr std::array kUiTextKeys = {
    // ui-text-keys: begin
    std::string_view("loading"),
    // consent dialogs
    std::string_view("yszc_yyxy_title"), std::string_view("yszc_yyxy_content"),
    std::string_view("yszc_yyxy_dianjichakan"), std::string_view("yszc_title"), std::string_view("yszc_yyxy_ji"),
    std::string_view("yhxy_title"), std::string_view("second_yszc_yhxy_title"),
    std::string_view("second_yszc_yyxy_content"),
    // dictionary search
    std::string_view("search_type_all"), std::string_view("search_type_start"), std::string_view("search_type_end"),
    std::string_view("please_input"), std::string_view("search_default_word"), std::string_view("gong"),
    std::string_view("ge"),
    // stories
    std::string_view("game629_quanbu"), std::string_view("game629_pinyin"), std::string_view("game629_jieshi"),
    std::string_view("game629_zanwu"), std::string_view("game629_playset_once"),
    std::string_view("game629_playset_circle_one"), std::string_view("game629_playset_circle_all"),
    // account forms
    std::string_view("update_acount_content"), std::string_view("del_acount_content"),
    // ui-text-keys: end
};
