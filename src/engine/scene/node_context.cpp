/*
 * Forwards three services from the director; the definitions sit here because the header only
 * forward-declares that class.
 */
#include "engine/scene/node_context.h"

#include "engine/scene/director.h"

namespace wick {

Scheduler& NodeContext::scheduler() const { return m_director->scheduler(); }
ActionManager& NodeContext::actionManager() const { return m_director->actionManager(); }
EventDispatcher& NodeContext::eventDispatcher() const { return m_director->eventDispatcher(); }

} // namespace wick
