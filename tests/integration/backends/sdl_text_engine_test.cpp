#include "engine/backends/sdl/sdl_text_engine.h"

#include <gtest/gtest.h>

#include "engine/backends/sdl/sdl_platform.h"

namespace {

using wick::FontStyle;
using wick::SdlTextEngine;

int coveredPixels(const wick::Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        n += img.rgba[i] > 128;
    return n;
}

TEST(SdlTextEngine, DrawsChineseWithTheSimplifiedFace) {
    auto face = SdlTextEngine::findDefaultFace("/nonexistent-assets");
    ASSERT_TRUE(face.has_value()) << "fonts-noto-cjk is not installed";
    EXPECT_EQ(face->index, 2); // the SC face of the collection
    SdlTextEngine text(*face);
    ASSERT_TRUE(text.available());

    const FontStyle arial{"Arial", 40.f};
    const std::string line = "守株待兔";
    const int h = text.lineHeight(arial);
    EXPECT_GE(h, 40);
    EXPECT_LE(h, 80);
    const int w = text.measure(arial, line);
    EXPECT_NEAR(w, 4 * 40, 8);                                        // CJK glyphs are one em wide
    EXPECT_EQ(text.measure(FontStyle{"Marker Felt", 40.f}, line), w); // every family maps to the one face
    EXPECT_GT(text.measure(FontStyle{"Arial", 80.f}, line), w);

    const wick::Image img = text.renderLine(arial, line);
    EXPECT_EQ(img.height, h);
    EXPECT_EQ(img.width, w);
    EXPECT_GT(coveredPixels(img), 4 * 40); // real strokes, not an empty or tofu box
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        if (img.rgba[i + 3] > 0) {
            ASSERT_EQ(img.rgba[i] & img.rgba[i + 1] & img.rgba[i + 2], 255) << "glyphs must be white";
        }
    }

    EXPECT_TRUE(text.renderLine(arial, "").empty());
    EXPECT_EQ(text.measure(arial, ""), 0);
}

TEST(SdlTextEngine, TheBundledSubsetDrawsExactlyAsTheSystemFace) {
    auto bundled = SdlTextEngine::findDefaultFace(FABLEWICK_BUILT_ASSETS);
    auto system = SdlTextEngine::fontconfigMatch("Noto Sans CJK SC");
    ASSERT_TRUE(bundled.has_value() && system.has_value());
    ASSERT_NE(bundled->path.find("/fonts/NotoSansCJKsc-Subset.otf"), std::string::npos) << bundled->path;
    SdlTextEngine subset(*bundled), full(*system);
    ASSERT_TRUE(subset.available() && full.available());
    // Shown texts (an idiom, a reading with tone marks, a meaning's punctuation, the clock), and
    // characters a user may type that no content holds.
    const char* lines[] = {"守株待兔", "shǒu zhū dài tù，lǜ", "《韩非子·五蠹》：“宋人有耕者。”", "00:05 100%",
                           "尬乒乓",   "Aa?!@#~ —…"};
    for (float size : {15.f, 20.f, 22.f, 30.f, 40.f}) {
        for (const char* line : lines) {
            SCOPED_TRACE(std::string(line) + " at " + std::to_string(size));
            const FontStyle style{"Arial", size};
            EXPECT_EQ(subset.lineHeight(style), full.lineHeight(style));
            EXPECT_EQ(subset.measure(style, line), full.measure(style, line));
            EXPECT_TRUE(subset.renderLine(style, line).rgba == full.renderLine(style, line).rgba);
        }
    }
}

TEST(SdlTextEngine, SizesTakenInTurnDrawAsEachSizeAlone) {
    // One face serves every size; going back and forth must neither keep another size's metrics
    // nor another size's cached glyphs.
    auto face = SdlTextEngine::findDefaultFace("/nonexistent-assets");
    ASSERT_TRUE(face.has_value());
    SdlTextEngine shared(*face);
    const std::string line = "画蛇添足 ok";
    for (float size : {40.f, 20.f, 40.f, 61.f, 20.f}) {
        SCOPED_TRACE(size);
        const FontStyle style{"Arial", size};
        SdlTextEngine alone(*face);
        EXPECT_EQ(shared.lineHeight(style), alone.lineHeight(style));
        EXPECT_EQ(shared.measure(style, line), alone.measure(style, line));
        const wick::Image a = shared.renderLine(style, line), b = alone.renderLine(style, line);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_TRUE(a.rgba == b.rgba);
    }
}

TEST(SdlTextEngine, FaceIndexMatters) {
    // "直" is drawn differently in the Japanese face 0 and the Simplified Chinese face 2.
    auto face = SdlTextEngine::fontconfigMatch("Noto Sans CJK SC");
    ASSERT_TRUE(face.has_value());
    SdlTextEngine sc(*face);
    SdlTextEngine jp(wick::FontFace{face->path, 0});
    ASSERT_TRUE(sc.available() && jp.available());
    const FontStyle f{"Arial", 48.f};
    EXPECT_NE(sc.renderLine(f, "直").rgba, jp.renderLine(f, "直").rgba);
}

TEST(SdlTextEngine, FindsTheSimplifiedFaceByName) {
    auto face = SdlTextEngine::fontconfigMatch("Noto Sans CJK SC");
    ASSERT_TRUE(face.has_value());
    // Whatever index is guessed, the face named "Noto Sans CJK SC" is the one taken.
    EXPECT_EQ(SdlTextEngine::faceIndexOf(face->path, "Noto Sans CJK SC", 0), face->index);
    EXPECT_EQ(SdlTextEngine::faceIndexOf(face->path, "Noto Sans CJK SC", face->index), face->index);
    EXPECT_FALSE(SdlTextEngine::faceIndexOf(face->path, "No Such Family", 2).has_value());
    EXPECT_FALSE(SdlTextEngine::faceIndexOf("/nonexistent/font.ttc", "Noto Sans CJK SC", 2).has_value());
}

TEST(SdlTextEngine, UnavailableWithABogusFont) {
    SdlTextEngine text(wick::FontFace{"/nonexistent/font.ttc", 2});
    EXPECT_FALSE(text.available());
    EXPECT_EQ(text.measure(FontStyle{"Arial", 20.f}, "成语"), 0);
    EXPECT_TRUE(text.renderLine(FontStyle{"Arial", 20.f}, "成语").empty());
    EXPECT_GT(text.lineHeight(FontStyle{"Arial", 20.f}), 0);
}

} // namespace
