#pragma once

#include <memory>
#include <string>

#include "forms/text_form_sence.h"

namespace wick {
class Label;
class Scene;
} // namespace wick

// The feedback form: the user's anonymous id, a text box that starts empty, and a submit button
// that posts the text to "/app/addComment.php" and stores it under "user_comment" (the account
// update form shows it next). Cancel, the dialog's back button and the back key return to the
// menu. Main thread only.
class CommentSence : public TextFormSence {
public:
    // The app's package id, sent by all three forms. Set during static initialisation.
    static std::string packge;

    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<CommentSence> create();
    CommentSence();
    bool init() override;

    // "ID:" followed by the user id.
    wick::Label* idLabel() const { return m_idLabel; }

private:
    wick::Label* m_idLabel = nullptr;
};
