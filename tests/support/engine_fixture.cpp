#include "support/engine_fixture.h"

#include <fstream>
#include <sstream>

#include "engine/base/utf8.h"

namespace testing_support {
namespace fs = std::filesystem;

int MonospaceTextEngine::measure(const wick::FontSpec&, std::string_view text) {
    return static_cast<int>(wick::utf8::length(text)) * m_advance;
}

wick::Image MonospaceTextEngine::renderLine(const wick::FontSpec& font, std::string_view text) {
    ++renderCalls;
    wick::Image img(measure(font, text), 20);
    for (auto& b : img.rgba)
        b = 255;
    return img;
}

std::optional<wick::Image> SizeTextImageDecoder::decode(std::span<const uint8_t> bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    int w = 0, h = 0;
    if (!(in >> w >> h) || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return std::nullopt;
    return wick::Image(w, h);
}

EngineFixture::EngineFixture(wick::Size win, bool monospaceText) {
    static std::atomic<int> counter{0};
    m_dir = (fs::temp_directory_path() /
             ("fablewick-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string() +
            "/";
    fs::remove_all(m_dir);
    fs::create_directories(m_dir + "writable");
    wick::Engine::Platform p;
    p.files = std::make_unique<wick::FileUtils>(std::vector<std::string>{m_dir}, m_dir + "writable/");
    p.imageDecoder = std::make_unique<SizeTextImageDecoder>();
    if (monospaceText)
        p.textEngine = std::make_unique<MonospaceTextEngine>();
    m_engine = std::make_unique<wick::Engine>(std::move(p), win, wick::RunMode::Headless);
    m_scene = wick::Scene::create();
    m_engine->director().runWithScene(m_scene);
}

EngineFixture::~EngineFixture() {
    m_scene.reset();
    m_engine.reset();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

void EngineFixture::writeAsset(const std::string& name, const std::string& content) {
    std::ofstream(m_dir + name, std::ios::binary) << content;
}

void EngineFixture::run(double seconds, double dt) {
    double left = seconds;
    while (left > 1e-9) {
        const double step = std::min(dt, left);
        m_engine->frame(static_cast<float>(step));
        left -= step;
    }
}

} // namespace testing_support
