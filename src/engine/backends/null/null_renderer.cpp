/*
 * Makes textures that carry a width and height but no pixels. createTexture() takes just the size
 * from the image, and render targets are the same type.
 */
#include "engine/backends/null/null_renderer.h"

namespace wick {
namespace {
class SizedTexture final : public Texture {
public:
    SizedTexture(int w, int h) : Texture(w, h) {}
    void setFilter(TextureFilter f) override { m_filter = f; }
};
} // namespace

std::shared_ptr<Texture> NullRenderer::createTexture(const Image& image) {
    return std::make_shared<SizedTexture>(image.width, image.height);
}

std::shared_ptr<Texture> NullRenderer::createRenderTarget(int w, int h) { return std::make_shared<SizedTexture>(w, h); }

} // namespace wick
