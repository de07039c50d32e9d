/*
 * Lays out the feedback screen on top of the shared form base, which does the sending, the result
 * dialog and the way back. finishForm comes last so that the dialog is added after the elements it
 * has to cover.
 */
#include "forms/comment_sence.h"

#include "engine/ui/button.h"

std::string CommentSence::packge = "com.brenmoor.fablewick";

std::shared_ptr<wick::Scene> CommentSence::createScene() { return wrapInScene(create()); }

std::shared_ptr<CommentSence> CommentSence::create() { return wick::makeNode<CommentSence>(); }

CommentSence::CommentSence()
    : TextFormSence(FormSetup{"/app/addComment.php", "comment_dialog_bg.png", FormSetup::Click::Always}) {}

bool CommentSence::init() {
    if (!initForm())
        return false;
    addGridSprite("comment_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    m_idLabel = addGridLabel("ID:" + m_userId, 36, 0.01f, 0.03f, {.anchor = {0.f, 0.5f}, .color = kBlackText});
    addGridSprite("comment_title.png", 0.5f, 0.73f, 0.5f, 0.5f);
    addTextBox(0.5f, 0.55f, 0.8f);
    // Disabled because the box starts empty; editBoxTextChanged enables it once there is text.
    addFormButton("comment_btn_commit.png", 0.30f, 0.37f, 0.75f, kSubmitTag)->setEnabled(false);
    addFormButton("comment_btn_cancel.png", 0.70f, 0.37f, 0.75f, kLeaveTag);
    finishForm();
    return true;
}
