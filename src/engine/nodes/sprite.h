#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace wick {

// Shows a texture (or a part of it). Its content size is the shown part's size in pixels, or the
// preferred size when nine-slice scaling is on. A sprite made from a file that cannot be loaded
// shows the texture cache's placeholder for it (TextureCache::imageOrPlaceholder: the image's
// listed size, plainly marked) and still names the file, so a missing image never takes the
// screen down with it and what the image stood for can still be seen and touched.
class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();
    // Loads `file` through the context's texture cache (synchronously when not cached yet), so
    // the sprite has its size at once; the sprite keeps `context`.
    static std::shared_ptr<Sprite> create(NodeContext& context, const std::string& file);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    Sprite();
    bool init() override;

    // Shows `texture` whole; the content size follows it (unless nine-slice is on).
    void setTexture(std::shared_ptr<Texture> texture);
    // Loads `file` through the texture cache of the sprite's context. A sprite without a context
    // yet remembers the file and loads it when its context comes (its size is 0 until then).
    void setTexture(const std::string& file);
    const std::shared_ptr<Texture>& getTexture() const { return m_texture; }
    // Shows part of the texture (pixels, origin top left).
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }

    // Nine-slice: the corners keep their size, edges stretch one way, the centre both ways.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    // Insets of the fixed corners in texture pixels; zero size means a third of each side.
    void setCapInsets(const Rect& insets);
    // The drawn size when nine-slice is on.
    void setPreferredSize(const Size& size);

    void setFlippedX(bool f);
    void setFlippedY(bool f);

    void draw(Renderer& renderer, const AffineTransform& toWorld, float opacity) override;
    const char* kind() const override { return "Sprite"; }
    std::string describeImage() const override { return m_file; }

protected:
    void onContextBound() override;

    std::shared_ptr<Texture> m_texture;
    std::string m_file;
    Rect m_rect;
    bool m_scale9 = false;
    Rect m_capInsets;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_fileWaitsForContext = false;
};

} // namespace wick
