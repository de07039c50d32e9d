#pragma once

#include <string>

namespace wick {

enum class TextureFilter { Linear, Nearest };

// A picture held by the renderer. Created by Renderer::createTexture on the main thread and shared
// (std::shared_ptr) by the sprites that show it and the texture cache; it is freed when the last
// holder lets go. Main thread only.
class Texture {
public:
    virtual ~Texture() = default;

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

    // Linear filtering is the "anti-aliased" look; nearest keeps hard pixels.
    virtual void setFilter(TextureFilter filter) = 0;
    [[nodiscard]] TextureFilter filter() const { return m_filter; }

    // The asset file this texture was loaded from ("" for text and render targets).
    [[nodiscard]] const std::string& sourceFile() const { return m_sourceFile; }
    void setSourceFile(std::string f) { m_sourceFile = std::move(f); }

    // True for the texture cache's stand-in for an image that could not be loaded.
    [[nodiscard]] bool isPlaceholder() const { return m_placeholder; }
    void setPlaceholder(bool placeholder) { m_placeholder = placeholder; }

protected:
    Texture(int w, int h) : m_width(w), m_height(h) {}
    int m_width;
    int m_height;
    TextureFilter m_filter = TextureFilter::Linear;
    std::string m_sourceFile;
    bool m_placeholder = false;
};

} // namespace wick
