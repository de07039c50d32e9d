/*
 * Keeps a map from screen names to factories and swaps the running scene. go() builds through
 * make() and hands the result to show(), which wraps it in a transition; showAtOnce() skips the
 * wrapping.
 */
#include "common/router.h"

#include <map>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/engine.h"

namespace {
std::map<std::string, Router::Factory, std::less<>>& registry() {
    // Created on first use, so it exists whenever add() is first called; std::less<> permits
    // lookup by string_view without building a string.
    static std::map<std::string, Router::Factory, std::less<>> s_factories;
    return s_factories;
}
} // namespace

// Adding a name again replaces its factory.
void Router::add(std::string_view name, Factory factory) { registry()[std::string(name)] = std::move(factory); }

bool Router::has(std::string_view name) { return registry().find(name) != registry().end(); }

std::shared_ptr<wick::Scene> Router::make(std::string_view name) {
    const auto found = registry().find(name);
    // An empty factory counts as unregistered, since calling it would throw.
    if (found == registry().end() || !found->second) {
        wick::logOnce(wick::LogLevel::Error, "Router",
                      "no screen is registered as \"" + std::string(name) + "\"; staying on this screen");
        return nullptr;
    }
    return found->second();
}

bool Router::go(std::string_view name, wick::TransitionKind kind) {
    auto next = make(name);
    // Without a scene the director is not touched.
    if (!next)
        return false;
    show(std::move(next), kind);
    return true;
}

void Router::show(std::shared_ptr<wick::Scene> next, wick::TransitionKind kind) {
    wick::Engine::current().director().replaceScene(
        wick::TransitionScene::create(kind, kTransitionSeconds, std::move(next)));
}

void Router::showAtOnce(std::shared_ptr<wick::Scene> next) {
    wick::Engine::current().director().replaceScene(std::move(next));
}
