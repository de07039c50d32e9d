#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/sence_layer.h"
#include "dictionary/idiom_query.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/radio_button.h"

class ResourcesDbSqliteManager;

namespace wick {
class Button;
class Label;
class Sprite;
class Widget;
} // namespace wick

// The idiom dictionary's search screen: a search box, three match modes (contains, starts with,
// ends with), a search button, the list of matching idiom names sorted by name and a count. The
// last mode, word and opened position are persisted, so every visit (also after a restart) shows
// the list of the last search scrolled back to the idiom opened last. Tapping a name opens its
// detail page; back returns to the hub. The list builds only the items in view, so an empty word
// can list every idiom. Main thread only.
class Game100SearchSence : public SenceLayer, public wick::EditBoxDelegate {
public:
    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<Game100SearchSence> create();
    Game100SearchSence();
    ~Game100SearchSence() override;
    bool init() override;

    void keyback() override;

    // The idiom query for `mode` and `word` (columns ID and name, sorted by name).
    IdiomRows searchFromDb(int mode, const std::string& word);
    // Runs the query and rebuilds the rows, the list (at its top) and the count.
    void changeListView(int mode, const std::string& word);

    void onChangedRadioButtonSelect(wick::RadioButton* button, wick::RadioButton::EventType type);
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
    wick::RadioButtonGroup* modeGroup() const { return m_modeGroup; }
    wick::Label* countLabel() const { return m_countLabel; }
    // The row at 1-based list position `p`, or null.
    const IdiomRow* rowAt(int p) const;
    size_t rowCount() const { return m_rows.size(); }

protected:
    [[nodiscard]] wick::ScrollView* keyScrollTarget() const override;
    bool onTouchBegan(wick::Touch* touch) override;

private:
    static constexpr int kSearchBoxFontSize = 41;
    static constexpr float kRadioScale = 0.9f;
    static constexpr float kRadioRowHeight = 76.f;

    void buildList();
    void fillList(IdiomRows rows);
    std::shared_ptr<wick::Widget> makeItem(size_t index);
    std::string countText() const;

    wick::Sprite* m_backImage = nullptr;
    wick::EditBox* m_searchBox = nullptr;
    wick::RadioButtonGroup* m_modeGroup = nullptr;
    std::vector<wick::RadioButton*> m_modeButtons;
    wick::Button* m_searchButton = nullptr;
    std::unique_ptr<ResourcesDbSqliteManager> m_db;
    wick::ListView* m_list = nullptr;
    // Rows by 1-based position: m_rows[p - 1] is the idiom shown at position p.
    IdiomRows m_rows;
    wick::Label* m_countLabel = nullptr;
    wick::Size m_itemSize;
};
