#pragma once

#include "engine/render/image_decoder.h"
#include <cstdint>
#include <optional>
#include <span>

namespace wick {

// Decodes nothing: every image fails to load, so sprites stay empty.
class NullImageDecoder final : public ImageDecoder {
public:
    std::optional<Image> decode(std::span<const uint8_t>) override { return std::nullopt; }
};

} // namespace wick
