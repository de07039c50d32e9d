#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "common/scene_layer.h"
#include "puzzle/puzzle_round.h"

class ResourcesDbSqliteManager;

namespace wick {
class Label;
class ProgressTimer;
class Sprite;
class Touch;
} // namespace wick

// The puzzle screen: one level played against a 300-second clock. The level's characters lie
// shuffled on a grid of tiles; four taps in reading order spell an idiom, which is checked by text
// behind a round message, removed with a sparkle, earns points and opens its explanation; a hint
// shows the next idiom for 30 points. Won or lost, the result stays for two to three seconds, then
// the scene returns to the level selection; only a first win stores the progress.
//
// The rules live in PuzzleRound; this class builds the screen, turns touches into hits, and shows
// what the round reports with sprites, labels, actions and sounds. The level is GameSence55::id.
// Main thread only; everything it builds is owned by its node tree, the database access by itself.
class GameSence55 : public SceneLayer, private PuzzleRound::Listener {
public:
    // Number of the level played; set by createScene.
    static int id;

    static std::shared_ptr<wick::Scene> createScene(int level);
    static std::shared_ptr<GameSence55> create();
    GameSence55();
    ~GameSence55() override;
    bool init() override;

    // Idioms in a level: 3 for level 1, 6 for other levels below 6, 9 from level 6.
    static int getGateChengYuNum(int level) { return puzzle_levels::chengYuNum(level); }

    void keyback() override;
    // The once-a-second clock tick.
    void update(float dt) override;

    // For tests, the tour and the benchmark: the rules' state and the screen's parts.
    const PuzzleRound& round() const { return *m_round; }
    wick::Sprite* tileBackground(int position) const;
    wick::Label* tileLabel(int position) const;
    wick::Sprite* helpButton() const { return m_helpButton; }
    wick::Sprite* helpBg() const { return m_helpBg; }
    wick::Label* helpLabel() const { return m_helpLabel; }
    wick::Sprite* chengYuInfoBg() const { return m_chengYuInfoBg; }
    wick::Label* chengYuNameLabel() const { return m_chengYuNameLabel; }
    wick::Label* chengYuContentLabel() const { return m_chengYuContentLabel; }
    wick::Label* pointLabel() const { return m_pointLabel; }
    wick::ProgressTimer* progressTimer() const { return m_progressTimer; }
    wick::Sprite* backButton() const { return m_backButton; }

protected:
    bool onTouchBegan(wick::Touch* touch) override;

private:
    // --- set-up
    void initData();
    void addSelectFontBg(int count);
    void addSelectFonts();
    void runProgess();
    void runProgessCallback(wick::Node* bar);

    // --- presentation, by the given names
    void changeFontBgToSelectState(int position, int slot);
    void changeFontBgToUnSelectState(int position);
    void selectFontAnim();
    void addRoundMsg(bool right);
    void addRoundMsgCallBack(wick::Node* message);
    void runAnimOnce(const char* prefix, int frames, float x, float y, float scale, float delay);
    void playPointAnimam(float fromX, float fromY, float toX, float toY, bool add, int amount);
    void playPointAnimamCallBack(wick::Node* image);
    void showChengYuInfo(const std::string& name, const std::string& content);
    void closeChengYuInfo();
    void showResult(bool win);
    void showPoint();

    // --- PuzzleRound::Listener
    void accepted() override;
    void refused() override;
    void tileChosen(int position, int slot) override;
    void tileUnchosen(int position) override;
    void checkStarted(Answer answer) override;
    void tileHandedBack(int position) override;
    void tileFound(int position) override;
    void pointsChanged(int delta) override;
    bool explain(const std::string& name) override;
    void panelClosed() override;
    void hintPressed() override;
    void hintRefused() override;
    void hintShown(const std::array<std::string, PuzzleRound::kSlots>& texts) override;
    void hintClosed() override;
    void ticking() override;
    void won(Win win) override;
    void lost() override;
    void leave(int page) override;

    std::unique_ptr<PuzzleRound> m_round;
    std::unique_ptr<ResourcesDbSqliteManager> m_dbManager;
    wick::Sprite* m_backButton = nullptr;
    wick::Label* m_pointLabel = nullptr;
    wick::Sprite* m_progressBg = nullptr;
    wick::Sprite* m_progressSprite = nullptr;
    wick::ProgressTimer* m_progressTimer = nullptr;
    wick::Sprite* m_helpButton = nullptr;
    wick::Sprite* m_helpBg = nullptr;
    wick::Label* m_helpLabel = nullptr;
    wick::Sprite* m_chengYuInfoBg = nullptr;
    wick::Label* m_chengYuNameLabel = nullptr;
    wick::Label* m_chengYuContentLabel = nullptr;
    std::map<int, wick::Sprite*> m_selectFontBgMap;
    std::map<int, wick::Label*> m_selectFontLabelMap;
    // Where the last round message stood when it ended: the point image for a gain starts there.
    wick::Vec2 m_roundMsgEnd;
};
