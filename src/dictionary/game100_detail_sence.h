#pragma once

#include <memory>
#include <string>

#include "common/scene_layer.h"

class ResourcesDbSqliteManager;

namespace wick {
class Label;
class ScrollView;
class Sprite;
} // namespace wick

// One idiom of the dictionary: its name in large type, its reading, and three scrolling panes
// for the meaning, the source and an example. Opened by the search screen for the idiom tapped;
// back returns to the search, which scrolls back to this idiom. An unknown id shows empty
// fields. Main thread only.
class Game100DetailSence : public SceneLayer {
public:
    // The idiom to show; set by createScene before the scene is built.
    static int id;

    static std::shared_ptr<wick::Scene> createScene(int idiomId);
    static std::shared_ptr<Game100DetailSence> create();
    Game100DetailSence();
    ~Game100DetailSence() override;
    bool init() override;

    const std::string& name() const { return m_name; }
    const std::string& spell() const { return m_spell; }
    const std::string& content() const { return m_content; }
    const std::string& derivation() const { return m_derivation; }
    const std::string& samples() const { return m_samples; }
    wick::Label* nameLabel() const { return m_nameLabel; }
    // The three panes: 0 meaning, 1 source, 2 example.
    wick::ScrollView* pane(int i) const { return m_panes[i]; }

protected:
    [[nodiscard]] wick::ScrollView* keyScrollTarget() const override;

private:
    void loadIdiom();
    wick::ScrollView* addTextPane(const std::string& text, float lowerLeftY);

    std::unique_ptr<ResourcesDbSqliteManager> m_db;
    std::string m_name, m_spell, m_content, m_derivation, m_samples;
    wick::Label* m_nameLabel = nullptr;
    wick::ScrollView* m_panes[3] = {nullptr, nullptr, nullptr};
};
