/*
 * Builds the deletion screen from the shared form base and adds no text box. With m_textBox null,
 * commitRequest stores an empty comment and sends accountBody, and the submit button needs no text
 * to be enabled.
 */
#include "forms/del_account_sence.h"

#include "common/texts.h"

std::shared_ptr<wick::Scene> DelAccountSence::createScene() { return wrapInScene(create()); }

std::shared_ptr<DelAccountSence> DelAccountSence::create() { return wick::makeNode<DelAccountSence>(); }

DelAccountSence::DelAccountSence()
    : FormSence(FormSetup{"/app/delAccount.php", "del_account_dialog_bg.png", FormSetup::Click::WhenSoundOpen}) {}

bool DelAccountSence::init() {
    if (!initForm())
        return false;
    addGridSprite("del_account_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addGridSprite("del_account_title.png", 0.5f, 0.70f, 0.5f, 0.5f);
    addGridLabel(Texts::text("del_acount_content"), 50, 0.5f, 0.35f,
                 {.color = kBlackText, .box = wick::Size(760, 800)});
    addFormButton("del_account_btn_ok.png", 0.30f, 0.13f, 0.75f, kSubmitTag);
    addFormButton("comment_btn_back.png", 0.70f, 0.13f, 0.75f, kLeaveTag);
    // Last, so the dialog is added above both buttons.
    finishForm();
    return true;
}
