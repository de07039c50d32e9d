/*
 * Renders a scrolled list through a renderer that paints nothing and records instead. Each
 * triangle batch becomes a bounding box paired with the clip set at that moment, and the test then
 * checks how many batches there were, under which clip and where. The engine owns the renderer, so
 * the test reads the records through a raw pointer while the fixture is alive.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "support/engine_fixture.h"

namespace wick {
namespace {

// Keeps the clip in force for every draw call, so a test can see what was drawn where.
class RecordingRenderer final : public Renderer {
public:
    struct Draw {
        Rect bounds;
        std::optional<Rect> clip;
    };
    [[nodiscard]] Size outputSize() const override { return {480.f, 800.f}; }
    void beginFrame(Color4B) override {
        // Starting a frame drops the previous records, so draws describes the latest frame only.
        m_drawCalls = 0;
        draws.clear();
    }
    void endFrame() override {}
    std::shared_ptr<Texture> createTexture(const Image& image) override {
        return std::make_shared<Tex>(image.width, image.height);
    }
    std::shared_ptr<Texture> createRenderTarget(int w, int h) override { return std::make_shared<Tex>(w, h); }
    void setRenderTarget(Texture*) override {}
    void clear(Color4B) override {}
    void drawTriangles(const Texture*, const Vertex* v, int count) override {
        ++m_drawCalls;
        // The box is seeded from the first vertex, so count must be at least 1.
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (int i = 0; i < count; ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        // The clip is copied, so a later applyClip leaves this record unchanged; an empty optional
        // means no clip was set.
        draws.push_back({Rect(x0, y0, x1 - x0, y1 - y0), m_clip});
    }
    Image readPixels() override { return {}; }
    std::vector<Draw> draws;

protected:
    void applyClip(const std::optional<Rect>& rect) override { m_clip = rect; }

private:
    struct Tex final : Texture {
        Tex(int w, int h) : Texture(w, h) {}
        void setFilter(TextureFilter f) override { m_filter = f; }
    };
    std::optional<Rect> m_clip;
};

// A short list of custom items: only those in view are drawn, and only inside the view.
TEST(ListViewDrawing, DrawsOnlyItemsInViewInsideItsClip) {
    RecordingRenderer* renderer = nullptr;
    testing_support::EngineFixture ui({480.f, 800.f}, {.customize = [&](Engine::Platform& p) {
                                          auto r = std::make_unique<RecordingRenderer>();
                                          // The raw pointer has to be taken before the move, which
                                          // leaves r null.
                                          renderer = r.get();
                                          p.renderer = std::move(r);
                                      }});
    auto list = ListView::create();
    list->setContentSize({380.f, 395.f});
    list->setPosition(50.f, 100.f);
    for (int i = 0; i < 100; ++i) {
        auto b = Button::createWithTextures(ui.texture(380, 60));
        auto item = Layout::create(b->getContentSize());
        item->addChildAtCentre(b);
        list->pushBackCustomItem(item);
    }
    ListView& l = *list;
    ui.layer().addChild(list);
    l.jumpToItem(50, {0.5f, 0.5f}, {0.5f, 0.5f});
    ui.render();
    const Rect view(50.f, 100.f, 380.f, 395.f);
    // Without a draw the loop below would pass having checked nothing.
    ASSERT_FALSE(renderer->draws.empty());
    // Parts of 8 items reach into the view; one more each way may be drawn, never all 100.
    EXPECT_LE(renderer->draws.size(), 10u);
    for (const auto& d : renderer->draws) {
        ASSERT_TRUE(d.clip.has_value());
        EXPECT_EQ(*d.clip, view);
        // The view spans y 100 to 495; widened by one 60-high item at each end it spans 40 to 555,
        // which admits the spare items.
        EXPECT_TRUE(d.bounds.intersects(Rect(50.f, 100.f - 60.f, 380.f, 395.f + 120.f)));
    }
}

} // namespace
} // namespace wick
