// The MP3 length reader on any bytes (a recording cut short, a tag that lies, a file that is not
// audio): it gives a sound length or nothing, never reads past the bytes it was given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/backends/headless/mp3_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that a read one past the end is a heap overflow.
    const std::vector<uint8_t> bytes(data, data + size);
    const auto info = wick::readMp3Info(bytes);
    if (!info)
        return 0;
    const bool sane = (info->channels == 1 || info->channels == 2) && info->sampleRate >= 8000 &&
                      info->sampleRate <= 48000 && info->frames >= 0 &&
                      (info->samplesPerFrame == 384 || info->samplesPerFrame == 576 || info->samplesPerFrame == 1152);
    const double seconds = info->durationSeconds();
    if (!sane || !std::isfinite(seconds) || seconds < 0.0)
        std::abort();
    return 0;
}
