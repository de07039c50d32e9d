#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/scene/transition.h"

namespace wick {
class Scene;
} // namespace wick

// The names by which one part of the app reaches a screen of another part. A feature never
// includes another feature or the shell: it asks the router for a screen by one of these names,
// and src/app/ tells the router, once at launch, how to build the screen behind each name.
namespace screens {
// The main menu.
inline constexpr std::string_view kMenu = "menu";
// The feature hub, centred on the entry stored under "savedItemNo", its music (re)started: the
// hub as every caller opens it.
inline constexpr std::string_view kHub = "hub";
// The story list.
inline constexpr std::string_view kStoryList = "story-list";
// The dictionary search.
inline constexpr std::string_view kDictionary = "dictionary";
// The puzzle's level selection on the page the hub opens: the page that lists the first level
// not yet won, or the last page when every level is won.
inline constexpr std::string_view kLevelSelection = "level-selection";
// The three forms behind the main menu.
inline constexpr std::string_view kFeedbackForm = "feedback-form";
inline constexpr std::string_view kAccountUpdateForm = "account-update-form";
inline constexpr std::string_view kAccountDeletionForm = "account-deletion-form";
} // namespace screens

// Every scene change of the app goes through here. There is no scene stack: a change replaces
// the running scene, and the replaced one is released when the transition ends.
//
// A screen of the same folder may be built directly and handed to show(); a screen of another
// folder is reached by its name with go(). A name is a plain string, so other front ends (keys of
// a desktop window, the address of a browser page) can name a screen the same way.
//
// Main thread only. The registry is process-wide: src/app/ fills it at launch, before the first
// scene runs, and registering a name again replaces its factory (a second launch in one process,
// as the tests do, registers the same factories again).
class Router {
public:
    // Builds a new scene for the screen; it returns a scene even when the screen's own set-up
    // failed (an empty one then), as every createScene does.
    using Factory = std::function<std::shared_ptr<wick::Scene>()>;

    // The duration of every scene change, in seconds.
    static constexpr float kTransitionSeconds = 1.0f;

    // Registers (or replaces) the factory behind `name`.
    static void add(std::string_view name, Factory factory);
    // True when a factory is registered under `name`.
    [[nodiscard]] static bool has(std::string_view name);
    // A new scene for the screen `name`, or null when no factory is registered under it (logged
    // once: a name the app does not register is a programming mistake, and the app stays where it
    // is rather than ending).
    [[nodiscard]] static std::shared_ptr<wick::Scene> make(std::string_view name);

    // Replaces the running scene with the screen `name` through a 1.0 s transition of `kind`.
    // False (and nothing changes) when no factory is registered under `name`.
    static bool go(std::string_view name, wick::TransitionKind kind = wick::TransitionKind::Fade);
    // Replaces the running scene with `next` through a 1.0 s transition of `kind`: the change to a
    // screen of the caller's own folder.
    static void show(std::shared_ptr<wick::Scene> next, wick::TransitionKind kind = wick::TransitionKind::Fade);
    // Replaces the running scene with `next` at once, without a transition (the loading scene's
    // hand-over to the main menu only).
    static void showAtOnce(std::shared_ptr<wick::Scene> next);
};
