/*
 * Runs the life of a server form from set-up to the return to the menu. A form's init calls
 * initForm, adds its elements and ends with finishForm. Taps on its buttons arrive in
 * onButtonClicked, which picks the action by tag; a submit goes through commitRequest to
 * FormOutbox. Whether the form has been sent is not stored separately: the visible result dialog
 * is that state, and isSent reads it.
 */
#include "forms/form_sence.h"

#include <utility>

#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "engine/base/design_grid.h"
#include "engine/base/log.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "engine/services/http_client.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "forms/comment_sence.h"
#include "forms/form_outbox.h"
#include "forms/form_request.h"

namespace {
// The result dialog is laid out on the 480 x 800 grid in its own coordinates.
constexpr float kDialogWidth = wick::kDesignWidth;
constexpr float kDialogHeight = wick::kDesignHeight;
} // namespace

// Must succeed before anything else is added: it sets up the layer and reads m_userId, which the
// feedback form shows and both request bodies contain.
bool FormSence::initForm() {
    if (!initScene())
        return false;
    Sounds::stopSceneMusic();
    m_userId = wick::Engine::current().userDefault().getStringForKey(keys::kUserId, keys::kUserIdDefault);
    return true;
}

void FormSence::finishForm() {
    // The dialog goes first so that it exists before touches and keys can arrive.
    initDialog();
    registerInput();
}

void FormSence::initDialog() {
    auto dialog = wick::Layout::create(wick::Size(kDialogWidth, kDialogHeight));
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setPosition(0.5f * m_w, 0.5f * m_h);
    // Children use fixed grid coordinates and this scale fits them to the window. On a 960 x 1600
    // window both factors are 2, so a child at (240, 400), the middle of the grid, lands on the
    // window's centre.
    dialog->setScale(m_w / wick::kDesignWidth, m_h / wick::kDesignHeight);
    dialog->setVisible(false);

    auto shade = wick::Sprite::create(nodeContext(), "resultbg.png");
    shade->setPosition(240.f, 400.f);
    dialog->addChild(std::move(shade));
    auto message = wick::Sprite::create(nodeContext(), m_setup.dialogImage);
    message->setPosition(240.f, 400.f);
    message->setScale(0.9f);
    dialog->addChild(std::move(message));
    auto back = wick::Button::create(nodeContext(), "comment_btn_back.png");
    back->setTag(kDialogBackTag);
    back->setPosition(240.f, 320.f);
    back->setScale(0.9f);
    back->addTouchEventListener([this](wick::Widget* w, wick::Widget::TouchEventType t) { onButtonClicked(w, t); });
    m_dialogBackButton = back.get();
    dialog->addChild(std::move(back));

    // The raw pointer is taken before the move, which hands ownership to the layer and leaves the
    // local pointer empty.
    m_resultDialog = dialog.get();
    addChild(std::move(dialog));
}

wick::Button* FormSence::addFormButton(const std::string& file, float x, float y, float scale, int tag) {
    auto button = wick::Button::create(nodeContext(), file);
    button->setTag(tag);
    // Position is a fraction of the window, size a multiple of the grid scale: with x 0.30 and
    // scale 0.75, a window 960 wide puts the button at 288 with a horizontal scale of 1.5.
    button->setPosition(x * m_w, y * m_h);
    button->setScale(m_w / wick::kDesignWidth * scale, m_h / wick::kDesignHeight * scale);
    button->addTouchEventListener([this](wick::Widget* w, wick::Widget::TouchEventType t) { onButtonClicked(w, t); });
    wick::Button* raw = button.get();
    addChild(std::move(button));
    if (tag == kSubmitTag)
        m_submitButton = raw;
    else if (tag == kLeaveTag)
        m_leaveButton = raw;
    return raw;
}

bool FormSence::isSent() const { return m_resultDialog && m_resultDialog->isVisible(); }

void FormSence::playClick() const {
    if (m_setup.click == FormSetup::Click::WhenSoundOpen)
        Sounds::playClickIfSoundOpen();
    else
        Sounds::playClick();
}

void FormSence::onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type) {
    if (type != wick::Widget::TouchEventType::Ended || !sender)
        return;
    switch (sender->getTag()) {
    case kSubmitTag:
        // The form's own buttons do nothing while the dialog shows, which also limits the form to
        // one request.
        if (isSent())
            return;
        playClick();
        commitRequest();
        m_submitButton->setEnabled(false);
        if (m_textBox)
            m_textBox->setEnabled(false);
        // Showing the dialog is what marks the form as sent, so it happens even when commitRequest
        // found no usable address.
        m_resultDialog->setVisible(true);
        break;
    case kLeaveTag:
        if (isSent())
            return;
        playClick();
        backToMenu();
        break;
    case kDialogBackTag:
        if (!isSent())
            return;
        playClick();
        backToMenu();
        break;
    default: break;
    }
}

void FormSence::commitRequest() {
    auto& engine = wick::Engine::current();
    const std::string text = m_textBox ? m_textBox->getText() : std::string();
    // Stored before the address is checked, so the text is kept for the account update form even
    // if nothing can be sent.
    engine.userDefault().setStringForKey(keys::kUserComment, text);

    const auto url = form_request::formUrl(engine.settings().valueForKey(kServerBaseSetting), m_setup.path);
    if (!url) {
        wick::logOnce(wick::LogLevel::Warn, "Forms",
                      "the server base address is missing or unreadable; the form is not sent");
        return;
    }
    // Sent as it is; a request that does not reach the server waits in the outbox for a resend.
    FormOutbox::send(engine, engine.settings().valueForKey(kServerBaseSetting), *url,
                     m_textBox ? form_request::commentBody(CommentSence::packge, text, m_userId)
                               : form_request::accountBody(CommentSence::packge, m_userId));
}

void FormSence::onHttpRequestCompleted(const wick::HttpResponse&) {}

void FormSence::keyback() {
    playClick();
    backToMenu();
}

void FormSence::backToMenu() { Router::go(screens::kMenu); }
