#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/engine.h"
#include "engine/render/image_decoder.h"
#include "engine/render/text_engine.h"
#include "engine/scene/scene.h"
#include "engine/services/file_utils.h"

namespace testing_support {

// Stands in for a font: every code point is `advance` pixels wide and the line is 20 pixels high,
// so wrapping can be checked to the pixel without a font file.
class MonospaceTextEngine final : public wick::TextEngine {
public:
    explicit MonospaceTextEngine(int advance = 10) : m_advance(advance) {}
    bool available() const override { return true; }
    int lineHeight(const wick::FontSpec&) override { return 20; }
    int measure(const wick::FontSpec&, std::string_view text) override;
    wick::Image renderLine(const wick::FontSpec& font, std::string_view text) override;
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

// An Engine with the default null services (no window, no pixels), a temporary asset and writable
// folder, and one running scene. Removes the folder at the end.
class EngineFixture {
public:
    explicit EngineFixture(wick::Size win = {480.f, 800.f}, bool monospaceText = true);
    ~EngineFixture();

    wick::Engine& engine() { return *m_engine; }
    wick::Scene* scene() { return m_scene.get(); }
    const std::string& dir() const { return m_dir; }
    // Writes an asset file (e.g. "a.png" with "16 8").
    void writeAsset(const std::string& name, const std::string& content);
    // Frames of `dt` until `seconds` have passed.
    void run(double seconds, double dt = 0.025);
    void touch(wick::TouchInput::Phase phase, float x, float y) { m_engine->director().handleTouch({phase, {x, y}}); }

private:
    std::string m_dir;
    std::unique_ptr<wick::Engine> m_engine;
    std::shared_ptr<wick::Scene> m_scene;
};

} // namespace testing_support
