/*
 * Remembers the current music and the effects played since the last takeEffectsPlayed(). exists()
 * decides for both whether a path is recorded, by asking the resolver for a file name.
 */
#include "engine/backends/headless/simulated_simple_audio.h"

#include <algorithm>

#include "engine/base/log.h"

namespace wick {

SimulatedSimpleAudio::SimulatedSimpleAudio(AssetResolver resolve) : m_resolve(std::move(resolve)) {}

// Without a resolver every path counts as missing. `what` is only the word that starts the log
// message.
bool SimulatedSimpleAudio::exists(const std::string& path, const char* what) const {
    if (m_resolve && !m_resolve(path).empty())
        return true;
    logOnce(LogLevel::Warn, "Audio", std::string(what) + " not found: " + path);
    return false;
}

void SimulatedSimpleAudio::playBackgroundMusic(const std::string& path, bool) {
    // A new track replaces the old one even when it cannot start, as on the mixer.
    m_music = exists(path, "music") ? path : std::string();
}

void SimulatedSimpleAudio::stopBackgroundMusic() { m_music.clear(); }

void SimulatedSimpleAudio::setBackgroundMusicVolume(float volume) { m_volume = std::clamp(volume, 0.f, 1.f); }

void SimulatedSimpleAudio::preloadEffect(const std::string& path) { (void)exists(path, "effect"); }

unsigned SimulatedSimpleAudio::playEffect(const std::string& path, bool, float, float, float) {
    // Ids start at 1, so 0 tells the caller that the effect was refused.
    if (!exists(path, "effect"))
        return 0;
    m_effects.push_back(path);
    return m_nextEffect++;
}

std::vector<std::string> SimulatedSimpleAudio::takeEffectsPlayed() {
    std::vector<std::string> e;
    // The swap leaves m_effects empty, so an effect is handed out once.
    e.swap(m_effects);
    return e;
}

} // namespace wick
