/*
 * Opens SDL audio once, splits its channels between recordings and effects, and passes the ends of
 * recording channels to the listening engine. SDL_mixer's finish hook is a plain function, so
 * s_open is how it finds the device; the same pointer makes a second open fail.
 */
#include "engine/backends/sdl/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/backends/sdl/sdl_mixer_audio_engine.h"
#include "engine/base/log.h"

namespace wick {

std::atomic<MixerDevice*> MixerDevice::s_open{nullptr};

std::shared_ptr<MixerDevice> MixerDevice::open() {
    if (s_open.load()) {
        logError("Audio", "the mixer is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logOnce(LogLevel::Warn, "Audio", std::string("no audio subsystem: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logOnce(LogLevel::Warn, "Audio", std::string("no audio device, playing silently: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<MixerDevice> d(new MixerDevice());
    Uint16 format = 0;
    Mix_QuerySpec(&d->m_frequency, &format, &d->m_channels);
    // Uses the format read back from the mixer: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    d->m_bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * d->m_channels;
    Mix_AllocateChannels(kRecordingChannels + kEffectChannels);
    Mix_ReserveChannels(kRecordingChannels);
    Mix_GroupChannels(kRecordingChannels, kRecordingChannels + kEffectChannels - 1, kEffectGroup);
    // Stored before the hook is installed, so the hook finds the device from its first call.
    s_open.store(d.get());
    Mix_ChannelFinished(&MixerDevice::onChannelFinished);
    return d;
}

MixerDevice::~MixerDevice() {
    // Unhooked first, so the halts below report no ends to the listener.
    Mix_ChannelFinished(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    s_open.store(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerDevice::onChannelFinished(int channel) {
    // Audio thread (natural ends) or the thread that halted the channel.
    MixerDevice* d = s_open.load();
    if (!d || channel < 0 || channel >= kRecordingChannels)
        return;
    if (SdlMixerAudioEngine* e = d->m_listener.load())
        e->channelFinished(channel);
}

} // namespace wick
