#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/render/image_decoder.h"
#include "engine/render/text_engine.h"
#include "engine/scene/scene.h"
#include "engine/services/file_utils.h"
#include "support/temp_folder.h"

namespace testing_support {

// Stands in for a font: every code point is `advance` pixels wide and the line is 20 pixels high,
// so wrapping can be checked to the pixel without a font file.
class MonospaceTextEngine final : public wick::TextEngine {
public:
    explicit MonospaceTextEngine(int advance = 10) : m_advance(advance) {}
    [[nodiscard]] bool available() const override { return true; }
    int lineHeight(const wick::FontStyle&) override { return 20; }
    int measure(const wick::FontStyle&, std::string_view text) override;
    wick::Image renderLine(const wick::FontStyle& font, std::string_view text) override;
    int renderCalls = 0;

private:
    int m_advance;
};

// Stands in for PNG decoding: a file whose text is "W H" decodes to a W x H image; anything else
// fails, as a broken image would.
class SizeTextImageDecoder final : public wick::ImageDecoder {
public:
    std::optional<wick::Image> decode(std::span<const uint8_t> bytes) override;
};

// What an EngineFixture runs on besides the null defaults.
struct FixtureServices {
    bool monospaceText = true;  // false: the null text engine (no fonts)
    bool sizeTextImages = true; // false: the null image decoder
    // Runs last: may replace any platform service (a recording renderer, a text service).
    std::function<void(wick::Engine::Platform&)> customize;
};

// The engine of the unit tests: headless, on a fresh temp folder (assets at dir(), writable
// folder under it), with the default null services except text and images, which by default
// stand in as MonospaceTextEngine and SizeTextImageDecoder, and one running scene. Touches go in
// through the director as the hosts send them, in framework coordinates; frames advance the
// virtual clock. Widget tests put their widgets on layer(), a full-window layer of the scene.
class EngineFixture {
public:
    static constexpr float kFrame = 0.025f;

    using Services = FixtureServices;

    explicit EngineFixture(wick::Size win = {wick::kDesignWidth, wick::kDesignHeight}, const Services& services = {});
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    wick::Engine& engine() { return *m_engine; }
    wick::Scene* scene() { return m_scene.get(); }
    // The full-window layer, added to the scene on first use.
    wick::Layer& layer();
    [[nodiscard]] const std::string& dir() const { return m_folder.path(); }
    // Writes an asset file (e.g. "a.png" with "16 8").
    void writeAsset(const std::string& name, const std::string& content);

    // Frames of `dt` until `seconds` have passed (the last one shorter when they do not divide).
    void run(double seconds, double dt = kFrame);
    void frame(float dt = kFrame) { m_engine->frame(dt); }
    void render() { m_engine->render(); }

    void touch(wick::TouchInput::Phase phase, wick::Vec2 p) { m_engine->director().handleTouch({phase, p}); }
    void touch(wick::TouchInput::Phase phase, float x, float y) { touch(phase, {x, y}); }
    void down(wick::Vec2 p) { touch(wick::TouchInput::Phase::Began, p); }
    void move(wick::Vec2 p) { touch(wick::TouchInput::Phase::Moved, p); }
    void up(wick::Vec2 p) { touch(wick::TouchInput::Phase::Ended, p); }
    void cancel(wick::Vec2 p) { touch(wick::TouchInput::Phase::Cancelled, p); }
    void tap(wick::Vec2 p) {
        down(p);
        up(p);
    }
    // Press at `from`, move to `to` in `steps` equal steps with one frame between them, release.
    void drag(wick::Vec2 from, wick::Vec2 to, int steps = 8);

    // Counts in `behind` the touches that reach the layer itself, behind every widget on it.
    void countTouchesBehind(int& behind);
    // A blank texture of the given size (the null renderer keeps sizes).
    std::shared_ptr<wick::Texture> texture(int w, int h);
    static wick::Vec2 centreOf(const wick::Node& n);

private:
    wick::test::TempFolder m_folder{"engine"};
    std::unique_ptr<wick::Engine> m_engine;
    std::shared_ptr<wick::Scene> m_scene;
    std::shared_ptr<wick::Layer> m_layer;
};

} // namespace testing_support
