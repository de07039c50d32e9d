#pragma once

#include <memory>

#include "forms/form_sence.h"

namespace wick {
class Scene;
} // namespace wick

// The account deletion form: an explanation and a confirm button, enabled from the start, that
// posts the package and user id to "/app/delAccount.php" and empties "user_comment", so the
// account update form next opens empty. Back and the dialog's back button return to the menu. Its
// clicks (back key included) sound only while the sound switch is on. Main thread only.
class DelAccountSence : public FormSence {
public:
    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<DelAccountSence> create();
    DelAccountSence();
    bool init() override;
};
