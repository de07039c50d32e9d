#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/search_layer.h"
#include "dictionary/idiom_query.h"
#include "engine/ui/radio_button.h"

class ResourcesDbSqliteManager;

// The idiom dictionary's search screen: a search box, three match modes (contains, starts with,
// ends with), a search button, the list of matching idiom names sorted by name and a count. The
// last mode, word and opened position are persisted, so every visit (also after a restart) shows
// the list of the last search scrolled back to the idiom opened last. Tapping a name opens its
// detail page; back returns to the hub. The list builds only the items in view, so an empty word
// can list every idiom. Main thread only.
class Game100SearchSence : public SearchLayer {
public:
    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<Game100SearchSence> create();
    Game100SearchSence();
    ~Game100SearchSence() override;
    bool init() override;

    // The idiom query for `mode` and `word` (columns ID and name, sorted by name).
    IdiomRows searchFromDb(int mode, const std::string& word);
    // Runs the query and rebuilds the rows, the list (at its top) and the count.
    void changeListView(int mode, const std::string& word);

    void onChangedRadioButtonSelect(wick::RadioButton* button, wick::RadioButton::EventType type);
    void onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type) override;
    void selectedItemEvent(wick::Widget* sender, wick::ListView::EventType type) override;
    // The search button is enabled exactly while the box holds text.
    void editBoxTextChanged(wick::EditBox* box, const std::string& text) override;

    // For tests and the tour: the screen's parts.
    wick::RadioButtonGroup* modeGroup() const { return m_modeGroup; }
    // The row at 1-based list position `p`, or null.
    const IdiomRow* rowAt(int p) const;
    size_t rowCount() const { return m_rows.size(); }

private:
    static constexpr int kMaxWordLength = 10;
    static constexpr float kRadioScale = 0.9f;
    static constexpr float kRadioRowHeight = 76.f;

    void addModeButtons();
    void showLastSearch();
    std::shared_ptr<wick::Widget> makeItem(size_t index) override;

    wick::RadioButtonGroup* m_modeGroup = nullptr;
    std::vector<wick::RadioButton*> m_modeButtons;
    std::unique_ptr<ResourcesDbSqliteManager> m_db;
    // Rows by 1-based position: m_rows[p - 1] is the idiom shown at position p.
    IdiomRows m_rows;
    wick::Size m_itemSize;
};
