// The dictionary's list at full size. Building a list view of 30,000 items and jumping to item
// 15,000 against building one of 10 items (the "ratio" counter of BM_ListBuildRatio: the cost must
// not grow with the item count), and one frame of scrolling that list by touch in the headless
// software renderer with real text (counter "of_interval": the share of the 25 ms frame interval).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/backends/null/null_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_text_engine.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/scene/scene.h"
#include "engine/services/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"

namespace {

constexpr float kInterval = 0.025f;

struct Screen {
    std::unique_ptr<wick::Engine> engine;
    std::shared_ptr<wick::Layer> layer;
    std::shared_ptr<wick::Texture> itemTexture;
    std::string dir;

    explicit Screen(bool realRendering) {
        dir =
            (std::filesystem::temp_directory_path() / ("fablewick-bench-list-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        wick::Engine::Platform p;
        p.files = std::make_unique<wick::FileUtils>(std::vector<std::string>{dir + "/"}, dir + "/");
        if (realRendering) {
            p.renderer = wick::SdlRenderer::createOffscreen(480, 800);
            if (auto face = wick::SdlTextEngine::findDefaultFace(""))
                p.textEngine = std::make_unique<wick::SdlTextEngine>(*face);
        }
        wick::fillNullServices(p, wick::Size(480, 800));
        engine = std::make_unique<wick::Engine>(std::move(p), wick::Size(480, 800), wick::RunMode::Headless);
        auto scene = wick::Scene::create();
        layer = wick::Layer::create();
        scene->addChild(layer);
        engine->director().runWithScene(scene);
        wick::Image img(380, 60);
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = 230;
            img.rgba[i + 1] = 220;
            img.rgba[i + 2] = static_cast<uint8_t>(150 + i % 60);
            img.rgba[i + 3] = 255;
        }
        itemTexture = engine->renderer().createTexture(img);
    }
    ~Screen() {
        layer.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    // One dictionary item: a layout holding a nine-slice button and the idiom's name.
    [[nodiscard]] std::shared_ptr<wick::Widget> makeItem(size_t index) const {
        auto button = wick::Button::createWithTextures(itemTexture);
        button->setScale9Enabled(true);
        auto item = wick::Layout::create(button->getContentSize());
        item->addChildAtCentre(button);
        auto name = wick::Label::createWithSystemFont(engine->nodeContext(), "一心一意 " + std::to_string(index), 40);
        name->setAnchorPoint({0.f, 0.5f});
        name->setScale(0.5f);
        name->setPosition(item->getContentSize().width * 0.03f, item->getContentSize().height * 0.5f);
        item->addChild(name);
        return item;
    }

    wick::ListView* buildList(size_t count) {
        auto list = wick::ListView::create();
        list->setContentSize({380.f, 395.f});
        list->setAnchorPoint({0.5f, 0.5f});
        list->setPosition(244.f, 296.f);
        list->setBounceEnabled(true);
        list->setItemFactory([this](size_t i) { return makeItem(i); });
        list->setItemCount(count);
        wick::ListView* raw = list.get();
        layer->addChild(list);
        raw->jumpToItem(count / 2, {0.5f, 0.5f}, {0.5f, 0.5f});
        return raw;
    }
};

void BM_ListBuildAndJump(benchmark::State& state) {
    Screen screen(false);
    const auto count = static_cast<size_t>(state.range(0));
    size_t live = 0;
    for (auto _ : state) {
        wick::ListView* list = screen.buildList(count);
        live = list->getLiveItemCount();
        benchmark::DoNotOptimize(list->getItem(count / 2));
        list->removeFromParent();
    }
    state.counters["live_items"] = static_cast<double>(live);
}
BENCHMARK(BM_ListBuildAndJump)->Arg(10)->Arg(30000)->Unit(benchmark::kMicrosecond);

// Both sizes timed alternately in one run, so the ratio is not skewed by machine load between runs.
void BM_ListBuildRatio(benchmark::State& state) {
    Screen screen(false);
    using Clock = std::chrono::steady_clock;
    double small = 0.0, large = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        screen.buildList(10)->removeFromParent();
        auto t1 = Clock::now();
        screen.buildList(30000)->removeFromParent();
        auto t2 = Clock::now();
        small += std::chrono::duration<double>(t1 - t0).count();
        large += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = small > 0.0 ? large / small : 0.0;
}
BENCHMARK(BM_ListBuildRatio)->Unit(benchmark::kMicrosecond);

// One frame while a finger drags the 30,000-item list up and down: the touch move, the frame step
// (items leaving and entering the view are destroyed and built, their text rasterised) and drawing.
void BM_ListScrollFrame(benchmark::State& state) {
    Screen screen(true);
    wick::ListView* list = screen.buildList(30000);
    screen.engine->frame(kInterval);
    screen.engine->render();
    auto& director = screen.engine->director();
    wick::Vec2 finger(244.f, 200.f);
    director.handleTouch({wick::TouchInput::Phase::Began, finger});
    float step = 23.f; // px per frame: a new item every few frames
    int n = 0;
    for (auto _ : state) {
        if (++n % 12 == 0)
            step = -step;
        finger.y += step;
        director.handleTouch({wick::TouchInput::Phase::Moved, finger});
        screen.engine->frame(kInterval);
        screen.engine->render();
    }
    director.handleTouch({wick::TouchInput::Phase::Ended, finger});
    state.counters["live_items"] = static_cast<double>(list->getLiveItemCount());
    state.counters["of_interval"] = benchmark::Counter(static_cast<double>(state.iterations()) * kInterval,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
