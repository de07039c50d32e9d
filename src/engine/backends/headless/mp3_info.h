#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace wick {

// What the headless audio needs to know about an MP3 file without decoding it.
struct Mp3Info {
    int sampleRate = 0;      // Hz
    int channels = 0;        // 1 or 2
    int64_t frames = 0;      // audio frames (the Xing/Info frame itself is not counted)
    int samplesPerFrame = 0; // 384, 576 or 1152
    int encoderDelay = 0;    // samples the encoder put in front (from a LAME tag, else 0)
    int encoderPadding = 0;  // samples the encoder put at the end (from a LAME tag, else 0)
    bool vbrHeader = false;  // a Xing/Info header gave the frame count

    // Playable length in seconds: every frame's samples less the encoder's delay and padding.
    [[nodiscard]] double durationSeconds() const;
};

// Reads an MP3 file's length from its headers: skips ID3v2 tags, then takes the frame count of a
// Xing/Info header when there is one, else walks every MPEG frame header (version, layer,
// bitrate, sample rate, padding) to the end. Nothing when no run of valid frames is found (not an
// MP3, truncated before the first frame). Pure function, safe on any thread.
[[nodiscard]] std::optional<Mp3Info> readMp3Info(std::span<const uint8_t> bytes);

} // namespace wick
