#pragma once

// The one mutable static the scenes share. Main thread only.
class GameUtil {
public:
    // The sound switch: gates the background music of the menu, hub and puzzle scenes and a few
    // click sounds (Sounds). Nothing writes it; it keeps its initial value true.
    static bool isSoundOpen;
};
