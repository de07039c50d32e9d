/*
 * Plays one music track and a group of short effects by path, keeping each load result in a map so
 * that the resolver and the disk are asked once per path. A null entry records a failure, and
 * later calls for that path stop there. SDL_mixer holds the real playing state, with m_current and
 * m_volume kept beside it for queries and for the next track. Paths of started effects gather in
 * m_played until takeEffectsPlayed collects them.
 */
#include "engine/backends/sdl/sdl_mixer_simple_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/mixer_device.h"
#include "engine/base/log.h"

namespace wick {

SdlMixerSimpleAudio::SdlMixerSimpleAudio(std::shared_ptr<MixerDevice> device, AssetResolver resolve)
    : m_device(std::move(device)), m_resolve(std::move(resolve)) {}

// Playback stops before the buffers go; m_device is released only after this body, so this
// object's hold on the device covers the frees.
SdlMixerSimpleAudio::~SdlMixerSimpleAudio() {
    Mix_HaltMusic();
    Mix_HaltGroup(MixerDevice::kEffectGroup);
    for (auto& [path, m] : m_music)
        if (m)
            Mix_FreeMusic(m);
    for (auto& [path, c] : m_effects)
        if (c)
            Mix_FreeChunk(c);
}

void SdlMixerSimpleAudio::playBackgroundMusic(const std::string& path, bool loop) {
    auto it = m_music.find(path);
    if (it == m_music.end()) {
        const std::string file = m_resolve ? m_resolve(path) : std::string();
        Mix_Music* m = file.empty() ? nullptr : Mix_LoadMUS(file.c_str());
        if (!m)
            logOnce(LogLevel::Warn, "Audio",
                    "cannot play music " + path + (file.empty() ? ": not found" : ": " + std::string(Mix_GetError())));
        it = m_music.emplace(path, m).first;
    }
    // The old track stops even when the new one failed to load, so a missing file gives silence.
    Mix_HaltMusic();
    m_current.clear();
    if (!it->second)
        return;
    Mix_VolumeMusic(static_cast<int>(std::lround(m_volume * MIX_MAX_VOLUME)));
    // Music counts plays, so 1 is once; Mix_PlayChannel below counts repeats, so there 0 is once.
    if (Mix_PlayMusic(it->second, loop ? -1 : 1) != 0) {
        logOnce(LogLevel::Warn, "Audio", "cannot play music " + path + ": " + Mix_GetError());
        return;
    }
    m_current = path;
}

void SdlMixerSimpleAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
    m_current.clear();
}

// m_current keeps its name after a one-shot track ends by itself, so the mixer has to be asked
// too.
bool SdlMixerSimpleAudio::isBackgroundMusicPlaying() const { return !m_current.empty() && Mix_PlayingMusic(); }

std::string SdlMixerSimpleAudio::currentMusic() const { return isBackgroundMusicPlaying() ? m_current : std::string(); }

void SdlMixerSimpleAudio::setBackgroundMusicVolume(float volume) {
    m_volume = std::clamp(volume, 0.f, 1.f);
    Mix_VolumeMusic(static_cast<int>(std::lround(m_volume * MIX_MAX_VOLUME)));
}

Mix_Chunk* SdlMixerSimpleAudio::effect(const std::string& path) {
    if (auto it = m_effects.find(path); it != m_effects.end())
        return it->second;
    const std::string file = m_resolve ? m_resolve(path) : std::string();
    Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    if (!c)
        logOnce(LogLevel::Warn, "Audio",
                "cannot play effect " + path + (file.empty() ? ": not found" : ": " + std::string(Mix_GetError())));
    m_effects.emplace(path, c);
    return c;
}

void SdlMixerSimpleAudio::preloadEffect(const std::string& path) { (void)effect(path); }

unsigned SdlMixerSimpleAudio::playEffect(const std::string& path, bool loop, float, float pan, float gain) {
    Mix_Chunk* c = effect(path);
    if (!c)
        return 0;
    int ch = Mix_GroupAvailable(MixerDevice::kEffectGroup);
    if (ch < 0) {
        ch = Mix_GroupOldest(MixerDevice::kEffectGroup);
        if (ch < 0)
            return 0;
        // Halting drops the old sound's channel effects now; otherwise Mix_PlayChannel would drop
        // them later, together with the panning set below.
        Mix_HaltChannel(ch);
    }
    pan = std::clamp(pan, -1.f, 1.f);
    // Only the side away from the pan gets quieter: pan 0.5 gives left 128 and right 255, pan 0
    // gives 255 on both.
    const auto left = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f + pan)));
    Mix_SetPanning(ch, left, right);
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        logOnce(LogLevel::Warn, "Audio", "cannot play effect " + path + ": " + Mix_GetError());
        return 0;
    }
    m_played.push_back(path);
    // Ids start at 1, which leaves 0 to mean that nothing was played.
    return m_nextEffect++;
}

void SdlMixerSimpleAudio::stopAllEffects() { Mix_HaltGroup(MixerDevice::kEffectGroup); }

std::vector<std::string> SdlMixerSimpleAudio::takeEffectsPlayed() {
    std::vector<std::string> e;
    e.swap(m_played);
    return e;
}

} // namespace wick
