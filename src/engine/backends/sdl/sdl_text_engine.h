#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/text_engine.h"

typedef struct _TTF_Font TTF_Font;

namespace wick {

// One font file on disk and the face to use in it.
struct FontFace {
    std::string path;
    long index = 0;
};

// Text through SDL_ttf. Every family name the screens ask for ("Arial", "Marker Felt", anything
// else) maps to the one face it was built with; a FontStyle's size is its pixel size (to the
// nearest quarter pixel, at least 1). The font file is mapped into memory once; a few faces read
// it, each kept at one size (a label is measured at its own size and drawn at the size it is
// shown). Main thread only.
class SdlTextEngine final : public TextEngine {
public:
    // Opens `face`; when it cannot be opened the engine is unavailable (logged once).
    explicit SdlTextEngine(FontFace face);
    ~SdlTextEngine() override;
    SdlTextEngine(const SdlTextEngine&) = delete;
    SdlTextEngine& operator=(const SdlTextEngine&) = delete;

    // The face to use: `<assets>/fonts/NotoSansCJKsc-Subset.otf` (the Simplified Chinese face cut to
    // the app's characters by the content build) when that file holds it, else what fontconfig
    // matches for "Noto Sans CJK SC" (the whole collection, face 2); nothing when neither.
    [[nodiscard]] static std::optional<FontFace> findDefaultFace(const std::string& assetsDir);
    // The face of `path` whose family name is `family`, trying `expected` first; nothing when the
    // file is missing or has no such face.
    [[nodiscard]] static std::optional<long> faceIndexOf(const std::string& path, const std::string& family,
                                                         long expected);
    // What `fc-match` reports for `pattern` (started without a shell), nothing on failure.
    [[nodiscard]] static std::optional<FontFace> fontconfigMatch(const std::string& pattern);

    [[nodiscard]] bool available() const override { return m_available; }
    int lineHeight(const FontStyle& font) override;
    int measure(const FontStyle& font, std::string_view text) override;
    Image renderLine(const FontStyle& font, std::string_view text) override;

    [[nodiscard]] const FontFace& face() const { return m_face; }

private:
    TTF_Font* fontFor(const FontStyle& style);
    bool setSize(TTF_Font* font, int quarters);
    // Maps m_face's file read-only into m_mapped; false when it cannot be opened or mapped.
    bool mapFile();

    FontFace m_face;
    bool m_available = false;
    bool m_ttfStarted = false;
    struct SizedFace {
        int quarters = 0; // its size in quarter pixels
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    static constexpr size_t kMostFaces = 2;
    std::vector<SizedFace> m_faces; // the first is opened by the constructor
    uint64_t m_uses = 0;
    void* m_mapped = nullptr; // the font file, read by the face until it is closed
    size_t m_mappedSize = 0;
};

} // namespace wick
