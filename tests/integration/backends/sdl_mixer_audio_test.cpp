#include "engine/backends/sdl/sdl_mixer_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/backends/sdl/mixer_device.h"
#include "engine/backends/sdl/sdl_mixer_simple_audio.h"
#include "engine/base/main_thread_queue.h"

namespace {

namespace fs = std::filesystem;
const std::string kFixtures = (fs::path(__FILE__).parent_path() / "../../fixtures/backends").string();
constexpr const char* kTone = "tone_2s_info.mp3"; // 2.0 s

using wick::AudioState;

// The dummy driver mixes on its own thread in real time with no sound card; the tests look only
// at bookkeeping that does not depend on how far it has got.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_device = wick::MixerDevice::open();
        ASSERT_TRUE(m_device);
        m_audio = std::make_unique<wick::SdlMixerAudioEngine>(m_device, wick::folderAssetResolver(kFixtures), &m_queue);
    }
    void TearDown() override {
        m_audio.reset();
        m_queue.drain(); // ends posted before the engine went do nothing
        m_device.reset();
    }
    // Starts the tone and lets its decode arrive, as a later frame would.
    int start() {
        const int id = m_audio->play2d(kTone, false, 1.f);
        if (id > 0)
            m_audio->setFinishCallback(id, [this](int i, const std::string&) { m_finished.push_back(i); });
        m_audio->waitForDecodes();
        return id;
    }

    wick::MainThreadQueue m_queue;
    std::shared_ptr<wick::MixerDevice> m_device;
    std::unique_ptr<wick::SdlMixerAudioEngine> m_audio;
    std::vector<int> m_finished;
};

TEST_F(MixerAudioTest, DurationFromTheDecodedFileAndIdsFromOne) {
    const int id = start();
    ASSERT_EQ(id, 1);
    EXPECT_EQ(m_audio->getState(id), AudioState::Playing);
    // The decoder may keep the encoder's delay: within two frames of the 2 s tone.
    EXPECT_NEAR(m_audio->getDuration(id), 2.0f, 0.06f);
    EXPECT_EQ(m_audio->play2d("missing.mp3", false, 1.f), wick::AudioEngine::kInvalidId);
    EXPECT_EQ(start(), 2);
    EXPECT_EQ(m_audio->plays().size(), 2u);
}

TEST_F(MixerAudioTest, InitializingUntilTheDecodeArrivesOnTheMainThread) {
    const int id = m_audio->play2d(kTone, false, 1.f);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m_audio->getState(id), AudioState::Initializing);
    EXPECT_EQ(m_audio->getDuration(id), wick::AudioEngine::kTimeUnknown);
    EXPECT_FALSE(m_audio->setCurrentTime(id, 0.5f));
    m_audio->pause(id); // a pause asked for meanwhile holds once it is ready
    m_audio->waitForDecodes();
    EXPECT_EQ(m_audio->getState(id), AudioState::Paused);
    EXPECT_NEAR(m_audio->getDuration(id), 2.0f, 0.06f);
    EXPECT_EQ(Mix_Playing(0), 0);
    m_audio->resume(id);
    EXPECT_EQ(Mix_Playing(0), 1);

    // Stopped while decoding: the result is dropped, the id stays ended.
    m_audio->stopAll();
    const int other = m_audio->play2d("sweep_2500ms_vbr.mp3", false, 1.f);
    m_audio->stop(other);
    m_audio->waitForDecodes();
    EXPECT_EQ(m_audio->getState(other), AudioState::Error);
    EXPECT_TRUE(m_audio->plays().empty());
    // Once decoded, a file is kept: replaying it is ready at once.
    const int again = m_audio->play2d(kTone, false, 1.f);
    EXPECT_EQ(m_audio->getState(again), AudioState::Playing);
}

TEST_F(MixerAudioTest, AFileThatDoesNotDecodeEndsWithoutAFinish) {
    const std::string bogus = testing::TempDir() + "not_audio_" + std::to_string(::getpid()) + ".mp3";
    std::ofstream(bogus) << "this is not an mp3 file";
    wick::SdlMixerAudioEngine engine(m_device, wick::folderAssetResolver(testing::TempDir()), &m_queue);
    const int id = engine.play2d(fs::path(bogus).filename().string(), false, 1.f);
    engine.setFinishCallback(id, [this](int i, const std::string&) { m_finished.push_back(i); });
    engine.waitForDecodes();
    m_queue.drain();
    EXPECT_EQ(engine.getState(id), AudioState::Error);
    EXPECT_TRUE(engine.plays().empty());
    EXPECT_TRUE(m_finished.empty());
    fs::remove(bogus);
}

TEST_F(MixerAudioTest, SeekWhilePausedStaysPausedAtTheNewPosition) {
    const int id = start();
    m_audio->pause(id);
    ASSERT_TRUE(m_audio->setCurrentTime(id, 1.5f));
    EXPECT_EQ(m_audio->getState(id), AudioState::Paused);
    EXPECT_NEAR(m_audio->getCurrentTime(id), 1.5f, 1e-4f);
    EXPECT_EQ(Mix_Playing(0), 0); // nothing is mixed until resume
    ASSERT_TRUE(m_audio->setCurrentTime(id, 0.25f));
    EXPECT_NEAR(m_audio->getCurrentTime(id), 0.25f, 1e-4f);
    for (float refused : {60.f, -1.f, INFINITY, NAN, 1e30f})
        EXPECT_FALSE(m_audio->setCurrentTime(id, refused)) << refused;
    EXPECT_NEAR(m_audio->getCurrentTime(id), 0.25f, 1e-4f) << "a refused seek leaves the position";
    EXPECT_FALSE(m_audio->setCurrentTime(42, 1.f));

    m_audio->resume(id);
    EXPECT_EQ(m_audio->getState(id), AudioState::Playing);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_GE(m_audio->getCurrentTime(id), 0.25f);
    EXPECT_LT(m_audio->getCurrentTime(id), m_audio->getDuration(id));
}

TEST_F(MixerAudioTest, EndReachedByASeekFinishesOnceOnTheQueue) {
    const int id = start();
    ASSERT_TRUE(m_audio->setCurrentTime(id, m_audio->getDuration(id)));
    EXPECT_TRUE(m_finished.empty()); // only from the main thread's drain
    m_queue.drain();
    ASSERT_EQ(m_finished, std::vector<int>{id});
    EXPECT_EQ(m_audio->getState(id), AudioState::Error);
    m_queue.drain();
    EXPECT_EQ(m_finished.size(), 1u);
}

TEST_F(MixerAudioTest, StopDropsAnEndNotYetDelivered) {
    const int id = start();
    ASSERT_TRUE(m_audio->setCurrentTime(id, m_audio->getDuration(id)));
    m_audio->stop(id);
    m_queue.drain();
    EXPECT_TRUE(m_finished.empty());

    // A seek after an end was noticed starts the play again; the old end is void.
    const int again = start();
    ASSERT_TRUE(m_audio->setCurrentTime(again, m_audio->getDuration(again)));
    ASSERT_TRUE(m_audio->setCurrentTime(again, 0.5f));
    m_queue.drain();
    EXPECT_TRUE(m_finished.empty());
    EXPECT_EQ(m_audio->getState(again), AudioState::Playing);
}

TEST_F(MixerAudioTest, MusicAndEffectsNeverStopARecording) {
    wick::SdlMixerSimpleAudio simple(m_device, wick::folderAssetResolver(kFixtures));
    const int id = start();
    simple.playBackgroundMusic(kTone, true);
    EXPECT_TRUE(simple.isBackgroundMusicPlaying());
    EXPECT_GT(simple.playEffect(kTone, false, 1.f, -0.5f, 0.8f), 0u);
    EXPECT_EQ(simple.playEffect("missing.mp3", false, 1.f, 0.f, 1.f), 0u);
    simple.stopAllEffects();
    simple.stopBackgroundMusic();
    EXPECT_FALSE(simple.isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(m_audio->getState(id), AudioState::Playing);

    // And the reverse: stopping the recording leaves the music on.
    simple.playBackgroundMusic(kTone, true);
    m_audio->stopAll();
    EXPECT_EQ(Mix_Playing(0), 0);
    EXPECT_TRUE(simple.isBackgroundMusicPlaying());
    EXPECT_EQ(simple.takeEffectsPlayed(), std::vector<std::string>{kTone});
}

} // namespace
