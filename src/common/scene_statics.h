#pragma once

#include <string>

// Values handed between scenes whose classes are built later. Each scene class adopts its
// value as its own static member when it is written; until then the value lives here, with the
// initial value every reader expects. Main thread only; none is persisted.
namespace scene_statics {

// Page of levels shown by the level selection.
inline int game55GateCurentPageNo = 1;
// Level played by the puzzle scene.
inline int gameSence55Id = 1;

} // namespace scene_statics
