#pragma once

#include "engine/render/image_decoder.h"

namespace wick {

// PNG and JPEG through SDL_image, from memory, to RGBA straight alpha. Holds no state between
// calls, so the texture worker and the main thread may decode at the same time.
class SdlImageDecoder final : public ImageDecoder {
public:
    SdlImageDecoder();
    ~SdlImageDecoder() override;
    std::optional<Image> decode(std::span<const uint8_t> fileBytes) override;
    // SDL keeps an error text per thread (set by a failed decode) and frees it by itself only on
    // threads it started; a worker of ours frees it here.
    void threadEnding() override;
};

} // namespace wick
