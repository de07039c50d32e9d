#include "forms/account_update_sence.h"

#include "common/persisted_keys.h"
#include "common/texts.h"
#include "engine/engine.h"
#include "engine/ui/button.h"

std::shared_ptr<wick::Scene> AccountUpdateSence::createScene() { return wrapInScene(create()); }

std::shared_ptr<AccountUpdateSence> AccountUpdateSence::create() { return wick::makeNode<AccountUpdateSence>(); }

AccountUpdateSence::AccountUpdateSence()
    : TextFormSence(FormSetup{"/app/accountUpdate.php", "comment_update_dialog_bg.png", FormSetup::Click::Always}) {}

bool AccountUpdateSence::init() {
    if (!initForm())
        return false;
    addGridSprite("comment_update_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addGridSprite("comment_update_title.png", 0.5f, 0.73f, 0.5f, 0.5f);
    addGridLabel(Texts::text("update_acount_content"), 44, 0.5f, 0.505f,
                 {.color = kBlackText, .box = wick::Size(760, 400)});
    addTextBox(0.5f, 0.435f, 0.7f)
        ->setText(wick::Engine::current().userDefault().getStringForKey(keys::kUserComment, keys::kUserCommentDefault));
    addFormButton("comment_update_btn_ok.png", 0.30f, 0.10f, 0.75f, kSubmitTag)->setEnabled(false);
    addFormButton("comment_btn_cancel.png", 0.70f, 0.10f, 0.75f, kLeaveTag);
    finishForm();
    return true;
}
