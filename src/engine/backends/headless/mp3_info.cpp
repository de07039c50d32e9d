#include "engine/backends/headless/mp3_info.h"

#include <cstring>

namespace wick {

namespace {

struct FrameHeader {
    int version = 0; // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int layer = 0;   // 1..3
    int bitrate = 0; // bits per second
    int sampleRate = 0;
    int channels = 0;
    int length = 0; // bytes, header included
    int samples = 0;
};

constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}, // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},    // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},     // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},    // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},         // MPEG-2/2.5 layer II, III
};
constexpr int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

// Free-format frames (bitrate index 0) are rejected: their length cannot be read from the header.
std::optional<FrameHeader> parseHeader(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    FrameHeader h;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.layer = 4 - layerBits;
    const int table = h.version == 1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
    h.bitrate = kBitrates[table][bitrateIndex] * 1000;
    h.sampleRate = kSampleRates[h.version == 1 ? 0 : h.version == 2 ? 1 : 2][rateIndex];
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    const int padding = (p[2] >> 1) & 1;
    if (h.layer == 1) {
        h.samples = 384;
        h.length = (12 * h.bitrate / h.sampleRate + padding) * 4;
    } else if (h.layer == 2 || h.version == 1) {
        h.samples = 1152;
        h.length = 144 * h.bitrate / h.sampleRate + padding;
    } else {
        h.samples = 576;
        h.length = 72 * h.bitrate / h.sampleRate + padding;
    }
    if (h.length < 4)
        return std::nullopt;
    return h;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Total size of the ID3v2 tags at the start (several may follow one another).
size_t skipId3v2(std::span<const uint8_t> b) {
    size_t pos = 0;
    while (pos + 10 <= b.size() && std::memcmp(b.data() + pos, "ID3", 3) == 0) {
        const uint8_t* s = b.data() + pos + 6;
        if ((s[0] | s[1] | s[2] | s[3]) & 0x80)
            break; // not a synchsafe size: not a tag
        size_t size = (size_t(s[0]) << 21) | (size_t(s[1]) << 14) | (size_t(s[2]) << 7) | size_t(s[3]);
        size += 10;
        if (b[pos + 5] & 0x10)
            size += 10; // footer
        pos += size;
    }
    return pos;
}

// A frame at `pos` that is followed by another frame of the same stream (or by the end of the
// data) is taken as the real start, so that stray 0xFF bytes in a tag do not count.
std::optional<FrameHeader> confirmedFrameAt(std::span<const uint8_t> b, size_t pos) {
    if (pos + 4 > b.size())
        return std::nullopt;
    auto h = parseHeader(b.data() + pos);
    if (!h || pos + static_cast<size_t>(h->length) > b.size())
        return std::nullopt;
    const size_t next = pos + static_cast<size_t>(h->length);
    if (next + 4 > b.size())
        return h;
    auto n = parseHeader(b.data() + next);
    if (!n || !sameStream(*h, *n))
        return std::nullopt;
    return h;
}

// The shortest frame this stream can have (lowest bitrate, no padding), to tell a frame count
// that the file could hold from a damaged one.
size_t shortestFrame(const FrameHeader& h) {
    const int table = h.version == 1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
    const int bitrate = kBitrates[table][1] * 1000;
    if (h.layer == 1)
        return static_cast<size_t>(12 * bitrate / h.sampleRate) * 4;
    return static_cast<size_t>((h.layer == 2 || h.version == 1 ? 144 : 72) * bitrate / h.sampleRate);
}

bool plausibleCount(std::span<const uint8_t> b, size_t pos, const FrameHeader& h, uint32_t frames) {
    const size_t room = (b.size() - pos) / std::max<size_t>(shortestFrame(h), 1) + 2;
    return frames > 0 && frames <= room;
}

// Reads a Xing/Info (or VBRI) header in the first frame. Returns true when it gave a frame count
// the file can hold; a damaged count is ignored and the frames are walked instead.
bool readVbrHeader(std::span<const uint8_t> b, size_t pos, const FrameHeader& h, Mp3Info& info) {
    const uint8_t* f = b.data() + pos;
    const size_t len = static_cast<size_t>(h.length);
    const size_t sideInfo = h.version == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    size_t x = 4 + sideInfo;
    if (h.layer == 3 && x + 8 <= len && (std::memcmp(f + x, "Xing", 4) == 0 || std::memcmp(f + x, "Info", 4) == 0)) {
        const uint32_t flags = be32(f + x + 4);
        size_t q = x + 8;
        uint32_t frames = 0;
        if (flags & 1) {
            if (q + 4 > len)
                return false;
            frames = be32(f + q);
            q += 4;
        }
        if (flags & 2)
            q += 4;
        if (flags & 4)
            q += 100;
        if (flags & 8)
            q += 4;
        if (!plausibleCount(b, pos, h, frames))
            return false;
        info.frames = frames;
        // LAME extension: 9 bytes of encoder name, then 12 more bytes before the delay fields.
        if (q + 24 <= len && (std::memcmp(f + q, "LAME", 4) == 0 || std::memcmp(f + q, "Lavc", 4) == 0 ||
                              std::memcmp(f + q, "Lavf", 4) == 0)) {
            const uint8_t* d = f + q + 21;
            info.encoderDelay = (d[0] << 4) | (d[1] >> 4);
            info.encoderPadding = ((d[1] & 0x0F) << 8) | d[2];
        }
        return true;
    }
    // Fraunhofer's header sits 32 bytes after the frame header.
    if (36 + 18 <= len && std::memcmp(f + 36, "VBRI", 4) == 0) {
        const uint32_t frames = be32(f + 36 + 14);
        if (!plausibleCount(b, pos, h, frames))
            return false;
        info.frames = frames;
        return true;
    }
    return false;
}

} // namespace

double Mp3Info::durationSeconds() const {
    if (sampleRate <= 0)
        return 0.0;
    int64_t samples = frames * samplesPerFrame;
    const int64_t trim = int64_t(encoderDelay) + encoderPadding;
    if (trim < samples)
        samples -= trim;
    return static_cast<double>(samples) / sampleRate;
}

std::optional<Mp3Info> readMp3Info(std::span<const uint8_t> b) {
    size_t pos = skipId3v2(b);
    std::optional<FrameHeader> first;
    while (pos + 4 <= b.size()) {
        if (b[pos] == 0xFF && (first = confirmedFrameAt(b, pos)))
            break;
        ++pos;
    }
    if (!first)
        return std::nullopt;

    Mp3Info info;
    info.sampleRate = first->sampleRate;
    info.channels = first->channels;
    info.samplesPerFrame = first->samples;
    if (readVbrHeader(b, pos, *first, info)) {
        info.vbrHeader = true;
        return info;
    }

    // No header with a count: walk the frames. A broken stretch is skipped up to the next frame
    // of the same stream; a frame cut short by the end of the file is not counted.
    int64_t frames = 0;
    while (pos + 4 <= b.size()) {
        auto h = parseHeader(b.data() + pos);
        if (h && sameStream(*h, *first)) {
            if (pos + static_cast<size_t>(h->length) > b.size())
                break;
            ++frames;
            pos += static_cast<size_t>(h->length);
            continue;
        }
        ++pos;
        while (pos + 4 <= b.size()) {
            auto n = b[pos] == 0xFF ? confirmedFrameAt(b, pos) : std::nullopt;
            if (n && sameStream(*n, *first))
                break;
            ++pos;
        }
    }
    info.frames = frames;
    return info;
}

} // namespace wick
