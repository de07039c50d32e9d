/*
 * Decodes image bytes in memory into an Image by way of two SDL surfaces, each freed as soon as it
 * has been used.
 */
#include "engine/backends/sdl/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

#include "engine/base/log.h"

namespace wick {

SdlImageDecoder::SdlImageDecoder() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

SdlImageDecoder::~SdlImageDecoder() = default; // IMG_Quit would pull the codecs from under other users

std::optional<Image> SdlImageDecoder::decode(std::span<const uint8_t> bytes) {
    // SDL_RWFromConstMem takes its size as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return std::nullopt;
    // The 1 makes SDL_image close `rw`, even when decoding fails.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        logDebug("Images", std::string("cannot decode: ") + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return std::nullopt;
    Image img(rgba->w, rgba->h);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied by row because a surface's pitch may exceed width * 4, leaving padding at the end of
    // rows.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.pixel(0, y), src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return img;
}

void SdlImageDecoder::threadEnding() { SDL_TLSCleanup(); }

} // namespace wick
