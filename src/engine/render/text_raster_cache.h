#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/geometry.h"
#include "engine/render/texture.h"

namespace wick {

// Recently rasterised texts, so that a label made again with the same text, font, size and box
// (a list item scrolled back into view, the same result listed again) takes the pixels it had
// instead of laying the text out anew. Least recently used entries go first. A label keeps two
// entries: its measured size, and its pixels at the scale and in the colour it is drawn (see
// Label). Main thread only.
class TextRasterCache {
public:
    struct Entry {
        std::shared_ptr<Texture> texture; // null for a text that draws nothing
        Size imageSize;                   // in the label's own pixels, whatever scale the texture was made at
        int top = 0;                      // box rows above the pixels (TextLayout::Raster::top)
    };
    // Labels keep a layout entry and one of pixels each: twice the texts of a busy screen.
    explicit TextRasterCache(size_t capacity = 512) : m_capacity(capacity) {}

    // The entry for `key`, now the most recently used; null when there is none.
    const Entry* find(const std::string& key);
    void put(const std::string& key, Entry entry);
    void clear();
    size_t size() const { return m_index.size(); }

private:
    using List = std::list<std::pair<std::string, Entry>>; // most recently used first
    size_t m_capacity;
    List m_entries;
    std::unordered_map<std::string, List::iterator> m_index;
};

} // namespace wick
