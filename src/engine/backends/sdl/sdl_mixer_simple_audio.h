#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/posix/asset_paths.h"
#include "engine/services/simple_audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace wick {

class MixerDevice;

// Music and effects on SDL_mixer. Music streams from its file (one track, looping or once) and
// stays loaded after a stop; effects are decoded once and cached, and play on the effects group's
// free channels (the oldest is cut when all are busy) with their gain and pan. Pitch other than
// 1.0 is not supported and plays unchanged. Main thread only.
class SdlMixerSimpleAudio final : public SimpleAudioEngine {
public:
    SdlMixerSimpleAudio(std::shared_ptr<MixerDevice> device, AssetResolver resolve);
    ~SdlMixerSimpleAudio() override;
    SdlMixerSimpleAudio(const SdlMixerSimpleAudio&) = delete;
    SdlMixerSimpleAudio& operator=(const SdlMixerSimpleAudio&) = delete;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return m_volume; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    [[nodiscard]] std::string currentMusic() const override;
    std::vector<std::string> takeEffectsPlayed() override;

private:
    Mix_Chunk* effect(const std::string& path);

    std::shared_ptr<MixerDevice> m_device;
    AssetResolver m_resolve;
    std::map<std::string, Mix_Music*> m_music;   // null: the file could not be opened
    std::map<std::string, Mix_Chunk*> m_effects; // null: the file could not be decoded
    std::string m_current;
    float m_volume = 1.f;
    std::vector<std::string> m_played;
    unsigned m_nextEffect = 1;
};

} // namespace wick
