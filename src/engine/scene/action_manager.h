#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace wick {

class Action;
class Node;

// Owns every running action, per node. Actions of nodes that are not in a running scene wait.
// Main thread only.
class ActionManager {
public:
    // Adds `action` and starts it on `target`.
    void addAction(std::shared_ptr<Action> action, Node* target);
    // Adds an action that was already started on `target` (by a node that had no context yet).
    void addStartedAction(std::shared_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    size_t numberOfRunningActions(const Node* target) const;
    size_t totalActions() const;

    // Steps every action by dt; finished actions are stopped and released.
    void update(float dt);

private:
    std::unordered_map<Node*, std::vector<std::shared_ptr<Action>>> m_actions;
    std::vector<Node*> m_order; // targets in the order they first got an action
};

} // namespace wick
