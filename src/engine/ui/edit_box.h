#pragma once

#include <memory>
#include <string>

#include "engine/base/color.h"
#include "engine/input/text_input.h"
#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace wick {

class TextEngine;
struct FontStyle;

class EditBox;
class Label;
class Layout;
class Sprite;

// What an edit box tells the screen that owns it. Called on the main thread, for user input only
// (setText from code raises nothing). The defaults do nothing.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    // The box was tapped and now takes typed text.
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    // The text changed by typing, pasting or deleting; `text` is the whole new text.
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {
        (void)editBox;
        (void)text;
    }
    // Return was pressed in a single-line box (the box then stops editing).
    virtual void editBoxReturn(EditBox* editBox) { (void)editBox; }
};

// A text field: a nine-slice background of a fixed size, the text (or, while the text is empty,
// the placeholder) in a label, a blinking caret while it has focus, and text an IME is composing
// shown underlined after the text.
//
// A tap (touch began and ended on the box) gives it the text input focus through the event
// dispatcher, which starts text input (an IME in a window; the script's `type` command headless)
// and takes the focus from any other box. Typed text is inserted at the end; Backspace deletes the
// last character. The maximum length counts characters (UTF-8 code points), never bytes: input
// that would pass it is cut at a character boundary, and input beyond it is refused. Malformed
// UTF-8 is stored as U+FFFD. A single-line box drops line breaks from its input, and Return ends
// editing after editBoxReturn; a multi-line box (InputMode::Any) takes Return as a line break.
// A multi-line box wraps its text inside the padding; when the text is taller than the box it
// scrolls up by whole lines so that the last line stays in view, and lines are drawn only inside
// the padding, never over the frame of the background.
// Text set from code follows the same rules (malformed UTF-8 as U+FFFD, control characters and, in
// a single-line box, line breaks dropped, cut at the maximum length set at that moment) and raises
// no event.
// Losing focus (another box tapped, Return in a single-line box, disabling, leaving the scene)
// raises no event. A disabled box takes no focus.
//
// The delegate is not owned; it must outlive the box or be reset to null first (the screen that
// holds the box is its usual delegate). Main thread only.
class EditBox : public Widget, public TextInputTarget {
public:
    enum class InputMode { Any, SingleLine };

    // `background` is an asset file name ("" for none), drawn nine-slice at `size`.
    // The box keeps `context` (it loads the image and measures its text through it).
    static std::shared_ptr<EditBox> create(NodeContext& context, const Size& size, const std::string& background);
    static std::shared_ptr<EditBox> createWithTexture(const Size& size, std::shared_ptr<Texture> background);
    EditBox();
    ~EditBox() override;
    bool init() override;

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color)); }
    void setFontColor(const Color4B& color);
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color)); }
    void setPlaceholderFontColor(const Color4B& color);
    // Characters; 0 or less means no limit.
    void setMaxLength(int maxChars) { m_maxLength = maxChars; }
    int getMaxLength() const { return m_maxLength; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return m_mode; }
    // Space between the box's edge and its text, in box units (8 unless set); backgrounds with a
    // wide frame need more.
    void setTextPadding(float boxUnits);
    float getTextPadding() const { return m_padding; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    bool isEditing() const { return m_focused; }
    // Gives up the focus (and stops text input) without an event.
    void endEditing();
    // Inserts the clipboard's text as if typed, when the box is editing and the backend has a
    // clipboard with text.
    void paste();
    const std::string& getCompositionText() const { return m_composition; }

    // TextInputTarget
    void insertText(const std::string& text) override;
    void setCompositionText(const std::string& text) override;
    void deleteBackward() override;
    void onReturnKey() override;
    void detachFromInput() override;

    // The box size: the background is stretched to it and the text laid out in it.
    void setContentSize(const Size& s) override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) override;
    const char* kind() const override { return "EditBox"; }
    std::string describeText() const override { return m_text; }

protected:
    void onContextBound() override { refresh(); }
    void onTapped() override;
    void onEnabledChanged() override;

private:
    std::string sanitize(const std::string& input) const;
    // `clean` cut so that `have` characters plus it stay within the maximum length.
    std::string fitToLimit(const std::string& clean, size_t have) const;
    void changed();
    // What refresh works with: the line height, the width inside the padding and the width of
    // the text being composed, in framework px.
    struct TextMetrics {
        float lineHeight = 0.f;
        float available = 0.f;
        float compositionWidth = 0.f;
    };
    void refresh();
    void styleLabels();
    void layOutSingleLine(TextEngine& te, const FontStyle& font, const TextMetrics& m);
    void layOutLines(TextEngine& te, const FontStyle& font, const TextMetrics& m, float inset);
    void setCaretVisible(bool on);

    std::shared_ptr<Sprite> m_background;
    std::shared_ptr<Layout> m_textArea; // holds the two labels; clips them in a multi-line box
    std::shared_ptr<Label> m_label;
    std::shared_ptr<Label> m_compositionLabel;
    std::string m_text;
    std::string m_composition;
    std::string m_placeholder;
    float m_fontSize = 20.f;
    float m_placeholderFontSize = 20.f;
    Color4B m_fontColor{255, 255, 255, 255};
    Color4B m_placeholderColor{166, 166, 166, 255};
    int m_maxLength = 0;
    InputMode m_mode = InputMode::Any;
    float m_padding = 8.f;
    EditBoxDelegate* m_delegate = nullptr;
    bool m_focused = false;
    bool m_caretOn = false;
    Vec2 m_caretPos; // bottom of the caret, in the box's space
    float m_caretHeight = 0.f;
};

} // namespace wick
