#include "engine/backends/web/web_platform.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/backends/sdl/sdl_platform.h"
#include "engine/backends/web/fetching_audio_engine.h"
#include "engine/backends/web/web_http_client.h"
#include "engine/backends/web/web_text_input.h"
#include "engine/backends/web/web_url_opener.h"
#include "engine/base/log.h"

namespace wick {

WebPlatform createWebPlatform(const std::string& assetsDir, const FileUtils& files, Size windowSize) {
    // SDL listens for keys on the canvas only: keys typed into the text element are the
    // element's, and SDL taking them from the whole window would swallow them.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    SdlPlatform sp = createSdlPlatform(assetsDir, files, windowSize, RendererKind::Accelerated);
    WebPlatform out;
    out.platform = std::move(sp.platform);
    out.window = std::move(sp.window);
    out.platform.textInput = std::make_unique<WebTextInput>(windowSize);
    out.platform.http = std::make_unique<WebHttpClient>(out.platform.mainQueue);
    out.platform.urlOpener = std::make_unique<WebUrlOpener>();
    // The recordings are not in the packages: each is fetched from the page's assets/ folder
    // when a story first plays it.
    out.platform.audio =
        std::make_unique<FetchingAudioEngine>(std::move(out.platform.audio), files, assetsDir, "assets/");
    return out;
}

namespace {
std::function<WebTurn()>* s_turn = nullptr;

void oneTurn() {
    const double start = emscripten_get_now();
    const WebTurn t = (*s_turn)();
    if (t.drew) {
        const double ms = emscripten_get_now() - start;
        EM_ASM(
            {
                var times = Module["wickFrameTimes"] || (Module["wickFrameTimes"] = []);
                times.push($0);
                if (times.length > 1000)
                    times.shift();
            },
            ms);
    }
    if (!t.keepGoing) {
        emscripten_cancel_main_loop();
        logInfo("Host", "the app has ended");
        EM_ASM({
            if (Module["onAppEnded"])
                Module["onAppEnded"]();
        });
    }
}
} // namespace

void runWebMainLoop(std::function<WebTurn()> turn) {
    s_turn = new std::function<WebTurn()>(std::move(turn)); // lives as long as the page
    emscripten_set_main_loop(oneTurn, 0, 1);
    std::abort(); // not reached: the call above hands the thread to the browser
}

} // namespace wick
