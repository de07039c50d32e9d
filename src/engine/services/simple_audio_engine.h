#pragma once

#include <string>
#include <vector>

namespace wick {

// Background music (one looping track at a time) and short effects. Paths are asset names
// ("bgmusic_menu.mp3"), resolved through FileUtils. A file that is missing or cannot be decoded
// plays nothing and is logged once. Main thread only.
class SimpleAudioEngine {
public:
    virtual ~SimpleAudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Stops the music. Its decoded data stays loaded so a replay starts at once.
    virtual void stopBackgroundMusic() = 0;
    [[nodiscard]] virtual bool isBackgroundMusicPlaying() const = 0;
    // 0.0 .. 1.0.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    [[nodiscard]] virtual float backgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an effect id (0 when nothing could be played). pitch 1.0 is unchanged, pan -1..1,
    // gain 0..1.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;

    // What a script `dump` reports: the current music file ("" when none) and the effects
    // started since the last call (taken, so each is reported once).
    [[nodiscard]] virtual std::string currentMusic() const = 0;
    virtual std::vector<std::string> takeEffectsPlayed() = 0;
};

} // namespace wick
