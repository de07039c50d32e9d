#pragma once

#include <string>

// Values handed between scenes whose classes are built later. Each scene class adopts its
// value as its own static member when it is written; until then the value lives here, with the
// initial value every reader expects. Main thread only; none is persisted.
namespace scene_statics {

// Story shown by the story player.
inline int game629DetailGushiId = 1;
// Story the play mode settings return to.
inline int game629PlaySetId = 1;
// The app's package id, sent with every form.
inline std::string commentPackge = "com.brenmoor.fablewick";

} // namespace scene_statics
