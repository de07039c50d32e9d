/*
 * Plays the shared click effect and starts or stops looping scene music, fetching the running
 * engine's audio service on each call and keeping no state of its own.
 */
#include "common/sounds.h"

#include "common/game_util.h"
#include "engine/engine.h"
#include "engine/services/simple_audio_engine.h"

namespace {
constexpr const char* kClickSound = "ef_btn.mp3";
} // namespace

void Sounds::playClick() { wick::Engine::current().simpleAudio().playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f); }

void Sounds::playClickIfSoundOpen() {
    if (GameUtil::isSoundOpen)
        playClick();
}

void Sounds::preloadClick() { wick::Engine::current().simpleAudio().preloadEffect(kClickSound); }

void Sounds::startSceneMusic(const std::string& file, float volume) {
    if (!GameUtil::isSoundOpen)
        return;
    auto& audio = wick::Engine::current().simpleAudio();
    if (audio.isBackgroundMusicPlaying())
        audio.stopBackgroundMusic();
    // Set before the track starts, so that it does not begin at the previous scene's volume.
    if (volume >= 0.f)
        audio.setBackgroundMusicVolume(volume);
    audio.playBackgroundMusic(file, true);
}

void Sounds::stopSceneMusic() {
    auto& audio = wick::Engine::current().simpleAudio();
    if (audio.isBackgroundMusicPlaying())
        audio.stopBackgroundMusic();
}
