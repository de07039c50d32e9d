/*
 * Builds a headless engine whose text and image sizes can be worked out by hand. The constructor
 * chooses the services, fills the gaps and starts one scene; tests then put widgets on the layer,
 * send touches and step frames themselves, as no time passes otherwise.
 */
#include "support/engine_fixture.h"

#include <fstream>
#include <sstream>

#include "engine/backends/null/null_platform.h"
#include "engine/base/utf8.h"
#include "engine/input/event_listener.h"
#include "engine/render/renderer.h"
#include "engine/scene/event_dispatcher.h"

namespace testing_support {
namespace fs = std::filesystem;

// Counts code points, not bytes: a two-byte "é" is 10 pixels wide at the default advance.
int MonospaceTextEngine::measure(const wick::FontStyle&, std::string_view text) {
    return static_cast<int>(wick::utf8::length(text)) * m_advance;
}

wick::Image MonospaceTextEngine::renderLine(const wick::FontStyle& font, std::string_view text) {
    ++renderCalls;
    // The height must stay equal to what lineHeight() reports.
    wick::Image img(measure(font, text), 20);
    for (auto& b : img.rgba)
        b = 255;
    return img;
}

std::optional<wick::Image> SizeTextImageDecoder::decode(std::span<const uint8_t> bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    int w = 0, h = 0;
    // Sides from 1 to 4096 pass: "16 8" decodes, "0 8" and "5000 8" do not.
    if (!(in >> w >> h) || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return std::nullopt;
    return wick::Image(w, h);
}

EngineFixture::EngineFixture(wick::Size win, const Services& services) {
    fs::create_directories(dir() + "writable");
    wick::Engine::Platform p;
    p.files = std::make_unique<wick::FileUtils>(std::vector<std::string>{dir()}, dir() + "writable/");
    if (services.sizeTextImages)
        p.imageDecoder = std::make_unique<SizeTextImageDecoder>();
    if (services.monospaceText)
        p.textEngine = std::make_unique<MonospaceTextEngine>();
    if (services.customize)
        services.customize(p);
    // Has to follow the choices above, since it supplies the null services for what they left
    // empty.
    wick::fillNullServices(p, win);
    m_engine = std::make_unique<wick::Engine>(std::move(p), win, wick::RunMode::Headless);
    m_scene = wick::Scene::create();
    m_engine->director().runWithScene(m_scene);
}

EngineFixture::~EngineFixture() {
    // The fixture lets go of its nodes while the engine still exists.
    m_layer.reset();
    m_scene.reset();
    m_engine.reset();
}

wick::Layer& EngineFixture::layer() {
    if (!m_layer) {
        m_layer = wick::Layer::create();
        m_scene->addChild(m_layer);
    }
    return *m_layer;
}

void EngineFixture::writeAsset(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(dir() + name, std::ios::binary) << content;
}

void EngineFixture::run(double seconds, double dt) {
    double left = seconds;
    // The tolerance keeps a rounding remainder from causing an extra, almost empty frame. A run of
    // 0.06 at 0.025 takes steps of about 0.025, 0.025 and 0.01. dt must be positive or the loop
    // never ends.
    while (left > 1e-9) {
        const double step = std::min(dt, left);
        m_engine->frame(static_cast<float>(step));
        left -= step;
    }
}

void EngineFixture::drag(wick::Vec2 from, wick::Vec2 to, int steps) {
    down(from);
    // Starts at 1 because the press already stands at `from`; with 4 steps t is 0.25, 0.5, 0.75
    // and 1, so the last move reaches `to` before the release.
    for (int i = 1; i <= steps; ++i) {
        frame();
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t);
    }
    up(to);
}

void EngineFixture::countTouchesBehind(int& behind) {
    auto l = wick::EventListenerTouchOneByOne::create();
    // The counter is held by reference and must outlive the listener.
    l->onTouchBegan = [&behind](wick::Touch*) {
        ++behind;
        return true;
    };
    m_engine->eventDispatcher().addListenerWithSceneGraphPriority(l, &layer());
}

std::shared_ptr<wick::Texture> EngineFixture::texture(int w, int h) {
    return m_engine->renderer().createTexture(wick::Image(w, h));
}

wick::Vec2 EngineFixture::centreOf(const wick::Node& n) {
    const wick::Rect r = n.getWorldBoundingBox();
    return {r.midX(), r.midY()};
}

} // namespace testing_support
