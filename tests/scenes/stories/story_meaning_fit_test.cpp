#include <gtest/gtest.h>

#include <sqlite3.h>
#include <string>
#include <vector>

#include "engine/nodes/label.h"
#include "engine/render/text_layout.h"
#include "stories/game629_detail_sence.h"
#include "support/app_harness.h"

using testing_support::AppHarness;

namespace {

struct StoryMeaning {
    int id;
    std::string title;
    std::string meaning;
};

// Every story of the built database with the meaning the player shows for it.
std::vector<StoryMeaning> storyMeanings() {
    std::vector<StoryMeaning> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((AppHarness::builtAssetsDir() + "fablewick.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select t.id, t.d_title, c.content from t_fablewick t join cy c on c.name = t.d_title order by "
                       "t.id",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 2))});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The top edge of a node's box in world coordinates.
float worldTop(const wick::Node* node) { return node->convertToWorldSpace({0.f, node->getContentSize().height}).y; }

} // namespace

// The meaning box of the player reaches under the control panel, so what a learner can read is the
// part of the box above the panel. Each story's meaning, wrapped by the real font as the label wraps
// it, must end above the panel.
TEST(StoryPlayer, EveryStorysMeaningEndsAboveTheControlPanelInTheRealFont) {
    const auto stories = storyMeanings();
    ASSERT_GE(stories.size(), 100u) << "the built database's stories";
    AppHarness h;
    ASSERT_TRUE(h.launch());
    h.advance(3.0);
    ASSERT_TRUE(h.engine().textEngine().available()) << "the stories' font";

    std::vector<std::string> tooLong;
    for (const auto& s : stories) {
        h.engine().director().replaceScene(Game629DetailSence::createScene(s.id));
        h.advance(0.05);
        const wick::Node* panel = h.findByImage("game629_detail_btn_bg.png");
        const auto* layer = dynamic_cast<Game629DetailSence*>(h.screen()->getChildren().front().get());
        ASSERT_TRUE(panel && layer);
        const wick::Label* label = layer->contentLabel();
        ASSERT_EQ(label->getString(), s.meaning);

        const wick::FontStyle font{{}, label->getSystemFontSize()};
        auto& engine = h.engine().textEngine();
        // Label units to world units, from the label's own box.
        const float boxHeight = label->getContentSize().height;
        const float scale = (worldTop(label) - label->convertToWorldSpace({0.f, 0.f}).y) / boxHeight;
        const auto linesFor = [&](const std::string& text) {
            return wick::TextLayout::wrap(engine, font, text, label->getDimensions().width).size();
        };
        const auto endsAbovePanel = [&](size_t lines) {
            return worldTop(label) - lines * engine.lineHeight(font) * scale >= worldTop(panel);
        };
        if (s.id == stories.front().id) {
            // The measure sees the fault it is for: five lines reach under the panel, four do not.
            EXPECT_FALSE(endsAbovePanel(5));
            EXPECT_TRUE(endsAbovePanel(4));
        }
        const size_t lines = linesFor(s.meaning);
        if (!endsAbovePanel(lines))
            tooLong.push_back(s.title + " (" + std::to_string(lines) + " lines)");
    }
    EXPECT_TRUE(tooLong.empty()) << tooLong.size() << " meanings run under the panel, e.g. " << tooLong.front();
}
