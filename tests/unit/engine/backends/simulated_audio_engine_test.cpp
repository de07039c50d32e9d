#include "engine/backends/headless/simulated_audio_engine.h"
#include "engine/backends/headless/simulated_simple_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
// Built from the path of this source file, so the tests need no configured asset folder.
const std::string kFixtures = (fs::path(__FILE__).parent_path() / "../../../fixtures/backends").string();
constexpr const char* kTone = "tone_2s_info.mp3"; // 2.0 s

using wick::AudioState;

struct Finished {
    int id;
    std::string path;
};

class SimulatedAudioTest : public ::testing::Test {
protected:
    wick::SimulatedAudioEngine m_audio{wick::folderAssetResolver(kFixtures)};
    std::vector<Finished> m_finished;

    int start(const char* file = kTone) {
        const int id = m_audio.play2d(file, false, 1.f);
        if (id > 0)
            m_audio.setFinishCallback(id, [this](int i, const std::string& p) { m_finished.push_back({i, p}); });
        return id;
    }
    void frames(double seconds, double dt = 0.025) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            m_audio.advance(dt);
    }
};

TEST_F(SimulatedAudioTest, PlaysAlongTheVirtualClockAndFinishesOnce) {
    const int id = start();
    ASSERT_EQ(id, 1);
    EXPECT_NEAR(m_audio.getDuration(id), 2.0f, 0.002f);
    EXPECT_EQ(m_audio.getState(id), AudioState::Playing);
    frames(1.0);
    EXPECT_NEAR(m_audio.getCurrentTime(id), 1.0f, 1e-3f);
    frames(0.9);
    EXPECT_TRUE(m_finished.empty());
    frames(0.2);
    ASSERT_EQ(m_finished.size(), 1u);
    EXPECT_EQ(m_finished[0].id, id);
    EXPECT_EQ(m_finished[0].path, kTone);
    EXPECT_EQ(m_audio.getState(id), AudioState::Error); // the id is freed
    frames(5.0);
    EXPECT_EQ(m_finished.size(), 1u);
    EXPECT_EQ(start(), 2); // ids are never reused
}

TEST_F(SimulatedAudioTest, SeekWhilePausedKeepsThePause) {
    const int id = start();
    frames(0.5);
    m_audio.pause(id);
    ASSERT_TRUE(m_audio.setCurrentTime(id, 1.9f));
    EXPECT_EQ(m_audio.getState(id), AudioState::Paused);
    frames(1.0);
    EXPECT_FLOAT_EQ(m_audio.getCurrentTime(id), 1.9f);
    EXPECT_TRUE(m_finished.empty());
    for (float refused : {2.5f, -0.1f, INFINITY, NAN, 1e30f})
        EXPECT_FALSE(m_audio.setCurrentTime(id, refused)) << refused;
    EXPECT_FALSE(m_audio.setCurrentTime(99, 1.f));
    // The duration as reported (rounded to a float) is a valid position: the end.
    ASSERT_TRUE(m_audio.setCurrentTime(id, m_audio.getDuration(id)));
    EXPECT_FLOAT_EQ(m_audio.getCurrentTime(id), m_audio.getDuration(id));
    m_audio.resume(id);
    frames(0.05);
    EXPECT_EQ(m_finished.size(), 1u);
}

TEST_F(SimulatedAudioTest, StopMeansNoFinish) {
    const int a = start();
    const int b = start();
    frames(1.0);
    m_audio.stop(a);
    EXPECT_EQ(m_audio.getState(a), AudioState::Error);
    ASSERT_EQ(m_audio.plays().size(), 1u);
    EXPECT_EQ(m_audio.plays()[0].id, b);
    m_audio.stopAll();
    frames(5.0);
    EXPECT_TRUE(m_finished.empty());

    // Two plays ending in the same step: the first one's callback stops the second, whose
    // callback then never comes.
    const int c = m_audio.play2d(kTone, false, 1.f);
    const int d = start();
    m_audio.setFinishCallback(c, [&](int, const std::string&) { m_audio.stop(d); });
    frames(2.1);
    EXPECT_TRUE(m_finished.empty());
}

TEST_F(SimulatedAudioTest, FinishCallbackMayStartTheNextPlay) {
    // The story player's "repeat" modes start a new recording from inside the callback.
    int next = -1;
    const int id = m_audio.play2d(kTone, false, 1.f);
    m_audio.setFinishCallback(id, [&](int, const std::string&) { next = m_audio.play2d(kTone, false, 1.f); });
    frames(2.1);
    EXPECT_EQ(next, id + 1);
    EXPECT_EQ(m_audio.getState(next), AudioState::Playing);
    EXPECT_EQ(m_audio.plays().size(), 1u);
}

TEST_F(SimulatedAudioTest, RefusesMissingAndUnreadableFiles) {
    EXPECT_EQ(start("chengyu/missing.mp3"), wick::AudioEngine::kInvalidId);
    EXPECT_EQ(start("chengyu/.mp3"), wick::AudioEngine::kInvalidId); // a story row without a file name
    EXPECT_EQ(start(""), wick::AudioEngine::kInvalidId);
    EXPECT_TRUE(m_audio.plays().empty());
}

TEST(SimulatedSimpleAudio, RecordsWhatWouldPlay) {
    wick::SimulatedSimpleAudio audio(wick::folderAssetResolver(kFixtures));
    audio.playBackgroundMusic(kTone, true);
    EXPECT_EQ(audio.currentMusic(), kTone);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_GT(audio.playEffect(kTone, false, 1.f, 0.f, 1.f), 0u);
    EXPECT_EQ(audio.playEffect("missing.mp3", false, 1.f, 0.f, 1.f), 0u);
    EXPECT_EQ(audio.takeEffectsPlayed(), std::vector<std::string>{kTone});
    // Taking the list also empties it, so a second call returns only effects played since the
    // first.
    EXPECT_TRUE(audio.takeEffectsPlayed().empty());
    // A missing file still ends the music that was looping before.
    audio.playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

} // namespace
