#include "engine/backends/headless/mp3_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = fs::path(__FILE__).parent_path() / "../../../fixtures/backends";

std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> id3v2Tag(size_t payload) {
    std::vector<uint8_t> tag = {'I',
                                'D',
                                '3',
                                4,
                                0,
                                0,
                                uint8_t((payload >> 21) & 0x7F),
                                uint8_t((payload >> 14) & 0x7F),
                                uint8_t((payload >> 7) & 0x7F),
                                uint8_t(payload & 0x7F)};
    // A payload full of sync-like bytes must not be taken for audio.
    tag.insert(tag.end(), payload, 0xFF);
    return tag;
}

TEST(Mp3Info, LengthsFromTheEncodersHeaders) {
    struct Case {
        const char* file;
        double seconds;
        int rate;
    } cases[] = {
        {"tone_2s_info.mp3", 2.0, 44100},     // Info header, 64 kbit/s constant
        {"sweep_2500ms_vbr.mp3", 2.5, 22050}, // Xing header, MPEG-2 variable bitrate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto bytes = readAll(kFixtures / c.file);
        ASSERT_FALSE(bytes.empty());
        auto info = wick::readMp3Info(bytes);
        ASSERT_TRUE(info.has_value());
        EXPECT_TRUE(info->vbrHeader);
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, 1);
        EXPECT_GT(info->encoderDelay, 0); // the LAME tag was read
        // Gapless: the encoder's delay and padding are not part of the length.
        EXPECT_NEAR(info->durationSeconds(), c.seconds, 0.002);
    }
}

TEST(Mp3Info, WalksFramesWhenThereIsNoHeaderAndSkipsId3) {
    // 32 kbit/s MPEG-2 frames are too small for the encoder's Info header: every frame is audio.
    auto bare = readAll(kFixtures / "tone_3s_no_header.mp3");
    auto walked = wick::readMp3Info(bare);
    ASSERT_TRUE(walked.has_value());
    EXPECT_FALSE(walked->vbrHeader);
    EXPECT_EQ(walked->sampleRate, 22050);
    EXPECT_EQ(walked->samplesPerFrame, 576);
    EXPECT_EQ(walked->encoderDelay, 0);
    // Without the LAME tag the delay and padding count: 3 s plus at most three frames.
    EXPECT_GE(walked->durationSeconds(), 3.0);
    EXPECT_LT(walked->durationSeconds(), 3.0 + 3 * 576.0 / 22050);

    auto tagged = id3v2Tag(300);
    tagged.insert(tagged.end(), bare.begin(), bare.end());
    auto afterTag = wick::readMp3Info(tagged);
    ASSERT_TRUE(afterTag.has_value());
    EXPECT_EQ(afterTag->frames, walked->frames);

    // A file cut in the middle of a frame counts only the whole frames.
    bare.resize(bare.size() - 10);
    auto cut = wick::readMp3Info(bare);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->frames, walked->frames - 1);
}

TEST(Mp3Info, ADamagedFrameCountIsNotBelieved) {
    auto mp3 = readAll(kFixtures / "tone_2s_info.mp3");
    ASSERT_EQ(std::string(mp3.begin() + 21, mp3.begin() + 25), "Info"); // MPEG-1 mono: after 4 + 17 bytes
    const auto good = wick::readMp3Info(mp3);
    ASSERT_TRUE(good.has_value());
    mp3[29] = 0x7F; // frame count far beyond what the file holds
    const auto damaged = wick::readMp3Info(mp3);
    ASSERT_TRUE(damaged.has_value());
    EXPECT_FALSE(damaged->vbrHeader);
    // Walked instead: every frame, the Info frame included, without the gapless trim.
    EXPECT_EQ(damaged->frames, good->frames + 1);
    EXPECT_NEAR(damaged->durationSeconds(), 2.0, 0.1);
}

TEST(Mp3Info, RefusesWhatIsNotAnMp3) {
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        id3v2Tag(64),                      // a tag and nothing after it
        std::vector<uint8_t>(2000, 0xFF),  // sync bytes but no valid header
        {0xFF, 0xFB, 0x90, 0x64, 1, 2, 3}, // one header, frame cut short
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(wick::readMp3Info(bad[i]).has_value());
    }
}

} // namespace
