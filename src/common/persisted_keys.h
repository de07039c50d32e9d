#pragma once

#include "engine/services/user_default.h"

// Every key the app keeps in the persistent key-value store, with the default each read passes.
// All reads and writes happen on the main thread; each write is handed to the store at once and
// there is no flush. Scenes name keys only through these constants so that a key is spelt once.
// A new key is added here twice over: its constants, and its line in kStoredKeys at the end, which
// the checks of what the app stores (the monkey test) read.
namespace keys {

// string: anonymous id of this installation (decimal Unix seconds of the first menu build).
inline constexpr const char* kUserId = "user_id";
inline constexpr const char* kUserIdDefault = "";

// int: menu builds since the last reset; 0 opens the first consent dialog by itself.
inline constexpr const char* kAppUseTime = "appUseTime_new";
inline constexpr int kAppUseTimeDefault = 0;

// int: 1-based hub entry chosen last.
inline constexpr const char* kSavedItemNo = "savedItemNo";
inline constexpr int kSavedItemNoDefault = 1;

// int: highest puzzle level won; 0 when none.
inline constexpr const char* kFinishGateId = "finishGateId_game55";
inline constexpr int kFinishGateIdDefault = 0;

// int: the player's puzzle points.
inline constexpr const char* kPointGame55 = "point_game55";
inline constexpr int kPointGame55Default = 100;

// int: story play mode, 0 once, 1 repeat one, 2 repeat all.
inline constexpr const char* kPlayType = "game629_user_selected_play_type";
inline constexpr int kPlayTypeDefault = 0;

// string: word of the last story search.
inline constexpr const char* kStoryInputWord = "game629_userInputWord";
inline constexpr const char* kStoryInputWordDefault = "";

// int: 1-based position of the story shown last, in the list of the saved word.
inline constexpr const char* kStorySelectItemIndex = "game629_userSelectItemIndex";
inline constexpr int kStorySelectItemIndexDefault = 1;

// int: dictionary match mode, 1 contains, 2 starts with, 3 ends with.
inline constexpr const char* kDictSelectedNo = "game100_userSelectedNo";
inline constexpr int kDictSelectedNoDefault = 2;

// string: word of the last dictionary search. Its default is not a constant: it is the text of
// kDictInputWordDefaultTextKey in the strings dictionary.
inline constexpr const char* kDictInputWord = "game100_userInputWord";
inline constexpr const char* kDictInputWordDefaultTextKey = "search_default_word";

// int: dictionary list position to scroll back to.
inline constexpr const char* kDictSelectItemIndex = "game100_userSelectItemIndex";
inline constexpr int kDictSelectItemIndexDefault = 1;

// string: last text sent by a form, preset in the account-update form.
inline constexpr const char* kUserComment = "user_comment";
inline constexpr const char* kUserCommentDefault = "";

// Every key above with the type the app stores it as.
struct StoredKey {
    const char* name;
    wick::UserDefault::ValueType type;
};
inline constexpr StoredKey kStoredKeys[] = {
    {kUserId, wick::UserDefault::ValueType::String},
    {kAppUseTime, wick::UserDefault::ValueType::Integer},
    {kSavedItemNo, wick::UserDefault::ValueType::Integer},
    {kFinishGateId, wick::UserDefault::ValueType::Integer},
    {kPointGame55, wick::UserDefault::ValueType::Integer},
    {kPlayType, wick::UserDefault::ValueType::Integer},
    {kStoryInputWord, wick::UserDefault::ValueType::String},
    {kStorySelectItemIndex, wick::UserDefault::ValueType::Integer},
    {kDictSelectedNo, wick::UserDefault::ValueType::Integer},
    {kDictInputWord, wick::UserDefault::ValueType::String},
    {kDictSelectItemIndex, wick::UserDefault::ValueType::Integer},
    {kUserComment, wick::UserDefault::ValueType::String},
};

} // namespace keys
