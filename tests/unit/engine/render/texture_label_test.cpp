#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/backends/null/null_renderer.h"
#include "engine/base/utf8.h"
#include "engine/render/image_decoder.h"
#include "engine/services/file_utils.h"

#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_raster_cache.h"
#include "engine/render/texture_cache.h"
#include "support/engine_fixture.h"

using namespace wick;
using testing_support::EngineFixture;
using testing_support::MonospaceTextEngine;

// Asynchronous loads come back on the main thread, once per request, in request order, with a
// null texture for a missing or broken file; a guard that has gone skips its callback.
TEST(TextureCache, AsyncCompletionsInRequestOrderIncludingFailures) {
    EngineFixture f;
    f.writeAsset("a.png", "4 2");
    f.writeAsset("broken.png", "not an image");
    f.writeAsset("c.png", "8 8");
    auto& cache = f.engine().textureCache();
    std::vector<std::string> order;
    auto record = [&](const std::string& name) {
        return [&order, name](const std::shared_ptr<Texture>& t) {
            order.push_back(name + (t ? ":" + std::to_string(t->width()) : ":null"));
        };
    };
    auto guard = std::make_shared<int>(0);
    cache.addImageAsync("a.png", record("a"));
    cache.addImageAsync("missing.png", record("missing"));
    cache.addImageAsync("broken.png", record("broken"));
    cache.addImageAsync("c.png", record("c"), guard);
    cache.addImageAsync("a.png", record("a-again"));
    EXPECT_TRUE(order.empty()) << "nothing is delivered before a frame";
    f.engine().frame(0.f); // headless: waits for the queued decodes, then delivers
    EXPECT_EQ(order, (std::vector<std::string>{"a:4", "missing:null", "broken:null", "c:8", "a-again:4"}));
    EXPECT_EQ(cache.getTextureForKey("c.png")->height(), 8);

    cache.addImageAsync("c.png", record("gone"), guard);
    guard.reset();
    f.engine().frame(0.f);
    EXPECT_EQ(order.size(), 5u);

    // Cached when asked for, dropped before the frame: still delivered, loaded again.
    cache.addImageAsync("c.png", record("c-reloaded"));
    cache.removeAll();
    f.engine().frame(0.f);
    EXPECT_EQ(order.back(), "c-reloaded:8");
}

// Decodes "W H [ms]" files after sleeping ms, counting how many decodes run at once.
class SlowSizeDecoder final : public ImageDecoder {
public:
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::optional<Image> decode(std::span<const uint8_t> bytes) override {
        const int now = ++running;
        int seen = mostAtOnce.load();
        while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
        }
        int w = 0, h = 0, ms = 0;
        std::sscanf(std::string(bytes.begin(), bytes.end()).c_str(), "%d %d %d", &w, &h, &ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        --running;
        if (w <= 0 || h <= 0)
            return std::nullopt;
        return Image(w, h);
    }
};

// Several workers decode at once, yet a slow early image still holds back the quick ones after it:
// completions keep the order of the requests.
TEST(TextureCache, ParallelDecodesDeliverInRequestOrder) {
    EngineFixture f;
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("img" + std::to_string(i) + ".png");
        // The first ones slowest, so that later ones finish first on any worker.
        f.writeAsset(names.back(), std::to_string(i + 1) + " 1 " + std::to_string(i < 4 ? 40 - 10 * i : 1));
    }
    FileUtils files({f.dir()}, f.dir());
    SlowSizeDecoder decoder;
    NullRenderer renderer(Size(480, 800));
    std::vector<int> widths;
    {
        TextureCache cache(files, decoder, renderer);
        for (const auto& n : names)
            cache.addImageAsync(n, [&](const std::shared_ptr<Texture>& t) { widths.push_back(t ? t->width() : 0); });
        EXPECT_EQ(cache.deliverCompleted(TextureCache::Delivery::AllQueued), names.size());
    }
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_LE(decoder.mostAtOnce.load(), std::min(cores, static_cast<int>(TextureCache::kMostWorkers)));
    if (cores > 1) {
        EXPECT_GE(decoder.mostAtOnce.load(), 2) << "the decodes ran one after the other";
    }
}

// A missing or broken image is stood in for by a marked box of the size the content lists for it
// (a small square for an image it does not list); the cache still reports the image as not there.
TEST(Sprite, AnImageThatCannotBeLoadedShowsAPlaceholderOfItsListedSizeAndKeepsItsName) {
    EngineFixture f;
    f.writeAsset("image-sizes.txt", "listed.png 120 40\nbroken.png 30 90\nodd.png 0 5\n");
    f.writeAsset("broken.png", "not a png");
    const struct {
        const char* file;
        Size size;
    } cases[] = {
        {"listed.png", Size(120, 40)},
        {"broken.png", Size(30, 90)},
        {"nowhere.png", Size(64, 64)},
        {"odd.png", Size(64, 64)}, // a listed size nothing can draw is not taken
    };
    for (const auto& c : cases) {
        auto s = Sprite::create(f.engine().nodeContext(), c.file);
        ASSERT_TRUE(s && s->getTexture()) << c.file;
        EXPECT_TRUE(s->getTexture()->isPlaceholder()) << c.file;
        EXPECT_EQ(s->getContentSize(), c.size) << c.file;
        EXPECT_EQ(s->describeImage(), c.file);
        EXPECT_EQ(f.engine().textureCache().getTextureForKey(c.file), nullptr) << "not cached as the image";
    }
    f.writeAsset("box.png", "100 50");
    auto real = Sprite::create(f.engine().nodeContext(), "box.png");
    EXPECT_FALSE(real->getTexture()->isPlaceholder());
}

TEST(Node, BoundingBoxIncludesScaleAndAnchorAndWorldPointsMapBack) {
    EngineFixture f;
    f.writeAsset("box.png", "100 50");
    auto parent = Node::create();
    parent->setPosition(200, 300);
    parent->setScale(2.f);
    f.scene()->addChild(parent);
    auto s = Sprite::create(f.engine().nodeContext(), "box.png");
    s->setPosition(10, 20);
    s->setScale(0.5f, 2.f);
    parent->addChild(s);
    EXPECT_EQ(s->getBoundingBox(), Rect(-15, -30, 50, 100));
    EXPECT_EQ(s->getWorldBoundingBox(), Rect(170, 240, 100, 200));
    const Vec2 local = s->convertToNodeSpace({220, 340});
    EXPECT_NEAR(local.x, 50.f, 1e-3);
    EXPECT_NEAR(local.y, 25.f, 1e-3);
}

TEST(TextLayout, ChineseBreaksAnywherePunctuationNeverStartsALine) {
    MonospaceTextEngine text(10);
    const FontStyle font{"Arial", 20};
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"守株待兔的故事", 40, {"守株待兔", "的故事"}},
        {"一二三，四五", 30, {"一二", "三，四", "五"}}, // the comma stays with 三
        {"hello big world", 90, {"hello big", "world"}},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"第一行\n第二行", 0, {"第一行", "第二行"}},
        {"中文 mixed 文字", 60, {"中文", "mixed", "文字"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLayout::wrap(text, font, c.text, c.width), c.lines) << c.text;
}

TEST(TextLayout, BoxedTextIsAlignedAndCutAtTheBottom) {
    MonospaceTextEngine text(10);
    // Five 20-pixel lines in a 45-pixel box: two whole lines and a part of the third show.
    const Image img = TextLayout::render(text, {"Arial", 20}, "一二三四五六七八九十", Size(20, 45),
                                         TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_EQ(img.height, 45);
    ASSERT_EQ(img.width, 20);
    EXPECT_EQ(img.pixel(0, 44)[3], 255); // third line's top rows are in
    const Image centred =
        TextLayout::render(text, {"Arial", 20}, "一", Size(30, 20), TextHAlignment::Center, TextVAlignment::Top);
    EXPECT_EQ(centred.pixel(0, 0)[3], 0);
    EXPECT_EQ(centred.pixel(10, 0)[3], 255);
    EXPECT_EQ(centred.pixel(20, 0)[3], 0);
}

// A page-sized box keeps only the rows its lines cover, and a text far longer than the box is
// laid out and drawn only as far as the box reaches.
TEST(TextLayout, BoxRasterKeepsOnlyTheRowsWithLines) {
    MonospaceTextEngine text(10);
    const FontStyle font{"Arial", 20};
    struct Case {
        std::string text;
        TextVAlignment v;
        int top, height;
    };
    const Case cases[] = {
        {"一二三四五", TextVAlignment::Top, 0, 60},      // three lines of a 20-wide box
        {"一二三四五", TextVAlignment::Center, 70, 60},  // (200 - 60) / 2
        {"一二三四五", TextVAlignment::Bottom, 140, 60}, // at the bottom edge
        {"", TextVAlignment::Top, 0, 0},                 // nothing to draw
    };
    for (const auto& c : cases) {
        const auto r = TextLayout::renderVisible(text, font, c.text, Size(20, 200), TextHAlignment::Left, c.v);
        EXPECT_EQ(r.top, c.top) << c.text;
        EXPECT_EQ(r.image.height, c.height) << c.text;
        // The full-box image has the same pixels where the raster is and is clear elsewhere.
        const Image full = TextLayout::render(text, font, c.text, Size(20, 200), TextHAlignment::Left, c.v);
        ASSERT_EQ(full.height, 200);
        for (int y = 0; y < 200; ++y) {
            const bool in = y >= r.top && y < r.top + r.image.height;
            EXPECT_EQ(full.pixel(0, y)[3], in ? r.image.pixel(0, y - r.top)[3] : 0) << c.text << " row " << y;
        }
    }

    std::string longText;
    for (int i = 0; i < 30000; ++i)
        longText += "字";
    text.renderCalls = 0;
    const auto r =
        TextLayout::renderVisible(text, font, longText, Size(720, 45), TextHAlignment::Left, TextVAlignment::Top);
    EXPECT_EQ(r.image.height, 45);
    EXPECT_EQ(r.image.width, 720);
    EXPECT_EQ(text.renderCalls, 3) << "only the lines that reach into the box";
    EXPECT_EQ(TextLayout::wrap(text, font, longText, 720.f, 3).size(), 3u);
}

TEST(Label, RasterisedOncePerTextChangeNotPerFrame) {
    EngineFixture f;
    auto l = Label::createWithSystemFont(f.engine().nodeContext(), "共 10 个", 30);
    f.scene()->addChild(l);
    for (int i = 0; i < 5; ++i)
        f.engine().render();
    EXPECT_EQ(l->rasterCount(), 1u);
    l->setString("共 10 个");
    f.engine().render();
    EXPECT_EQ(l->rasterCount(), 1u);
    l->setString("共 11 个");
    EXPECT_EQ(l->getContentSize().width, 60.f);
    f.engine().render();
    EXPECT_EQ(l->rasterCount(), 2u);
    auto boxed = Label::createWithSystemFont(f.engine().nodeContext(), "很长的一段文字", 30, Size(720, 2400));
    EXPECT_EQ(boxed->getContentSize(), Size(720, 2400));
}

TEST(Label, ANewTextIsAnchoredOnItsPositionAtOnce) {
    EngineFixture f;
    auto l = Label::createWithSystemFont(f.engine().nodeContext(), "", 30);
    l->setPosition(240, 400);
    f.scene()->addChild(l);
    EXPECT_FLOAT_EQ(l->getBoundingBox().midX(), 240.f); // the empty text's placement, now worked out
    l->setString("不可思议");
    // Drawing takes the placement first and the raster after it.
    const Vec2 lowerLeft = l->getNodeToParentTransform().apply(Vec2(0, 0));
    ASSERT_GT(l->getContentSize().width, 0.f);
    EXPECT_FLOAT_EQ(lowerLeft.x, 240.f - l->getContentSize().width / 2) << "centred, not starting at the position";
}

TEST(Label, PixelsAreMadeAtTheScaleShownOnceItHolds) {
    EngineFixture f;
    auto l = Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 40);
    const Size laidOut = l->getContentSize();
    l->setScale(0.5f);
    f.scene()->addChild(l);
    f.render();
    EXPECT_EQ(l->rasterScale(), 0.5f) << "made at the size shown";
    EXPECT_EQ(l->getContentSize(), laidOut) << "the layout is the label's own size";
    EXPECT_EQ(l->rasterCount(), 1u);
    // A scale that changes from frame to frame (an action) keeps the pixels; one that holds for a
    // second frame gets its own.
    const struct {
        float scale, expected;
        unsigned rasters;
    } frames[] = {{0.625f, 0.5f, 1}, {0.75f, 0.5f, 1}, {0.75f, 0.75f, 2}, {0.75f, 0.75f, 2}};
    for (const auto& frame : frames) {
        l->setScale(frame.scale);
        f.render();
        EXPECT_EQ(l->rasterScale(), frame.expected) << frame.scale;
        EXPECT_EQ(l->rasterCount(), frame.rasters) << frame.scale;
    }
}

namespace {

// An output shown `pixelsPerUnit` times the canvas's size (a full-screen window drawn by the GPU);
// it keeps the bounds of what is drawn.
class ShownLarger final : public Renderer {
public:
    explicit ShownLarger(float pixelsPerUnit) : m_perUnit(pixelsPerUnit) {}
    [[nodiscard]] Size outputSize() const override { return m_inner.outputSize(); }
    [[nodiscard]] float pixelsPerUnit() const override { return m_perUnit; }
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    std::shared_ptr<Texture> createTexture(const Image& image) override {
        madeWidth = image.width;
        return m_inner.createTexture(image);
    }
    std::shared_ptr<Texture> createRenderTarget(int w, int h) override { return m_inner.createRenderTarget(w, h); }
    void setRenderTarget(Texture*) override {}
    void clear(Color4B) override {}
    void drawTriangles(const Texture*, const Vertex* vertices, int count) override {
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
        }
        drawn = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    Image readPixels() override { return {}; }
    Rect drawn;        // the bounds of the last draw
    int madeWidth = 0; // of the last texture made

protected:
    void applyClip(const std::optional<Rect>&) override {}

private:
    NullRenderer m_inner{Size(480, 800)};
    float m_perUnit;
};

} // namespace

// Stands in for a font whose glyphs keep whole-pixel advances at every size, as hinted ones do:
// 0.55 em a code point, rounded. Made at another size, a line is then not its planned width times
// the scale.
class WholePixelAdvances final : public TextEngine {
public:
    [[nodiscard]] bool available() const override { return true; }
    int lineHeight(const FontStyle& f) override { return static_cast<int>(std::lround(f.size)); }
    int measure(const FontStyle& f, std::string_view text) override {
        return static_cast<int>(utf8::length(text)) * static_cast<int>(std::lround(f.size * 0.55f));
    }
    Image renderLine(const FontStyle& f, std::string_view text) override {
        Image img(measure(f, text), lineHeight(f));
        std::fill(img.rgba.begin(), img.rgba.end(), uint8_t{255});
        return img;
    }
};

TEST(Label, OnAScreenShownLargerTextIsMadeAtTheSizeSeenWholeAndInItsPlace) {
    EngineFixture f({480.f, 800.f},
                    {.customize = [](Engine::Platform& p) { p.textEngine = std::make_unique<WholePixelAdvances>(); }});
    // A box as wide as its line, 4 x 22 = 88. At 20 px the line is 4 x 11 = 44, the planned
    // 88 x 0.5; at 30 px it is 4 x 17 = 68, not the planned 66: it is made whole and overhangs the
    // box as it is aligned, from the left edge, about the middle or from the right edge.
    const struct {
        TextHAlignment align;
        float fromLeft; // the share of the overhang on the left
    } cases[] = {{TextHAlignment::Left, 0.f}, {TextHAlignment::Center, 0.5f}, {TextHAlignment::Right, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        auto l = Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 40, Size(88, 40), c.align);
        l->setScale(0.5f);
        l->setPosition(100, 200);
        f.scene()->addChild(l);
        ShownLarger canvasSize(1.f), fullScreen(1.5f);
        l->draw(canvasSize, l->getNodeToWorldTransform(), 1.f);
        EXPECT_EQ(l->rasterScale(), 0.5f);
        EXPECT_EQ(canvasSize.madeWidth, 44);
        const Rect atCanvasSize = canvasSize.drawn;
        l->draw(fullScreen, l->getNodeToWorldTransform(), 1.f);
        l->draw(fullScreen, l->getNodeToWorldTransform(), 1.f); // the new scale holds for a second frame
        EXPECT_EQ(l->rasterScale(), 0.75f) << "made at the size seen";
        EXPECT_EQ(fullScreen.madeWidth, 68) << "nothing of the line cut";
        const float over = (68.f - 66.f) / 0.75f * 0.5f; // in the scene's units
        EXPECT_NEAR(fullScreen.drawn.minX(), atCanvasSize.minX() - c.fromLeft * over, 0.01f);
        EXPECT_NEAR(fullScreen.drawn.maxX(), atCanvasSize.maxX() + (1.f - c.fromLeft) * over, 0.01f);
        EXPECT_NEAR(fullScreen.drawn.minY(), atCanvasSize.minY(), 1.f);
        EXPECT_NEAR(fullScreen.drawn.maxY(), atCanvasSize.maxY(), 1.f);
        l->removeFromParent();
    }
}

TEST(Label, LabelsOfTheSameTextFontSizeAndBoxShareOneRaster) {
    EngineFixture f;
    // Labels rasterise when drawn (measuring draws nothing).
    auto drawn = [&f](const std::shared_ptr<Label>& l) {
        f.scene()->addChild(l);
        f.render();
    };
    auto first = Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 40);
    drawn(first);
    ASSERT_EQ(first->rasterCount(), 1u);
    // A list item made again: same text, font, size, box and colour.
    auto again = Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 40);
    drawn(again);
    EXPECT_EQ(again->getContentSize(), first->getContentSize());
    EXPECT_EQ(again->rasterCount(), 0u) << "taken from the cache";
    // The colour is in the pixels (drawn untinted): another colour is another raster.
    auto black = Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 40);
    black->setTextColor(Color4B(0, 0, 0, 255));
    drawn(black);
    EXPECT_EQ(black->getContentSize(), first->getContentSize());
    EXPECT_EQ(black->rasterCount(), 1u);
    for (const auto& other : {Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 41),
                              Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 40, Size(200, 60)),
                              Label::createWithSystemFont(f.engine().nodeContext(), "守株待鸟", 40)}) {
        drawn(other);
        EXPECT_EQ(other->rasterCount(), 1u) << other->getString();
    }
}

TEST(TextRasterCache, DropsTheLeastRecentlyUsedFirst) {
    TextRasterCache cache(2);
    cache.put("a", {nullptr, Size(1, 1)});
    cache.put("b", {nullptr, Size(2, 2)});
    ASSERT_TRUE(cache.find("a")); // now "b" is the oldest
    cache.put("c", {nullptr, Size(3, 3)});
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.find("b"));
    ASSERT_TRUE(cache.find("a"));
    EXPECT_EQ(cache.find("c")->imageSize, Size(3, 3));
}

TEST(ProgressTimer, ReversedBarShowsTheRestOfTheSprite) {
    EngineFixture f;
    f.writeAsset("bar.png", "200 20");
    auto p = ProgressTimer::create(Sprite::create(f.engine().nodeContext(), "bar.png"));
    using Rects = std::vector<Rect>;
    struct Case {
        Vec2 midpoint, rate;
        bool reverse;
        float pct;
        Rects visible;
    };
    const Case cases[] = {
        // The clock bar: from the right edge, reversed: full at 0, the right end moving left.
        {{1, 0}, {1, 0}, true, 0, {Rect(0, 0, 200, 20)}},
        {{1, 0}, {1, 0}, true, 25, {Rect(0, 0, 150, 20)}},
        {{1, 0}, {1, 0}, true, 100, {}},
        {{1, 0}, {1, 0}, false, 25, {Rect(150, 0, 50, 20)}},
        {{0, 0}, {1, 0}, false, 25, {Rect(0, 0, 50, 20)}},
        // From the middle, reversed: both ends of the sprite.
        {{0.5f, 0}, {1, 0}, true, 50, {Rect(0, 0, 50, 20), Rect(150, 0, 50, 20)}},
    };
    for (const auto& c : cases) {
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.pct);
        EXPECT_EQ(p->visibleRects(), c.visible) << c.midpoint.x << (c.reverse ? " reversed " : " ") << c.pct;
    }
}
