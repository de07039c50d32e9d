#pragma once

// Tells the router how to build the screen behind each name of `screens` (common/router.h). The
// delegate calls it at launch, before the first scene runs; calling it again registers the same
// factories again. Main thread only.
void registerScreens();
