#include "app/app_delegate.h"

#include <string>

#include "app/screens.h"
#include "common/ui_text_keys.h"
#include "engine/base/log.h"
#include "engine/engine.h"
#include "engine/services/configuration.h"
#include "forms/form_outbox.h"
#include "shell/loading_sence.h"

void AppDelegate::initSurfaceAttrs() {
    wick::SurfaceAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setSurfaceAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto& engine = wick::Engine::current();
    // A missing or broken dictionary leaves it empty: every text is then "" and the app still runs.
    (void)engine.configuration().loadFromFile(engine.files(), "strings.plist");
    for (std::string_view key : kUiTextKeys)
        if (!engine.configuration().hasKey(key))
            wick::logWarn("Texts", "strings.plist has no \"" + std::string(key) + "\": its label stays empty");
    auto& director = engine.director();
    if (!director.getView())
        director.setView(std::make_unique<wick::View>(kViewName, director.getWinSize()));
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    registerScreens();
    director.runWithScene(LoadingSence::createScene());
    // Form requests that did not reach the server last time go again now.
    FormOutbox::resume(engine);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { wick::Engine::current().director().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { wick::Engine::current().director().startAnimation(); }
