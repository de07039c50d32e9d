#pragma once

#include "engine/backends/posix/asset_paths.h"
#include "engine/services/simple_audio_engine.h"

namespace wick {

// Music and effects in a headless run: nothing is heard, but what would play is remembered for
// script dumps. A file that does not exist is logged once and not recorded, as the mixer would
// fail to play it. Main thread only.
class SimulatedSimpleAudio final : public SimpleAudioEngine {
public:
    explicit SimulatedSimpleAudio(AssetResolver resolve);

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override { return !m_music.empty(); }
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return m_volume; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override {}
    [[nodiscard]] std::string currentMusic() const override { return m_music; }
    std::vector<std::string> takeEffectsPlayed() override;

private:
    bool exists(const std::string& path, const char* what) const;

    AssetResolver m_resolve;
    std::string m_music;
    float m_volume = 1.f;
    std::vector<std::string> m_effects;
    unsigned m_nextEffect = 1;
};

} // namespace wick
