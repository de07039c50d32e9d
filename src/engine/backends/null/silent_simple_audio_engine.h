/*
 * Stores the music path, the volume and the effect paths, and gives them back on request. No file
 * is looked up, so a missing one is remembered as well.
 */
#pragma once

#include "engine/services/simple_audio_engine.h"
#include <string>
#include <vector>

namespace wick {

// Where no audio device opens: music and effects are remembered (for dumps) but make no sound.
class SilentSimpleAudioEngine final : public SimpleAudioEngine {
public:
    void playBackgroundMusic(const std::string& path, bool) override { m_music = path; }
    void stopBackgroundMusic() override { m_music.clear(); }
    [[nodiscard]] bool isBackgroundMusicPlaying() const override { return !m_music.empty(); }
    // Kept as given, without the clamp to 0..1 that SimulatedSimpleAudio applies.
    void setBackgroundMusicVolume(float v) override { m_volume = v; }
    [[nodiscard]] float backgroundMusicVolume() const override { return m_volume; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& path, bool, float, float, float) override {
        m_effects.push_back(path);
        // No id is handed out, although the effect has been recorded.
        return 0;
    }
    void stopAllEffects() override {}
    [[nodiscard]] std::string currentMusic() const override { return m_music; }
    std::vector<std::string> takeEffectsPlayed() override {
        auto e = std::move(m_effects);
        // A moved-from vector has no guaranteed content, so it is cleared to start the next list
        // empty.
        m_effects.clear();
        return e;
    }

private:
    std::string m_music;
    float m_volume = 1.f;
    std::vector<std::string> m_effects;
};

} // namespace wick
