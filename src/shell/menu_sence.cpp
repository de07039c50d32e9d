/*
 * Builds the main menu and routes taps on it. init() lays out the main screen, then both consent
 * dialogs hidden, and then counts the build, which may show the first dialog. From there two flags
 * steer control: onTouchBegan() hands a tap to the first dialog, the second dialog or the main
 * screen, depending on which flag is set. Refusing the first dialog leads to the second, and
 * refusing that one reports the answer, resets the count and ends the app. The title pulse keeps
 * itself going through action callbacks, while the fireworks run on a timer.
 */
#include "shell/menu_sence.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "common/animations.h"
#include "common/date_utils.h"
#include "common/layout_grid.h"
#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "engine/base/design_grid.h"
#include "engine/base/log.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"
#include "engine/scene/transition.h"
#include "engine/services/android_bridge.h"
#include "engine/services/configuration.h"
#include "engine/services/url_opener.h"
#include "engine/services/user_default.h"
#include "shell/gate_sence.h"

namespace {
// Above the z values -1, 0 and 1 that the main screen's sprites use, so an open dialog covers
// them.
constexpr int kDialogZ = 5;
constexpr float kFireworkInterval = 0.5f;
constexpr const wick::Color4B kBlack(0, 0, 0, 255);
constexpr const wick::Color4B kBlue(0, 0, 255, 255);

// Percent of the screen, with entry k - 1 for title k: four characters in the row at 80 and two
// centred below it at 65.
const struct { float x, y; } kTitlePlaces[6] = {{14, 80}, {38, 80}, {62, 80}, {86, 80}, {38, 65}, {62, 65}};

void setAllVisible(const std::vector<wick::Node*>& nodes, bool visible) {
    for (wick::Node* n : nodes)
        n->setVisible(visible);
}
} // namespace

std::shared_ptr<wick::Scene> MenuSence::createScene() { return wrapInScene(create()); }

std::shared_ptr<MenuSence> MenuSence::create() { return wick::makeNode<MenuSence>(); }

bool MenuSence::init() {
    if (!initScene())
        return false;
    Sounds::startSceneMusic("bgmusic_menu.mp3");

    // The id of a first start is stored together with the counter (accordAppUseTimeShowYszc), so
    // a start cut short between the two cannot keep one without the other.
    auto& store = wick::Engine::current().userDefault();
    // Stays empty when an id is already stored, which tells accordAppUseTimeShowYszc() to write
    // the count alone. A new id is the millisecond clock as text; going through int64_t gives
    // plain digits without a fraction.
    std::string newUserId;
    if (store.getStringForKey(keys::kUserId, keys::kUserIdDefault).empty())
        newUserId = std::to_string(static_cast<int64_t>(DateUtils::getMillSecond()));

    // The dialogs must be built before the count is taken. With m_firstDialog still empty, a first
    // start would set the flag and show nothing, yet taps would already go to the dialog.
    buildMainScreen();
    m_firstDialogShown = false;
    m_secondDialogShown = false;
    buildConsentDialogs();
    accordAppUseTimeShowYszc(newUserId);

    registerInput();
    schedule([this](float dt) { fireworkUpdate(dt); }, kFireworkInterval, "fireworks");
    return true;
}

wick::Sprite* MenuSence::addSprite(const std::string& file, float x, float y, float scale, int z) {
    return addSprite(file, x, y, scale, scale, z);
}

// Positions are percents of the layout grid. The raw pointer is taken before the move, because the
// shared pointer may be empty afterwards; it stays usable as long as the sprite remains a child of
// this scene.
wick::Sprite* MenuSence::addSprite(const std::string& file, float x, float y, float scaleX, float scaleY, int z) {
    auto sprite = wick::Sprite::create(nodeContext(), file);
    sprite->setPosition(LayoutGrid::gridPosition(x, y));
    LayoutGrid::applyGridScale(*sprite, scaleX, scaleY);
    wick::Sprite* raw = sprite.get();
    addChild(std::move(sprite), z);
    return raw;
}

void MenuSence::buildMainScreen() {
    addSprite("menubg.png", 50, 50, 1.f, -1);
    m_exitButton = addSprite("btn_exit.png", 10, 7, 1.f, 1);

    m_startButton = addSprite("btn_start1.png", 50, 23, 1.f, 1);
    // Replaces the grid scale that addSprite() has just applied. At the design width the factor is
    // 0.8, at half that width 0.4.
    m_startButton->setScale(m_w / wick::kDesignWidth * 0.8f); // one factor from the width: the button keeps its shape
    Animations::scaleBigToSmallRepeat(*m_startButton);
    addTitleSprite();

    // The three form buttons stand in a column at the right, 6 percent apart; the consent buttons
    // mirror the upper two at the left.
    m_feedbackButton = addSprite("comment_showbtn.png", 91, 52, 0.3f, 0);
    m_delAccountButton = addSprite("del_account.png", 91, 46, 0.3f, 0);
    m_updateAccountButton = addSprite("comment_update.png", 91, 40, 0.3f, 0);
    Animations::scaleBigToSmallRepeat(*m_feedbackButton);
    Animations::scaleBigToSmallRepeat(*m_delAccountButton);
    Animations::scaleBigToSmallRepeat(*m_updateAccountButton);
}

void MenuSence::addTitleSprite() {
    wick::Sprite* sun = addSprite("sunshine.png", 50, 73, 0.6f, 0);
    Animations::rotate(*sun, 2.0f);
    for (int k = 1; k <= 6; ++k) {
        wick::Sprite* title =
            addSprite(Texts::frameName("title_", k), kTitlePlaces[k - 1].x, kTitlePlaces[k - 1].y, 0.55f, 0);
        // The tag equals the map key, so titleMoveCallback() can tell from the node alone which
        // character has finished.
        title->setTag(k);
        m_titleSprites[k] = title;
    }
    // Starts the chain once the map is filled; on an empty map titleMove() would return and
    // nothing would start it again.
    titleMove(1);
}

// Pulses character k and lets the end of its action start the next. Growing to 1.1 and back takes
// 0.5 s each, so a round of six lasts about 6 s. A second call from elsewhere would start a second
// chain beside the first, and a k missing from the map ends the chain.
void MenuSence::titleMove(int k) {
    auto it = m_titleSprites.find(k);
    if (it == m_titleSprites.end())
        return;
    auto grow = wick::ScaleBy::create(0.5f, 1.1f);
    it->second->runAction(wick::Sequence::make(
        grow, grow->reverse(), wick::CallFuncN::create([this](wick::Node* n) { titleMoveCallback(n); })));
}

void MenuSence::titleMoveCallback(wick::Node* node) {
    // Tags 1 to 5 lead to the next character and 6 leads back to 1. A null node counts as 6, so it
    // restarts at 1 too.
    const int k = node ? node->getTag() : 6;
    titleMove(k >= 1 && k <= 5 ? k + 1 : 1);
}

void MenuSence::fireworkUpdate(float) {
    // Drawn in this order: x first, then y.
    const int x = 5 + std::rand() % 91;
    // The remainder runs from 0 to 50, which gives 40 to 90; a draw of 100 gives 100 % 51 = 49, so
    // 89. Separate statements fix the order of the two draws, which function arguments would not.
    const int y = 40 + std::rand() % 51;
    Animations::runAnimOnce(*this, "firework", 6, x, y, 0.8f, 0.2f);
}

wick::Label* MenuSence::addDialogLabel(const std::string& key, float x, float y, float fontSize, wick::Color4B color,
                                       wick::Size box) {
    // addGridLabel() takes fractions of the screen while the callers here pass percents, so 50
    // becomes 0.5.
    wick::Label* label =
        addGridLabel(Texts::text(key), fontSize, x / 100.f, y / 100.f, {.color = color, .box = box, .z = kDialogZ});
    label->setVisible(false);
    return label;
}

void MenuSence::buildConsentDialogs() {
    m_consentButton1 = addSprite("yszc_showbtn1.png", 9, 52, 0.3f, 0);
    m_consentButton2 = addSprite("yszc_showbtn2.png", 9, 46, 0.3f, 0);
    Animations::scaleBigToSmallRepeat(*m_consentButton1);
    Animations::scaleBigToSmallRepeat(*m_consentButton2);

    // Returns the sprite it hides, so that a sprite can be created, hidden and listed in one
    // expression.
    auto hidden = [](wick::Sprite* s) {
        s->setVisible(false);
        return s;
    };
    // A braced list is evaluated from left to right, so the two backgrounds are added before the
    // texts and buttons that share their z.
    m_firstDialog = {
        hidden(addSprite("yszc_blackbg.png", 50, 50, 1.f, kDialogZ)),
        hidden(addSprite("yszc_bg.png", 50, 40, 0.75f, 0.4f, kDialogZ)),
        addDialogLabel("yszc_yyxy_title", 50, 55, 60, kBlack),
        addDialogLabel("yszc_yyxy_content", 51, 33, 38, kBlack, wick::Size(690, 500)),
        addDialogLabel("yszc_yyxy_dianjichakan", 25, 31, 38, kBlack),
    };
    m_privacyLink = addDialogLabel("yszc_title", 44, 31, 38, kBlue);
    // A node that takes taps is kept twice: in its own member for the hit test and in the list for
    // showing and hiding. One left out of the list would stay hidden when the dialog opens.
    m_firstDialog.push_back(m_privacyLink);
    m_firstDialog.push_back(addDialogLabel("yszc_yyxy_ji", 56, 31, 38, kBlack));
    m_agreementLink = addDialogLabel("yhxy_title", 68, 31, 38, kBlue);
    m_firstDialog.push_back(m_agreementLink);
    m_firstCancel = hidden(addSprite("yszc_btn_cancel.png", 32, 22, 0.5f, kDialogZ));
    m_firstOk = hidden(addSprite("yszc_btn_ok.png", 68, 22, 0.5f, kDialogZ));
    m_firstDialog.push_back(m_firstCancel);
    m_firstDialog.push_back(m_firstOk);

    m_secondDialog = {
        hidden(addSprite("yszc_blackbg.png", 50, 50, 1.f, kDialogZ)),
        hidden(addSprite("yszc_bg.png", 50, 40, 0.75f, 0.25f, kDialogZ)),
        addDialogLabel("second_yszc_yhxy_title", 50, 48, 60, kBlack),
        addDialogLabel("second_yszc_yyxy_content", 51, 36, 38, kBlack, wick::Size(690, 200)),
    };
    m_secondExit = hidden(addSprite("yszc_btn_second_exit.png", 32, 31, 0.5f, kDialogZ));
    m_secondOk = hidden(addSprite("yszc_btn_second_ok.png", 68, 31, 0.5f, kDialogZ));
    m_secondDialog.push_back(m_secondExit);
    m_secondDialog.push_back(m_secondOk);
}

// Stores the raised count first and then decides by the old one. A stored 0 becomes 1 and opens
// the dialog, a stored 1 becomes 2 and opens nothing, and a stored -7 is treated like 0.
void MenuSence::accordAppUseTimeShowYszc(const std::string& newUserId) {
    auto& store = wick::Engine::current().userDefault();
    // A damaged store may hold any int: below 0 counts as a first start, and the count stops at
    // the greatest instead of overflowing.
    const int n = std::max(store.getIntegerForKey(keys::kAppUseTime, keys::kAppUseTimeDefault), 0);
    std::vector<wick::UserDefault::KeyValue> writes = {
        {keys::kAppUseTime, n < std::numeric_limits<int>::max() ? n + 1 : n}};
    if (!newUserId.empty())
        writes.push_back({keys::kUserId, newUserId});
    store.setValuesForKeys(writes);
    if (n == 0)
        showFirstStartYszcAndYhxy();
}

void MenuSence::showFirstStartYszcAndYhxy() {
    // Flag and visibility have to change together: the flag sends taps to the dialog, and its hit
    // tests accept visible nodes only.
    m_firstDialogShown = true;
    setAllVisible(m_firstDialog, true);
}

void MenuSence::hideFirstStartYszcAndYhxy() {
    m_firstDialogShown = false;
    setAllVisible(m_firstDialog, false);
}

void MenuSence::showSecondStartYszcAndYhxy() {
    m_secondDialogShown = true;
    setAllVisible(m_secondDialog, true);
}

void MenuSence::hideSecondStartYszcAndYhxy() {
    m_secondDialogShown = false;
    setAllVisible(m_secondDialog, false);
}

// Asks the activity class for its current object through a static method, then calls the instance
// method on it with the answer. The strings are JNI signatures: the first takes nothing and
// returns an object, the second takes a boolean and returns nothing.
void MenuSence::callAndroid(bool agreed) {
    auto& bridge = wick::Engine::current().androidBridge();
    auto activity = bridge.callStaticObjectMethod(kActivityClass, "rtnActivity", "()Ljava/lang/Object;");
    if (!activity)
        return;
    (void)bridge.callVoidMethodWithBool(*activity, kActivityClass, "isUserAgreeYszc", "(Z)V", agreed);
}

// Ends the app 0.2 s after the call, unlike keyback(), which does so immediately.
void MenuSence::doDelayExit() {
    runAction(wick::Sequence::make(wick::DelayTime::create(0.2f),
                                   wick::CallFuncN::create([this](wick::Node* n) { doDelayExitCallback(n); })));
}

void MenuSence::doDelayExitCallback(wick::Node*) { wick::Engine::current().director().end(); }

void MenuSence::keyback() { wick::Engine::current().director().end(); }

// The page paths begin with a slash, so the base address is joined to them without adding one. An
// empty base opens nothing, and the warning is logged once however often the link is tapped.
void MenuSence::openPolicyPage(const char* path) {
    const std::string base = wick::Engine::current().settings().valueForKey("policy_base");
    if (base.empty()) {
        wick::logOnce(wick::LogLevel::Warn, "Menu", "no policy-page base address is set; the page is not opened");
        return;
    }
    (void)wick::Engine::current().urlOpener().openUrl(base + path);
}

// While a dialog is open the main screen gets no taps, which also covers its buttons that are
// tested even when hidden.
bool MenuSence::onTouchBegan(wick::Touch* touch) {
    const wick::Vec2 p = touch->getLocation();
    if (m_firstDialogShown)
        touchFirstDialog(p);
    else if (m_secondDialogShown)
        touchSecondDialog(p);
    else
        touchMainScreen(p);
    return true;
}

// A tap beside the four targets does nothing, and the two links leave the dialog open, so an
// answer is still needed afterwards.
void MenuSence::touchFirstDialog(wick::Vec2 p) {
    if (hits(m_firstOk, p, HitTest::VisibleOnly)) {
        Sounds::playClick();
        hideFirstStartYszcAndYhxy();
        callAndroid(true);
    } else if (hits(m_firstCancel, p, HitTest::VisibleOnly)) {
        Sounds::playClick();
        hideFirstStartYszcAndYhxy();
        // Cancelling reports nothing yet; the answer goes out from the second dialog.
        showSecondStartYszcAndYhxy();
    } else if (hits(m_privacyLink, p, HitTest::VisibleOnly)) {
        Sounds::playClick();
        openPolicyPage(kPrivacyPolicyPath);
    } else if (hits(m_agreementLink, p, HitTest::VisibleOnly)) {
        Sounds::playClick();
        openPolicyPage(kUserAgreementPath);
    }
}

void MenuSence::touchSecondDialog(wick::Vec2 p) {
    if (hits(m_secondOk, p, HitTest::VisibleOnly)) {
        Sounds::playClick();
        hideSecondStartYszcAndYhxy();
        callAndroid(true);
    } else if (hits(m_secondExit, p, HitTest::VisibleOnly)) {
        Sounds::playClick();
        hideSecondStartYszcAndYhxy();
        callAndroid(false);
        // Back to 0, so the next menu build counts as a first start and asks again. The answer and
        // this reset are done before the delayed end is started.
        wick::Engine::current().userDefault().setIntegerForKey(keys::kAppUseTime, 0);
        doDelayExit();
    }
}

// The first match wins, so where two buttons overlap the one tested earlier takes the tap.
void MenuSence::touchMainScreen(wick::Vec2 p) {
    if (hits(m_exitButton, p, HitTest::EvenHidden)) {
        keyback();
    } else if (hits(m_consentButton1, p, HitTest::VisibleOnly) || hits(m_consentButton2, p, HitTest::VisibleOnly)) {
        // Opens the dialog on request, whatever the count says, and leaves the count as it is.
        Sounds::playClick();
        showFirstStartYszcAndYhxy();
    } else if (hits(m_feedbackButton, p, HitTest::VisibleOnly)) {
        Sounds::playClick();
        Router::go(screens::kFeedbackForm);
    } else if (hits(m_delAccountButton, p, HitTest::VisibleOnly)) {
        Sounds::playClickIfSoundOpen();
        Router::go(screens::kAccountDeletionForm);
    } else if (hits(m_updateAccountButton, p, HitTest::VisibleOnly)) {
        Sounds::playClickIfSoundOpen();
        Router::go(screens::kAccountUpdateForm);
    } else if (hits(m_startButton, p, HitTest::EvenHidden)) {
        Sounds::playClick();
        Router::show(GateSence::createSceneAtSavedEntry());
    }
}
