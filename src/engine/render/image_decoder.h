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
    // Called on a thread that has decoded, just before it ends (the texture worker), so that a
    // decoder whose library keeps state per thread can free it there. Does nothing by default.
    virtual void threadEnding() {}
};

} // namespace wick
