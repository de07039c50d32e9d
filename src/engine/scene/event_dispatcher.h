#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/input/text_input.h"

namespace wick {

class Node;

// Routes input to the listeners of the running scene. Touch listeners hear a touch front to back
// (the node drawn last first); keyboard listeners all hear every key, in the same order. Hosts do
// not call it: every input goes in through Director::handleInput, which calls it. Main thread
// only.
class EventDispatcher {
public:
    explicit EventDispatcher(TextInputService& textInput) : m_textInput(textInput) {}

    void addListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersForTarget(Node* node);
    [[nodiscard]] size_t listenerCount() const;

    // Delivers one touch event to the scene rooted at `root`.
    void dispatchTouch(Node* root, const TouchInput& input);
    // Delivers a wheel scroll at `location` (window coordinates) to the scene rooted at `root`.
    void dispatchWheel(Node* root, Vec2 location, Vec2 notches);
    // Cancels the touch in progress (scene change, window lost focus).
    void cancelActiveTouch();
    // Key events. While a text field has focus, Backspace and Enter go to it and are not keys.
    void dispatchKeyPressed(Node* root, KeyCode code);
    void dispatchKeyReleased(Node* root, KeyCode code);
    // A key held down repeating: Backspace deletes one more character in the focused text field;
    // nothing else repeats (a held back key leaves one screen, not several).
    void dispatchKeyRepeated(KeyCode code);

    // Text entry focus: the edit box that has it, or null.
    void setTextInputFocus(TextInputTarget* target, const Rect& area);
    void clearTextInputFocus(TextInputTarget* target);
    [[nodiscard]] TextInputTarget* textInputFocus() const { return m_focus; }
    void dispatchText(const std::string& text);
    void dispatchComposition(const std::string& text);
    TextInputService& textInputService() { return m_textInput; }

private:
    struct Entry {
        std::shared_ptr<EventListener> listener;
    };
    // Listeners whose nodes are in the tree under `root` and visible, front to back.
    std::vector<std::shared_ptr<EventListener>> orderedListeners(Node* root) const;

    std::vector<Entry> m_entries;
    TextInputService& m_textInput;
    TextInputTarget* m_focus = nullptr;
    // The touch in progress: who claimed it and where it is.
    std::vector<std::shared_ptr<EventListenerTouchOneByOne>> m_claimants;
    bool m_touchActive = false;
    Vec2 m_touchStart;
    Vec2 m_touchPrevious;
    int m_touchId = 0;
};

} // namespace wick
