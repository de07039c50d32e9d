/*
 * Binds screen names to factories in the router. Registering builds no scene: a factory runs only
 * when the router is asked for its name. The loading scene has no entry, since the delegate
 * creates it directly.
 */
#include "app/screens.h"

#include "common/router.h"
#include "dictionary/game100_search_sence.h"
#include "forms/account_update_sence.h"
#include "forms/comment_sence.h"
#include "forms/del_account_sence.h"
#include "puzzle/game55_gate_sence.h"
#include "shell/gate_sence.h"
#include "shell/menu_sence.h"
#include "stories/game629_search_sence.h"

void registerScreens() {
    // The factories capture nothing, so they can stay in the router's static registry without
    // depending on another object's lifetime.
    Router::add(screens::kMenu, [] { return MenuSence::createScene(); });
    Router::add(screens::kHub, [] { return GateSence::createSceneAtSavedEntry(); });
    Router::add(screens::kStoryList, [] { return Game629SearchSence::createScene(); });
    Router::add(screens::kDictionary, [] { return Game100SearchSence::createScene(); });
    Router::add(screens::kLevelSelection, [] { return Game55GateSence::createSceneAtProgress(); });
    Router::add(screens::kFeedbackForm, [] { return CommentSence::createScene(); });
    Router::add(screens::kAccountUpdateForm, [] { return AccountUpdateSence::createScene(); });
    Router::add(screens::kAccountDeletionForm, [] { return DelAccountSence::createScene(); });
}
