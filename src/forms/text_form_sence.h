#pragma once

#include <string>

#include "engine/ui/edit_box.h"
#include "forms/form_sence.h"

// A form with a text box, the feedback and account-update forms: several lines allowed, at most
// 500 characters (counted as characters, pasted text included), size 30 in black, and the
// grey placeholder of "please_input" while it is empty. The submit button is enabled exactly while
// the box holds text, by the text-changed handler; text set from code changes nothing, so a form
// that presets its box keeps the button disabled until the user edits. Main thread only.
class TextFormSence : public FormSence, public wick::EditBoxDelegate {
public:
    static constexpr int kMaxChars = 500;
    static constexpr float kFontSize = 30.f;
    // Box units kept clear inside the frame and corner marks of "comment_editbox_bg.png".
    static constexpr float kTextPadding = 20.f;

    // Sets the box's font size to 30 again.
    void editBoxEditingDidBegin(wick::EditBox* box) override;
    void editBoxTextChanged(wick::EditBox* box, const std::string& text) override;
    // Nothing: Return is a line break in this box.
    void editBoxReturn(wick::EditBox* box) override;

protected:
    using FormSence::FormSence;

    // The 528 x 228 box on "comment_editbox_bg.png" at (x, y) fractions of the window, grid
    // scale `scale`, with this form as its delegate.
    wick::EditBox* addTextBox(float x, float y, float scale);
};
