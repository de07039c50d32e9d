#pragma once

#include <string>

#include "common/scene_layer.h"
#include "engine/ui/widget.h"

namespace wick {
class Button;
class EditBox;
class Label;
class Layout;
struct HttpResponse;
} // namespace wick

// What the three server forms share: the submit button (tag 1), the leave button (tag 2), the
// hidden result dialog with its back button (tag 3), sending, and the way back to the main menu.
//
// A form is editing until its submit button is tapped, then sent: the request is handed to the
// HTTP client, the text box and the submit button are disabled and the result dialog shows at
// once. From then on only the dialog's back button and the back key act; both lead to the menu.
// A form sends at most one request per visit. The reply is never read: the completion is a static
// function that touches no form, since the user may have left long before it arrives. With no
// readable server base in the settings nothing is sent (logged once) and the form behaves the
// same otherwise.
//
// The elements are children of the layer and owned by it; the pointers below stay valid while the
// form lives. Main thread only.
class FormSence : public SceneLayer {
public:
    static constexpr int kSubmitTag = 1;
    static constexpr int kLeaveTag = 2;
    static constexpr int kDialogBackTag = 3;
    // The program setting that holds the feedback server's base address.
    static constexpr const char* kServerBaseSetting = "server_base";

    // Builds the hidden result dialog, above every other element of the form.
    void initDialog();
    // The touch handler of every button of the form, told apart by tag; acts on Ended only.
    void onButtonClicked(wick::Widget* sender, wick::Widget::TouchEventType type);
    // Stores "user_comment" (the text sent, or empty for the deletion form), then posts the body to
    // the server base followed by the form's path.
    void commitRequest();
    // The request's completion: nothing to do; the answer, its status and any error are ignored.
    static void onHttpRequestCompleted(const wick::HttpResponse& response);
    // The click, then the main menu with a 1.0 s fade, whether the dialog shows or not.
    void keyback() override;

    // True once the request has been handed over (the dialog shows).
    bool isSent() const;

    // For tests and tours: the form's parts (the text box is null in the deletion form).
    wick::Button* submitButton() const { return m_submitButton; }
    wick::Button* leaveButton() const { return m_leaveButton; }
    wick::Layout* resultDialog() const { return m_resultDialog; }
    wick::Button* dialogBackButton() const { return m_dialogBackButton; }
    wick::EditBox* textBox() const { return m_textBox; }
    const std::string& userId() const { return m_userId; }

protected:
    // What tells the forms apart beyond their layouts.
    struct FormSetup {
        const char* path;        // appended to the server base
        const char* dialogImage; // the result dialog's message
        // The deletion form clicks only while the sound switch is on, the others always.
        enum class Click { Always, WhenSoundOpen } click;
    };
    explicit FormSence(const FormSetup& setup) : m_setup(setup) {}

    // The layer's set-up, the music stopped, "user_id" read. False when the layer fails.
    bool initForm();
    // The dialog, then the touch and key listeners: the last step of every form's set-up.
    void finishForm();
    void playClick() const;
    // A button of `file` alone (no pressed or disabled image) at (x, y) fractions of the window,
    // grid scale `scale`, reporting to onButtonClicked under `tag`; kept as the submit or leave
    // button by its tag.
    wick::Button* addFormButton(const std::string& file, float x, float y, float scale, int tag);

    wick::EditBox* m_textBox = nullptr;
    std::string m_userId;

private:
    void backToMenu();

    FormSetup m_setup;
    wick::Button* m_submitButton = nullptr;
    wick::Button* m_leaveButton = nullptr;
    wick::Layout* m_resultDialog = nullptr;
    wick::Button* m_dialogBackButton = nullptr;
};
