#pragma once

#include <memory>

#include "forms/text_form_sence.h"

namespace wick {
class Scene;
} // namespace wick

// The account update form: an explanation, a text box preset to the text sent last
// ("user_comment"), and a confirm button that posts the edited text to "/app/accountUpdate.php"
// and stores it. The confirm button stays disabled until the user changes the text and while the
// box is empty. Cancel, the dialog's back button and the back key return to the menu. Main thread
// only.
class AccountUpdateSence : public TextFormSence {
public:
    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<AccountUpdateSence> create();
    AccountUpdateSence();
    bool init() override;
};
