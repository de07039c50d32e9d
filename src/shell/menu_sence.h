#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/scene_layer.h"

namespace wick {
class Label;
class Node;
class Sprite;
class Touch;
} // namespace wick

// The main menu: menu music, a title of six characters pulsing one after the other under a
// turning sun, fireworks every 0.5 s, and the buttons to the hub, the three forms, the consent
// dialogs and the exit. It writes the anonymous user id on the first build and carries the two
// privacy-consent dialogs with the menu-build counter that opens the first one by itself.
// The back key ends the app at once in every state. Main thread only.
class MenuSence : public SceneLayer {
public:
    static constexpr const char* kActivityClass = "org/brimvale/cpp/AppActivity";
    static constexpr const char* kPrivacyPolicyPath = "/html/yszc/yszc_tallowmere_v10.html";
    static constexpr const char* kUserAgreementPath = "/html/yhxy/yhxy_tallowmere.html";

    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<MenuSence> create();
    bool init() override;

    // Ends the app at once: no sound, no dialog, no delay.
    void keyback() override;

    void addTitleSprite();
    void titleMove(int k);
    void titleMoveCallback(wick::Node* node);
    // One firework somewhere in 5-95 % across, 40-90 % up.
    void fireworkUpdate(float dt);

    // --- consent flow
    // Counts this menu build and opens the first consent dialog on a first start; `newUserId`
    // (when not empty) is stored in the same commit as the count.
    void accordAppUseTimeShowYszc(const std::string& newUserId);
    void showFirstStartYszcAndYhxy();
    void hideFirstStartYszcAndYhxy();
    void showSecondStartYszcAndYhxy();
    void hideSecondStartYszcAndYhxy();
    // Reports the answer to the app's activity; lookups that fail report nothing.
    void callAndroid(bool agreed);
    void doDelayExit();
    void doDelayExitCallback(wick::Node* node);

    bool isFirstDialogShown() const { return m_firstDialogShown; }
    bool isSecondDialogShown() const { return m_secondDialogShown; }

protected:
    bool onTouchBegan(wick::Touch* touch) override;

private:
    void buildMainScreen();
    void buildConsentDialogs();
    wick::Sprite* addSprite(const std::string& file, float x, float y, float scale, int z);
    wick::Sprite* addSprite(const std::string& file, float x, float y, float scaleX, float scaleY, int z);
    // A hidden label of the text under `key` at (x %, y %) above the main screen, wrapping in
    // `box` when it is not empty.
    wick::Label* addDialogLabel(const std::string& key, float x, float y, float fontSize, wick::Color4B color,
                                wick::Size box = wick::Size());
    void touchFirstDialog(wick::Vec2 p);
    void touchSecondDialog(wick::Vec2 p);
    void touchMainScreen(wick::Vec2 p);
    void openPolicyPage(const char* path);

    wick::Sprite* m_exitButton = nullptr;
    wick::Sprite* m_startButton = nullptr;
    wick::Sprite* m_feedbackButton = nullptr;
    wick::Sprite* m_delAccountButton = nullptr;
    wick::Sprite* m_updateAccountButton = nullptr;
    wick::Sprite* m_consentButton1 = nullptr;
    wick::Sprite* m_consentButton2 = nullptr;
    std::map<int, wick::Sprite*> m_titleSprites;

    bool m_firstDialogShown = false;
    bool m_secondDialogShown = false;
    std::vector<wick::Node*> m_firstDialog;
    std::vector<wick::Node*> m_secondDialog;
    wick::Sprite* m_firstOk = nullptr;
    wick::Sprite* m_firstCancel = nullptr;
    wick::Label* m_privacyLink = nullptr;
    wick::Label* m_agreementLink = nullptr;
    wick::Sprite* m_secondOk = nullptr;
    wick::Sprite* m_secondExit = nullptr;
};
