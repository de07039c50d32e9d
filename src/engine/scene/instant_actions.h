#pragma once

#include <functional>
#include <memory>

#include "engine/scene/action.h"

namespace wick {

// Calls a function once.
class CallFunc final : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void update(float) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_fn); }

private:
    std::function<void()> m_fn;
};

// Calls a function with the node the action runs on.
class CallFuncN final : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    void update(float) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_fn); }

private:
    std::function<void(Node*)> m_fn;
};

// Removes the node from its parent (with cleanup).
class RemoveSelf final : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create();
    void update(float) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(); }
};

// Shows or hides the node.
class SetVisible final : public ActionInstant {
public:
    static std::shared_ptr<SetVisible> create(bool visible);
    explicit SetVisible(bool v) : m_visible(v) {}
    void update(float) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_visible); }

private:
    bool m_visible;
};

} // namespace wick
