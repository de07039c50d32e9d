/*
 * Routes input to listeners attached to nodes, and text editing to the one focused field. Touches,
 * wheels and keys go through orderedListeners(), which turns the registered entries into a list
 * with the topmost drawn node first. A touch is a sequence: its Began picks the claimants, and the
 * later phases go to those alone until it ends or is cancelled. Callbacks may remove listeners
 * while a dispatch runs, so the loops walk copies and check m_removed before each call.
 */
#include "engine/scene/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/node.h"

namespace wick {

void EventDispatcher::addListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node) {
    if (!listener || !node)
        return;
    listener->m_node = node;
    // Reset so that a listener removed earlier can be added again and be heard.
    listener->m_removed = false;
    m_entries.push_back({std::move(listener)});
}

void EventDispatcher::removeListener(EventListener* listener) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->listener.get() == listener) {
            // Set before the erase, which invalidates the iterator. A dispatch under way may still
            // hold this listener in its own list, and the flag is what makes it skip the call.
            it->listener->m_removed = true;
            m_entries.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeListenersForTarget(Node* node) {
    std::erase_if(m_entries, [node](const Entry& e) {
        if (e.listener->m_node != node)
            return false;
        e.listener->m_removed = true;
        return true;
    });
    // Claimants are held apart from m_entries, so the removed ones are dropped here too and get no
    // further phase of the current touch.
    std::erase_if(m_claimants, [](const auto& l) { return l->m_removed; });
}

size_t EventDispatcher::listenerCount() const { return m_entries.size(); }

// The result shares ownership of the listeners, so they outlive their removal during a dispatch.
// Listeners of the same node keep the order in which they were added.
std::vector<std::shared_ptr<EventListener>> EventDispatcher::orderedListeners(Node* root) const {
    std::vector<std::shared_ptr<EventListener>> out;
    if (!root || m_entries.empty())
        return out;
    std::unordered_map<const Node*, std::vector<std::shared_ptr<EventListener>>> byNode;
    for (const auto& e : m_entries)
        byNode[e.listener->m_node].push_back(e.listener);

    // Draw order: negative-z children, the node, then the other children. Listeners are then
    // taken in reverse, so the node drawn on top hears first.
    std::vector<const Node*> drawOrder;
    std::vector<const Node*> stack;
    auto walk = [&](auto&& self, const Node* n) -> void {
        // Returning before the children are visited shuts the whole subtree of an invisible node
        // out of input.
        if (!n->isVisible())
            return;
        auto children = n->getChildren();
        // Sorts a copy, leaving the node's own list alone. With children A (z -1), B (z 0) and C
        // (z 0, arrived after B), the draw order is A, node, B, C, so listeners are heard as C, B,
        // node, A.
        std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
            if (a->getLocalZOrder() != b->getLocalZOrder())
                return a->getLocalZOrder() < b->getLocalZOrder();
            return a->arrivalOrder() < b->arrivalOrder();
        });
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            self(self, children[i].get());
        drawOrder.push_back(n);
        for (; i < children.size(); ++i)
            self(self, children[i].get());
    };
    walk(walk, root);
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        auto found = byNode.find(*it);
        if (found != byNode.end())
            for (auto& l : found->second)
                out.push_back(l);
    }
    return out;
}

void EventDispatcher::dispatchWheel(Node* root, Vec2 location, Vec2 notches) {
    for (const auto& l : orderedListeners(root)) {
        auto* wheel = dynamic_cast<EventListenerWheel*>(l.get());
        if (!wheel || !wheel->isEnabled() || wheel->m_removed || !wheel->onWheel)
            continue;
        auto callback = wheel->onWheel; // the listener may go while it runs
        // The first callback to return true consumes the wheel, and listeners further down do not
        // hear it.
        if (callback(location, notches))
            return;
    }
}

void EventDispatcher::dispatchTouch(Node* root, const TouchInput& input) {
    using Phase = TouchInput::Phase;
    if (input.phase == Phase::Began) {
        // Only one touch is tracked at a time: a new Began first cancels the old touch, so its
        // claimants get a closing phase.
        if (m_touchActive)
            cancelActiveTouch();
        m_touchActive = true;
        ++m_touchId;
        m_touchStart = input.location;
        m_touchPrevious = input.location;
        m_claimants.clear();
        Touch touch(m_touchId, input.location, m_touchStart, m_touchPrevious);
        for (auto& l : orderedListeners(root)) {
            auto touchListener = std::dynamic_pointer_cast<EventListenerTouchOneByOne>(l);
            if (!touchListener || !touchListener->isEnabled() || touchListener->m_removed ||
                !touchListener->onTouchBegan)
                continue;
            // The callback may take its node out of the tree; this reference keeps the node alive
            // until the call is over.
            std::shared_ptr<Node> hold = touchListener->getNode()->weak_from_this().lock();
            // Returning true claims the touch. A listener that does not swallow lets those beneath
            // it claim the same touch as well; one removed by its own callback is not recorded.
            if (touchListener->onTouchBegan(&touch) && !touchListener->m_removed) {
                m_claimants.push_back(touchListener);
                if (touchListener->isSwallowTouches())
                    break;
            }
        }
        return;
    }
    if (!m_touchActive)
        return;
    // Built before m_touchPrevious moves on, so that it carries the last position. After Began at
    // (10, 10), a move to (15, 10) reports (10, 10) as previous, and the next move reports (15,
    // 10).
    Touch touch(m_touchId, input.location, m_touchStart, m_touchPrevious);
    m_touchPrevious = input.location;
    const auto claimants = m_claimants;
    // The touch is closed before the callbacks run, so a callback that calls cancelActiveTouch()
    // finds nothing active and the claimants are not told twice.
    if (input.phase != Phase::Moved) {
        m_touchActive = false;
        m_claimants.clear();
    }
    for (const auto& l : claimants) {
        if (l->m_removed)
            continue;
        std::shared_ptr<Node> hold = l->getNode()->weak_from_this().lock();
        switch (input.phase) {
        case Phase::Moved:
            if (l->onTouchMoved)
                l->onTouchMoved(&touch);
            break;
        case Phase::Ended:
            if (l->onTouchEnded)
                l->onTouchEnded(&touch);
            break;
        case Phase::Cancelled:
            if (l->onTouchCancelled)
                l->onTouchCancelled(&touch);
            break;
        case Phase::Began: break;
        }
    }
}

void EventDispatcher::cancelActiveTouch() {
    if (!m_touchActive)
        return;
    // No root is needed, because phases after Began go to the recorded claimants without walking
    // the tree. The last known position stands in for a new one.
    dispatchTouch(nullptr, {TouchInput::Phase::Cancelled, m_touchPrevious});
}

void EventDispatcher::dispatchKeyPressed(Node* root, KeyCode code) {
    // A focused field takes these two keys on release, in dispatchKeyReleased, so the press is
    // kept from the listeners. Other keys still reach them.
    if (m_focus && (code == KeyCode::Backspace || code == KeyCode::Enter))
        return;
    for (auto& l : orderedListeners(root)) {
        auto kl = std::dynamic_pointer_cast<EventListenerKeyboard>(l);
        if (kl && kl->isEnabled() && !kl->m_removed && kl->onKeyPressed) {
            std::shared_ptr<Node> hold = kl->getNode()->weak_from_this().lock();
            kl->onKeyPressed(code);
        }
    }
}

void EventDispatcher::dispatchKeyReleased(Node* root, KeyCode code) {
    if (m_focus && code == KeyCode::Backspace) {
        m_focus->deleteBackward();
        return;
    }
    if (m_focus && code == KeyCode::Enter) {
        m_focus->onReturnKey();
        return;
    }
    // Without a field Backspace stays Backspace: it edits text and never navigates.
    for (auto& l : orderedListeners(root)) {
        auto kl = std::dynamic_pointer_cast<EventListenerKeyboard>(l);
        if (kl && kl->isEnabled() && !kl->m_removed && kl->onKeyReleased) {
            std::shared_ptr<Node> hold = kl->getNode()->weak_from_this().lock();
            kl->onKeyReleased(code);
        }
    }
}

void EventDispatcher::dispatchKeyRepeated(KeyCode code) {
    // Each repeat deletes once and the release once more: holding Backspace through three repeats
    // calls deleteBackward() four times.
    if (m_focus && code == KeyCode::Backspace)
        m_focus->deleteBackward();
}

void EventDispatcher::setTextInputFocus(TextInputTarget* target, const Rect& area) {
    if (m_focus == target)
        return;
    if (m_focus) {
        TextInputTarget* old = m_focus;
        // Cleared before the old field is told, so if it calls clearTextInputFocus() in response,
        // nothing matches and text input is not stopped.
        m_focus = nullptr;
        old->detachFromInput();
    }
    m_focus = target;
    if (target)
        m_textInput.startTextInput(area);
    else
        m_textInput.stopTextInput();
}

void EventDispatcher::clearTextInputFocus(TextInputTarget* target) {
    // Only the current holder can give up the focus; a late call from a field that already lost it
    // leaves the new field's input running.
    if (m_focus && m_focus == target) {
        m_focus = nullptr;
        m_textInput.stopTextInput();
    }
}

void EventDispatcher::dispatchText(const std::string& text) {
    if (m_focus)
        m_focus->insertText(text);
}

void EventDispatcher::dispatchComposition(const std::string& text) {
    if (m_focus)
        m_focus->setCompositionText(text);
}

} // namespace wick
