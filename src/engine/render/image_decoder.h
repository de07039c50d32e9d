#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/image.h"

namespace wick {

// Decodes image file bytes (PNG, JPEG) into RGBA pixels. Must be safe to call from the texture
// decoding worker while the main thread runs.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    [[nodiscard]] virtual std::optional<Image> decode(std::span<const uint8_t> fileBytes) = 0;
};

} // namespace wick
