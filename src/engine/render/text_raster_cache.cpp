/*
 * Keeps entries in a list ordered by use, with a map from key to list position. Splicing moves a
 * node without invalidating its iterator, so the map stays right. A pointer from find lasts until
 * its entry is evicted or cleared.
 */
#include "engine/render/text_raster_cache.h"

namespace wick {

const TextRasterCache::Entry* TextRasterCache::find(const std::string& key) {
    auto it = m_index.find(key);
    if (it == m_index.end())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return &it->second->second;
}

void TextRasterCache::put(const std::string& key, Entry entry) {
    if (m_capacity == 0)
        return;
    if (auto it = m_index.find(key); it != m_index.end()) {
        it->second->second = std::move(entry);
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        return;
    }
    m_entries.emplace_front(key, std::move(entry));
    m_index.emplace(key, m_entries.begin());
    while (m_index.size() > m_capacity) {
        // The index goes first, because the key is read from the list node.
        m_index.erase(m_entries.back().first);
        m_entries.pop_back();
    }
}

void TextRasterCache::clear() {
    m_index.clear();
    m_entries.clear();
}

} // namespace wick
