/*
 * Keeps running actions in one list per node and steps them frame by frame. Adding appends to the
 * node's list, update() walks the nodes in m_order, and an action leaves through a remove call or
 * once it reports done. On each of these paths it is out of its list before its stop() runs. A
 * step may add or remove actions, so update() works on copies and looks entries up again.
 */
#include "engine/scene/action_manager.h"

#include <algorithm>

#include "engine/scene/action.h"
#include "engine/scene/node.h"

namespace wick {

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target) {
    if (!action || !target)
        return;
    Action* raw = action.get();
    addStartedAction(std::move(action), target);
    raw->startWithTarget(target);
}

void ActionManager::addStartedAction(std::shared_ptr<Action> action, Node* target) {
    if (!action || !target)
        return;
    auto& list = m_actions[target];
    // removeAction and removeActionByTag can leave an empty list whose target is still in m_order,
    // so an empty list alone does not mean a new target. A second entry would step the node's
    // actions twice a frame.
    if (list.empty() && std::find(m_order.begin(), m_order.end(), target) == m_order.end())
        m_order.push_back(target);
    list.push_back(std::move(action));
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (auto& [target, list] : m_actions) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == action) {
                // Keeps the action alive past the erase, so that stop() can still be called on it.
                auto hold = list[i];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                hold->stop();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = m_actions.find(target);
    if (it == m_actions.end())
        return;
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->getTag() == tag) {
            auto hold = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            hold->stop();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = m_actions.find(target);
    if (it == m_actions.end())
        return;
    std::vector<std::shared_ptr<Action>> list;
    // The list is taken out and its entry erased first, so a stop() that calls back into the
    // manager cannot disturb this loop.
    list.swap(it->second);
    m_actions.erase(it);
    std::erase(m_order, target);
    for (auto& a : list)
        a->stop();
}

void ActionManager::removeAll() {
    auto all = std::move(m_actions);
    m_actions.clear();
    m_order.clear();
    for (auto& [t, list] : all)
        for (auto& a : list)
            a->stop();
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    auto it = m_actions.find(const_cast<Node*>(target));
    return it == m_actions.end() ? 0 : it->second.size();
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (const auto& [t, list] : m_actions)
        n += list.size();
    return n;
}

void ActionManager::update(float dt) {
    const std::vector<Node*> targets = m_order;
    for (Node* target : targets) {
        auto it = m_actions.find(target);
        if (it == m_actions.end() || !target->isRunning())
            continue;
        // Keep the node alive while its actions run, even if one of them removes it from the tree.
        std::shared_ptr<Node> holdTarget = target->weak_from_this().lock();
        // An action added to this target during the loop waits for the next frame; one removed
        // meanwhile stays alive in the copy.
        const std::vector<std::shared_ptr<Action>> snapshot = it->second;
        for (const auto& action : snapshot) {
            if (action->getTarget() != target)
                continue; // stopped by an earlier action this frame
            action->step(dt);
            if (action->getTarget() == target && action->isDone()) {
                // step() may have added or erased entries, so the iterator found before the loop
                // may no longer be valid.
                auto again = m_actions.find(target);
                if (again != m_actions.end()) {
                    std::erase(again->second, action);
                    if (again->second.empty()) {
                        m_actions.erase(again);
                        std::erase(m_order, target);
                    }
                }
                action->stop();
            }
        }
    }
}

} // namespace wick
