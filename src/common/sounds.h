#pragma once

#include <string>

// The click sound and the music policy every scene follows, through the running engine's simple
// audio engine. Main thread only.
class Sounds {
public:
    // "ef_btn.mp3" as an effect (no loop, pitch 1, pan 0, gain 1), whatever the sound switch.
    static void playClick();
    // The same, only while the sound switch (GameUtil::isSoundOpen) is on: the few places that
    // depend on it.
    static void playClickIfSoundOpen();
    static void preloadClick();
    // Scenes with music of their own: when the switch is on, stop what plays, set the volume when
    // `volume` is 0..1 (a negative value leaves it), and loop `file`. Off: nothing happens.
    static void startSceneMusic(const std::string& file, float volume = -1.f);
    // Scenes without music: stop what plays, whatever the switch. The track stays loaded.
    static void stopSceneMusic();
};
