#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/search_layer.h"
#include "data/db_row.h"

class ResourcesDbSqliteManager;

// The story list: every idiom story sorted by title, or those whose title contains the searched
// word, with a search box, a search button and a count. The word of the last search and the
// position of the story opened last are persisted, so every visit (from the hub, back from the
// player, after a restart) shows the same list centred on that story, and the player steps
// through this very list. Tapping a story opens the player once per screen; back returns to the
// hub. Typing alone changes nothing: only the search button stores the word and builds the list
// again. Main thread only.
class Game629SearchSence : public SearchLayer {
public:
    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<Game629SearchSence> create();
    Game629SearchSence();
    ~Game629SearchSence() override;
    bool init() override;

    // The story query for `word` (columns id, d_title, d_file, sorted by title).
    DbRows searchFromDb(const std::string& word);

    void onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type) override;
    void selectedItemEvent(wick::Widget* sender, wick::ListView::EventType type) override;

    // The story at 1-based list position `p`, or null.
    const DbRow* rowAt(int p) const;
    size_t rowCount() const { return m_rows.size(); }

private:
    static constexpr int kMaxWordLength = 20;

    std::shared_ptr<wick::Widget> makeItem(size_t index) override;

    std::unique_ptr<ResourcesDbSqliteManager> m_db;
    // Rows by 1-based position: m_rows[p - 1] is the story shown at position p.
    std::vector<DbRow> m_rows;
    // Set at set-up, cleared by the first accepted selection: one screen opens one story.
    bool m_selectionOpen = true;
    wick::Size m_itemSize;
    wick::Size m_itemBackgroundSize;
};
