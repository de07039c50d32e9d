#pragma once

#include <memory>

#include "common/scene_layer.h"
#include "engine/ui/list_view.h"

// The hub between the menu and the three features: a vertical list of three picture entries
// (stories, dictionary, puzzle) opened centred on the entry the caller names, and a back image.
// Choosing an entry remembers it under "savedItemNo" and opens the feature; back returns to the
// menu. Main thread only.
class GateSence : public SceneLayer {
public:
    // 1-based entry to centre the list on when the hub is built.
    static int itemNo;
    // Whether the hub (re)starts its music when built.
    static bool changeBgMusic;

    static std::shared_ptr<wick::Scene> createScene(int item, bool music);
    // The hub as every caller opens it: createScene with the entry stored under "savedItemNo"
    // and the music flag set.
    static std::shared_ptr<wick::Scene> createSceneAtSavedEntry();
    static std::shared_ptr<GateSence> create();
    bool init() override;

    // The list's selection handler: acts on selection-ended only, for the list's selected entry.
    void selectedItemEvent(wick::Widget* sender, wick::ListView::EventType type);
    // The list's scroll handler: nothing to do.
    void selectedItemEventScrollView(wick::Widget* sender, wick::ScrollView::EventType type);
    // Opens the entry at `index` (0-based) as a selection does: click, remember, replace.
    void chooseEntry(int index);

    wick::ListView* listView() const { return m_listView; }

protected:
    [[nodiscard]] wick::ScrollView* keyScrollTarget() const override;

private:
    wick::ListView* m_listView = nullptr;
};
