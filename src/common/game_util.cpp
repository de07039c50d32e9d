/*
 * Defines the shared sound switch, which starts switched on.
 */
#include "common/game_util.h"

bool GameUtil::isSoundOpen = true;
