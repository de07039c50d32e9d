/*
 * Puts the one-shot effects of four actions in update(), which ignores its time argument, so the
 * effect happens on every call, and an empty function or a missing target makes the call do
 * nothing.
 */
#include "engine/scene/instant_actions.h"

#include "engine/scene/node.h"

namespace wick {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}
void CallFunc::update(float) {
    if (m_fn)
        m_fn();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
}
void CallFuncN::update(float) {
    if (m_fn && m_target)
        m_fn(m_target);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::make_shared<RemoveSelf>(); }
void RemoveSelf::update(float) {
    // The default Cleanup::Stop applies, so the node's other actions, timers and listeners end
    // too.
    if (m_target)
        m_target->removeFromParent();
}

std::shared_ptr<SetVisible> SetVisible::create(bool v) { return std::make_shared<SetVisible>(v); }
void SetVisible::update(float) {
    if (m_target)
        m_target->setVisible(m_visible);
}

} // namespace wick
