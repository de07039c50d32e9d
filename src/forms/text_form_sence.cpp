/*
 * Adds the text box to the shared form and ties the submit button to its content. The box reports
 * to this form as its delegate, so each text change reaches editBoxTextChanged, which sets the
 * button's state.
 */
#include "forms/text_form_sence.h"

#include "common/texts.h"
#include "engine/base/design_grid.h"
#include "engine/ui/button.h"

void TextFormSence::editBoxEditingDidBegin(wick::EditBox* box) {
    if (box)
        box->setFontSize(kFontSize);
}

void TextFormSence::editBoxTextChanged(wick::EditBox*, const std::string& text) {
    // The delegate is set in addTextBox, which a form may call before it adds its submit button,
    // so the button can still be null here.
    if (wick::Button* submit = submitButton())
        submit->setEnabled(!text.empty());
}

void TextFormSence::editBoxReturn(wick::EditBox*) {}

wick::EditBox* TextFormSence::addTextBox(float x, float y, float scale) {
    auto box = wick::EditBox::create(nodeContext(), wick::Size(528.f, 228.f), "comment_editbox_bg.png");
    box->setPosition(x * m_w, y * m_h);
    box->setScale(m_w / wick::kDesignWidth * scale, m_h / wick::kDesignHeight * scale);
    box->setFontSize(kFontSize);
    box->setFontColor(wick::Color3B::black());
    box->setPlaceHolder(Texts::text("please_input"));
    box->setPlaceholderFontSize(kFontSize);
    box->setPlaceholderFontColor(wick::Color3B::gray());
    box->setMaxLength(kMaxChars);
    box->setInputMode(wick::EditBox::InputMode::Any);
    box->setTextPadding(kTextPadding);
    box->setDelegate(this);
    // Kept for commitRequest, which reads the text, and for onButtonClicked, which disables the
    // box after sending.
    m_textBox = box.get();
    addChild(std::move(box));
    return m_textBox;
}
