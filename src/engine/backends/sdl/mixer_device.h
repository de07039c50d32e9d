#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace wick {

class SdlMixerAudioEngine;

// The opened SDL_mixer device, shared by the music/effects engine and the recordings engine; the
// last holder closes it. Channels 0 .. kRecordingChannels-1 are reserved for recordings, the rest
// form the effects group, and music has its own stream, so halting one kind never halts another.
class MixerDevice {
public:
    static constexpr int kRecordingChannels = 4;
    static constexpr int kEffectChannels = 16;
    static constexpr int kEffectGroup = 1;

    // Null when no audio device opens (the reason is logged once).
    [[nodiscard]] static std::shared_ptr<MixerDevice> open();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    [[nodiscard]] int frequency() const { return m_frequency; }
    [[nodiscard]] int channels() const { return m_channels; }
    [[nodiscard]] int bytesPerFrame() const { return m_bytesPerFrame; }
    [[nodiscard]] double bytesPerSecond() const { return double(m_bytesPerFrame) * m_frequency; }

    // The recordings engine that hears about finished recording channels (audio thread), or null.
    void setRecordingListener(SdlMixerAudioEngine* engine) { m_listener.store(engine); }
    // Forgets `engine` if it is still the listener.
    void clearRecordingListener(SdlMixerAudioEngine* engine) { m_listener.compare_exchange_strong(engine, nullptr); }

private:
    MixerDevice() = default;
    static void onChannelFinished(int channel);

    int m_frequency = 0;
    int m_channels = 0;
    int m_bytesPerFrame = 0;
    std::atomic<SdlMixerAudioEngine*> m_listener{nullptr};
    static std::atomic<MixerDevice*> s_open;
};

} // namespace wick
