#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/sence_layer.h"
#include "data/db_row.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/list_view.h"

class ResourcesDbSqliteManager;

namespace wick {
class Button;
class Label;
class Sprite;
class Widget;
} // namespace wick

// The story list: every idiom story sorted by title, or those whose title contains the searched
// word, with a search box, a search button and a count. The word of the last search and the
// position of the story opened last are persisted, so every visit (from the hub, back from the
// player, after a restart) shows the same list centred on that story, and the player steps
// through this very list. Tapping a story opens the player once per screen; back returns to the
// hub. Typing alone changes nothing: only the search button stores the word and builds the list
// again. Main thread only.
class Game629SearchSence : public SenceLayer, public wick::EditBoxDelegate {
public:
    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<Game629SearchSence> create();
    Game629SearchSence();
    ~Game629SearchSence() override;
    bool init() override;

    void keyback() override;

    // The story query for `word` (columns id, d_title, d_file, sorted by title).
    DbRows searchFromDb(const std::string& word);

    void onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type);
    void selectedItemEvent(wick::Widget* sender, wick::ListView::EventType type);
    void selectedItemEventScrollView(wick::Widget* sender, wick::ScrollView::EventType type);

    void editBoxEditingDidBegin(wick::EditBox* box) override;
    void editBoxTextChanged(wick::EditBox* box, const std::string& text) override;
    void editBoxReturn(wick::EditBox* box) override;

    // For tests and the tour: the screen's parts.
    wick::ListView* list() const { return m_list; }
    wick::EditBox* searchBox() const { return m_searchBox; }
    wick::Button* searchButton() const { return m_searchButton; }
    wick::Label* countLabel() const { return m_countLabel; }
    wick::Sprite* backImage() const { return m_backImage; }
    // The story at 1-based list position `p`, or null.
    const DbRow* rowAt(int p) const;
    size_t rowCount() const { return m_rows.size(); }

protected:
    [[nodiscard]] wick::ScrollView* keyScrollTarget() const override;
    bool onTouchBegan(wick::Touch* touch) override;

private:
    static constexpr int kSearchBoxFontSize = 41;
    static constexpr int kMaxWordLength = 20;

    void buildList();
    std::shared_ptr<wick::Widget> makeItem(size_t index);

    wick::Sprite* m_backImage = nullptr;
    wick::EditBox* m_searchBox = nullptr;
    wick::Button* m_searchButton = nullptr;
    std::unique_ptr<ResourcesDbSqliteManager> m_db;
    wick::ListView* m_list = nullptr;
    // Rows by 1-based position: m_rows[p - 1] is the story shown at position p.
    std::vector<DbRow> m_rows;
    wick::Label* m_countLabel = nullptr;
    // Set at set-up, cleared by the first accepted selection: one screen opens one story.
    bool m_selectionOpen = true;
    wick::Size m_itemSize;
    wick::Size m_itemBackgroundSize;
};
