// One frame of a busy scene in the headless software renderer at 480 x 800: 100 sprites, 20
// labels whose text changes every frame, 10 running actions. Reported as a fraction of the 25 ms
// frame interval (counter "of_interval", 0.1 = 10 %), next to a frame whose labels do not change, so the cost
// of re-rasterising text shows on its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/backends/null/null_platform.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_text_engine.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"
#include "engine/scene/scene.h"

namespace {

struct BusyScene {
    std::unique_ptr<wick::Engine> engine;
    std::vector<wick::Label*> labels;
    std::string dir;

    BusyScene() {
        dir = (std::filesystem::temp_directory_path() / ("fablewick-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        wick::Engine::Platform p;
        p.files = std::make_unique<wick::FileUtils>(std::vector<std::string>{FABLEWICK_BUILT_ASSETS}, dir + "/");
        p.renderer = wick::SdlRenderer::createOffscreen(480, 800);
        if (auto face = wick::SdlTextEngine::findDefaultFace(FABLEWICK_BUILT_ASSETS))
            p.textEngine = std::make_unique<wick::SdlTextEngine>(*face);
        wick::fillNullServices(p, wick::Size(480, 800));
        engine = std::make_unique<wick::Engine>(std::move(p), wick::Size(480, 800), wick::RunMode::Headless);
        auto scene = wick::Scene::create();
        // A 64 x 64 texture stands in for the art so the benchmark needs no asset files.
        wick::Image img(64, 64);
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = static_cast<uint8_t>(i % 251);
            img.rgba[i + 1] = 120;
            img.rgba[i + 2] = 60;
            img.rgba[i + 3] = 255;
        }
        auto tex = engine->renderer().createTexture(img);
        for (int i = 0; i < 100; ++i) {
            auto s = wick::Sprite::createWithTexture(tex);
            const int row = i / 10, column = i % 10;
            s->setPosition(static_cast<float>(24 + column * 48), static_cast<float>(40 + row * 76));
            s->setScale(0.8f);
            scene->addChild(s);
            if (i < 10)
                s->runAction(wick::RepeatForever::create(wick::RotateBy::create(2.0f, 180.f)));
        }
        for (int i = 0; i < 20; ++i) {
            auto l = wick::Label::createWithSystemFont(engine->nodeContext(), "共 0 个", 30);
            const int row = i / 4, column = i % 4;
            l->setPosition(static_cast<float>(60 + column * 110), static_cast<float>(80 + row * 150));
            l->setScale(0.5f);
            labels.push_back(l.get());
            scene->addChild(l);
        }
        engine->director().runWithScene(scene);
        engine->frame(0.025f);
        engine->render();
    }
    ~BusyScene() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void frame(benchmark::State& state, bool changeLabels) {
    BusyScene s;
    int n = 0;
    for (auto _ : state) {
        if (changeLabels)
            for (auto* l : s.labels)
                l->setString("共 " + std::to_string(++n) + " 个");
        s.engine->frame(0.025f);
        s.engine->render();
    }
    // Elapsed time over (iterations x 25 ms): the share of the frame interval one frame costs.
    state.counters["of_interval"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.025,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BusyFrame_ChangingLabels(benchmark::State& state) { frame(state, true); }
void BM_BusyFrame_SteadyLabels(benchmark::State& state) { frame(state, false); }

} // namespace

BENCHMARK(BM_BusyFrame_ChangingLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_SteadyLabels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
