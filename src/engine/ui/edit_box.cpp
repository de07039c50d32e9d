/*
 * Edits a text held as UTF-8 and draws it with a caret and the IME's unfinished composition. A tap
 * takes the input focus from the event dispatcher; input methods then change m_text or
 * m_composition, and refresh recomputes labels, scrolling and caret position from those fields.
 * Only visit draws the caret and the underline, using the positions refresh left behind. Focus,
 * blink timer and composition end together in detachFromInput. Layout needs an attached context,
 * so until then setters just store their values.
 */
#include "engine/ui/edit_box.h"

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/renderer.h"
#include "engine/render/text_engine.h"
#include "engine/render/text_layout.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/node_context.h"
#include "engine/ui/layout.h"

namespace wick {

namespace {
constexpr float kCaretWidth = 2.f;
constexpr float kBlink = 0.5f; // seconds the caret stays on, then off
constexpr Color3B kDimmed{170, 170, 170};
// Names the blink timer, so that detachFromInput removes the one onTapped scheduled.
const char* const kBlinkKey = "caret";
} // namespace

EditBox::EditBox() { m_anchor = {0.5f, 0.5f}; }

EditBox::~EditBox() {
    // The dispatcher was handed a bare pointer to this box in onTapped, so it has to let go before
    // the box is gone.
    if (m_focused)
        if (NodeContext* c = getContext(); c && c->isAttached())
            c->eventDispatcher().clearTextInputFocus(this);
}

bool EditBox::init() {
    m_background = Sprite::create();
    m_background->setAnchorPoint({0.f, 0.f});
    m_background->setScale9Enabled(true);
    // The negative order puts the background behind the text.
    addChild(m_background, -1);
    // Measured when the box gets its context (from its factory or its tree).
    m_label = makeNode<Label>();
    m_label->setSystemFontSize(m_fontSize);
    m_compositionLabel = makeNode<Label>();
    m_compositionLabel->setSystemFontSize(m_fontSize);
    // Both labels sit in this area, so that multi-line text can be clipped inside the padding
    // while caret and background stay outside that clip.
    m_textArea = Layout::create();
    addChild(m_textArea);
    m_textArea->addChild(m_label);
    m_textArea->addChild(m_compositionLabel);
    setTouchEnabled(true);
    return true;
}

std::shared_ptr<EditBox> EditBox::create(NodeContext& context, const Size& size, const std::string& background) {
    auto e = makeNode<EditBox>();
    if (!e)
        return nullptr;
    // With the context bound first, the refresh inside setContentSize can already measure text.
    e->bindContext(context);
    if (!background.empty())
        e->m_background->setTexture(background);
    e->setContentSize(size);
    return e;
}

std::shared_ptr<EditBox> EditBox::createWithTexture(const Size& size, std::shared_ptr<Texture> background) {
    auto e = makeNode<EditBox>();
    if (!e)
        return nullptr;
    e->m_background->setTexture(std::move(background));
    e->setContentSize(size);
    return e;
}

void EditBox::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    refresh();
}

// Replaces the whole text, hence a count of 0 already held. The delegate is not told; only edits
// that go through changed() reach it.
void EditBox::setText(const std::string& text) {
    // Text from code (a stored word, a preset) follows the rules of typed text.
    m_text = fitToLimit(sanitize(text), 0);
    m_composition.clear();
    refresh();
}

void EditBox::setFontSize(float size) {
    m_fontSize = size;
    refresh();
}
void EditBox::setFontColor(const Color4B& color) {
    m_fontColor = color;
    refresh();
}
void EditBox::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refresh();
}
void EditBox::setPlaceholderFontSize(float size) {
    m_placeholderFontSize = size;
    refresh();
}
void EditBox::setPlaceholderFontColor(const Color4B& color) {
    m_placeholderColor = color;
    refresh();
}
void EditBox::setInputMode(InputMode mode) {
    m_mode = mode;
    refresh();
}
void EditBox::setTextPadding(float boxUnits) {
    m_padding = std::max(0.f, boxUnits);
    refresh();
}

// --- focus

void EditBox::onTapped() {
    if (m_focused || !isEnabledInTree())
        return;
    // Keeps the box alive to the end of the method, even if a callback drops the last outside
    // reference to it.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    // Takes the focus from any other box (which is told through detachFromInput).
    NodeContext* c = getContext();
    if (!c || !c->isAttached())
        return;
    c->eventDispatcher().setTextInputFocus(this, getWorldBoundingBox());
    m_focused = true;
    setCaretVisible(true);
    schedule([this](float) { setCaretVisible(!m_caretOn); }, kBlink, kBlinkKey);
    refresh();
    // Called last, when focus, caret and layout are in place, so the delegate may change the box
    // or end the editing at once.
    if (m_delegate)
        m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!m_focused)
        return;
    if (NodeContext* c = getContext(); c && c->isAttached())
        c->eventDispatcher().clearTextInputFocus(this);
    detachFromInput();
}

// Resets only the box's own state and does not call the dispatcher, which is endEditing's part.
// Unfinished composition is discarded, not added to the text. Running it twice does no harm.
void EditBox::detachFromInput() {
    m_focused = false;
    m_composition.clear();
    setCaretVisible(false);
    unschedule(kBlinkKey);
    refresh();
}

void EditBox::onEnabledChanged() {
    // A disabled box gives up the focus, which also stops its blink timer.
    if (!isEnabled())
        endEditing();
    m_background->setColor(isEnabled() ? Color3B::white() : kDimmed);
}

void EditBox::onExit() {
    endEditing();
    Widget::onExit();
}

void EditBox::setCaretVisible(bool on) {
    m_caretOn = on;
    markLookChanged(); // the caret is drawn by the box itself
}

// --- input

std::string EditBox::sanitize(const std::string& input) const {
    // Decoding turns malformed bytes into U+FFFD, so what is kept is always valid UTF-8.
    const std::vector<char32_t> cps = utf8::decode(input);
    std::vector<char32_t> out;
    out.reserve(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c == U'\r') {
            if (i + 1 < cps.size() && cps[i + 1] == U'\n')
                continue; // the \n that follows stands for the pair
            c = U'\n';
        }
        if (c == U'\n') {
            if (m_mode == InputMode::SingleLine)
                continue;
            out.push_back(c);
            continue;
        }
        if ((c < 0x20 && c != U'\t') || c == 0x7F)
            continue;
        out.push_back(c);
    }
    return utf8::encode(out);
}

// Returns the part of the clean text that still fits beside the characters already held: with a
// limit of 10 and 8 held, at most 2 are kept. A limit of zero or less means unlimited.
std::string EditBox::fitToLimit(const std::string& clean, size_t have) const {
    if (m_maxLength <= 0)
        return clean;
    const auto limit = static_cast<size_t>(m_maxLength);
    return have >= limit ? std::string() : utf8::truncate(clean, limit - have);
}

void EditBox::insertText(const std::string& text) {
    if (!m_focused || !isEnabledInTree())
        return;
    const std::string clean = fitToLimit(sanitize(text), utf8::length(m_text));
    // Committed text ends any composition in progress.
    m_composition.clear();
    if (clean.empty()) {
        // Nothing was added, but the cleared composition must still leave the screen. The delegate
        // hears nothing, as the text is the same.
        refresh();
        return;
    }
    m_text += clean;
    changed();
}

// Replaces the composition as a whole; an empty text removes it. It stays apart from m_text, so
// neither the length limit nor the delegate is involved until insertText commits it.
void EditBox::setCompositionText(const std::string& text) {
    if (!m_focused)
        return;
    m_composition = sanitize(text);
    refresh();
}

void EditBox::deleteBackward() {
    // While an IME composes, Backspace edits the composition, which the IME reports itself.
    if (!m_focused || !isEnabledInTree() || m_text.empty() || !m_composition.empty())
        return;
    m_text = utf8::dropLast(m_text);
    changed();
}

void EditBox::onReturnKey() {
    // While an IME composes, Return commits the composition (the IME sends the text).
    if (!m_focused || !isEnabledInTree() || !m_composition.empty())
        return;
    if (m_mode == InputMode::Any) {
        // Goes through insertText so that the line break counts towards the length limit like any
        // other character.
        insertText("\n");
        return;
    }
    // The delegate may release the box, and endEditing still needs it afterwards. If the delegate
    // has already ended the editing, endEditing returns at once.
    std::shared_ptr<Node> hold = weak_from_this().lock();
    if (m_delegate)
        m_delegate->editBoxReturn(this);
    endEditing();
}

void EditBox::paste() {
    if (!m_focused)
        return;
    NodeContext* c = getContext();
    if (!c || !c->isAttached())
        return;
    TextInputService& service = c->eventDispatcher().textInputService();
    if (service.hasClipboardText())
        insertText(service.clipboardText());
}

// Common end of every edit by the user. The caret is switched on so that it can be seen while
// typing, and the layout is brought up to date before the delegate looks at the box.
void EditBox::changed() {
    setCaretVisible(true);
    refresh();
    if (m_delegate) {
        std::shared_ptr<Node> hold = weak_from_this().lock();
        const std::string text = m_text; // the delegate may change the box
        m_delegate->editBoxTextChanged(this, text);
    }
}

// --- looks

void EditBox::refresh() {
    NodeContext* c = getContext();
    if (!m_label || !m_textArea || !c || !c->isAttached())
        return;        // a box without a context yet is laid out when its context comes
    markLookChanged(); // the caret and the composition underline move with the text
    const Size box = getContentSize();
    m_background->setPreferredSize(box);
    styleLabels();

    TextEngine& te = c->textEngine();
    // Measures with the typed text's size even while the placeholder shows, so the caret does not
    // change height with the first character.
    const FontStyle font{{}, m_fontSize};
    const TextMetrics metrics{static_cast<float>(te.lineHeight(font)), std::max(0.f, box.width - 2.f * m_padding),
                              static_cast<float>(te.measure(font, m_composition))};
    m_caretHeight = metrics.lineHeight;

    // Multi-line text scrolls: the lines beyond the padding are clipped away, off the frame. The
    // labels sit in the text area, whose origin is `inset` above the box's.
    const float inset = m_mode == InputMode::Any ? std::min(m_padding, box.height / 2.f) : 0.f;
    m_textArea->setPosition(0.f, inset);
    m_textArea->setContentSize(Size(box.width, box.height - 2.f * inset));
    m_textArea->setClippingEnabled(m_mode == InputMode::Any);
    if (m_mode == InputMode::SingleLine)
        layOutSingleLine(te, font, metrics);
    else
        layOutLines(te, font, metrics, inset);
}

void EditBox::styleLabels() {
    // A composition hides the placeholder too, although m_text is still empty.
    const bool placeholder = m_text.empty() && m_composition.empty();
    m_label->setString(placeholder ? m_placeholder : m_text);
    m_label->setSystemFontSize(placeholder ? m_placeholderFontSize : m_fontSize);
    m_label->setTextColor(placeholder ? m_placeholderColor : m_fontColor);
    m_compositionLabel->setString(m_composition);
    m_compositionLabel->setSystemFontSize(m_fontSize);
    m_compositionLabel->setTextColor(m_fontColor);
    m_compositionLabel->setAnchorPoint({0.f, 0.5f});
    m_compositionLabel->setVisible(!m_composition.empty());
}

void EditBox::layOutSingleLine(TextEngine& te, const FontStyle& font, const TextMetrics& m) {
    const Size box = getContentSize();
    m_label->setDimensions(0.f, 0.f);
    m_label->setAlignment(TextHAlignment::Left, TextVAlignment::Center);
    m_label->setAnchorPoint({0.f, 0.5f});
    // The label may hold the placeholder here, which must not push the caret, so empty text counts
    // as width 0.
    const float textWidth = m_text.empty() ? 0.f : static_cast<float>(te.measure(font, m_text));
    // Long text slides left so that its end (where typing happens) stays in the box.
    const float shift = std::max(0.f, textWidth + m.compositionWidth + kCaretWidth - m.available);
    const float x = m_padding - shift;
    m_label->setPosition(x, box.height * 0.5f);
    m_compositionLabel->setPosition(x + textWidth, box.height * 0.5f);
    m_caretPos = Vec2(x + textWidth + m.compositionWidth, box.height * 0.5f - m.lineHeight * 0.5f);
}

// Finds the last wrapped line, puts caret and composition at its end, and lifts everything if that
// line would fall below the padding. Heights are worked out in box coordinates, with y pointing
// up.
void EditBox::layOutLines(TextEngine& te, const FontStyle& font, const TextMetrics& m, float inset) {
    const Size box = getContentSize();
    m_label->setDimensions(m.available, 0.f);
    m_label->setAlignment(TextHAlignment::Left, TextVAlignment::Top);
    m_label->setAnchorPoint({0.f, 1.f});
    size_t lines = 1;
    float lastWidth = 0.f;
    if (!m_text.empty()) {
        const auto wrapped = TextLayout::wrap(te, font, m_text, m.available);
        lines = std::max<size_t>(1, wrapped.size());
        lastWidth = wrapped.empty() ? 0.f : static_cast<float>(te.measure(font, wrapped.back()));
        // After a final line break the caret belongs on a new, empty line. If the wrapping did not
        // report one, it is counted here: "ab\n" wrapped to just "ab" makes two lines, with the
        // caret at the left.
        if (m_text.back() == '\n' && (wrapped.empty() || !wrapped.back().empty())) {
            ++lines;
            lastWidth = 0.f;
        }
    }
    // Text taller than the box slides up by whole lines, so that the last line stays in view and
    // the first line shown is never cut in half.
    const float lineHeight = m.lineHeight;
    const float top = box.height - m_padding;
    const float caretBottom = top - static_cast<float>(lines) * lineHeight;
    const float overflow = m_padding - caretBottom;
    // With height 100, padding 10 and four lines of 30, top is 90 and caretBottom -30, so overflow
    // is 40. That rounds up to two lines, a lift of 60, and the caret line's bottom lands at 30.
    // The check on lineHeight avoids dividing by zero.
    const float lift = overflow > 0.f && lineHeight > 0.f ? std::ceil(overflow / lineHeight) * lineHeight : 0.f;
    // Label positions are relative to the text area, so the inset is taken off. m_caretPos below
    // keeps box coordinates, because visit draws the caret with the box's own transform.
    m_label->setPosition(m_padding, top + lift - inset);
    m_compositionLabel->setPosition(m_padding + lastWidth, caretBottom + lift + lineHeight * 0.5f - inset);
    m_caretPos = Vec2(m_padding + lastWidth + m.compositionWidth, caretBottom + lift);
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    if (!isVisible())
        return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const Size box = getContentSize();
    // Cuts off single-line text that slid past the edges. It must be matched by the popClip at the
    // end.
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, box.width, box.height)));
    Node::visit(renderer, parentToWorld, parentOpacity);
    // The children get the parent's opacity passed on, but the caret and underline are drawn
    // directly, so the box's own opacity is multiplied in here.
    const float opacity = parentOpacity * static_cast<float>(getOpacity()) / 255.f;
    Color4B ink = m_fontColor;
    ink.a = static_cast<uint8_t>(static_cast<float>(ink.a) * std::clamp(opacity, 0.f, 1.f));
    if (!m_composition.empty()) {
        const float w = m_compositionLabel->getContentSize().width;
        // The label's x can be used as it is, since the text area starts at x 0 of the box; the y
        // comes from the caret, which is already in box coordinates.
        fillQuad(renderer, Rect(m_compositionLabel->getPositionX(), m_caretPos.y + 1.f, w, 1.5f), toWorld, ink);
    }
    if (m_focused && m_caretOn)
        fillQuad(renderer, Rect(m_caretPos.x, m_caretPos.y, kCaretWidth, m_caretHeight), toWorld, ink);
    renderer.popClip();
}

} // namespace wick
