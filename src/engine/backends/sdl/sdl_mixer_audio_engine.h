#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/posix/asset_paths.h"
#include "engine/services/audio_engine.h"

struct Mix_Chunk;

namespace wick {

class MainThreadQueue;
class MixerDevice;

// Recordings on SDL_mixer. Each play decodes its MP3 whole on a worker thread (a long story takes
// a fifth of a second, too long to stall a frame); until the decoded sound arrives through the
// main-thread queue the play is Initializing and its duration unknown, and a file that turns out
// not to decode ends the play without a finish callback. The last two files stay decoded, so
// replaying a story starts at once. A play runs on one of the device's reserved recording
// channels, apart from music and effects.
//
// The position is the number of bytes the mixer has taken from the play, counted on the audio
// thread. A seek starts a chunk that points into the same decoded buffer at the new offset; while
// paused the offset is kept and the play stays paused until resume. A natural end is noticed on
// the audio thread and handed to the main thread through the queue, where the finish callback
// runs once; stop() and a later seek void an end not yet delivered. A looping play that was
// moved by a seek restarts from the top once its end reaches the main thread (a gap of up to a
// frame). Main thread only, apart from the audio-thread hooks.
class SdlMixerAudioEngine final : public AudioEngine {
public:
    // `queue` receives the ends and decoded sounds and must outlive the engine; with none (tests),
    // play2d decodes on the spot and no end is reported.
    SdlMixerAudioEngine(std::shared_ptr<MixerDevice> device, AssetResolver resolve, MainThreadQueue* queue);
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    int play2d(const std::string& path, bool loop, float volume) override;
    void setFinishCallback(int id, FinishCallback callback) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void stopAll() override;
    [[nodiscard]] AudioState getState(int id) const override;
    [[nodiscard]] float getDuration(int id) const override;
    [[nodiscard]] float getCurrentTime(int id) const override;
    bool setCurrentTime(int id, float seconds) override;
    [[nodiscard]] std::vector<PlayInfo> plays() const override;

    // Audio thread (or inside a halt on the main thread): a recording channel stopped.
    void channelFinished(int channel);

    // Waits until every decode started so far has finished and applies the results now, as the
    // queue would on a later frame (tests, and hosts that want a play ready at once).
    void waitForDecodes();

private:
    struct ChannelState {
        std::atomic<int64_t> mixed{0};         // bytes of the current segment taken by the mixer
        std::atomic<uint64_t> generation{0};   // segment running on the channel
        std::atomic<bool> ignoreFinish{false}; // we are halting it ourselves
    };
    struct Play {
        std::string path;
        std::shared_ptr<Mix_Chunk> decoded;
        Mix_Chunk* segment = nullptr; // owned: a view into `decoded` from segmentOffset
        int channel = -1;
        int64_t segmentOffset = 0;  // bytes into `decoded` where the segment starts
        int64_t pendingOffset = -1; // paused after a seek: where resume starts
        bool loop = false;
        bool paused = false;
        float volume = 1.f;
        uint64_t generation = 0;
        FinishCallback onFinish;
    };

    struct Decoded {
        int id;
        std::string path;
        Mix_Chunk* chunk; // null when the file could not be decoded
    };

    static void countMixed(int channel, void* stream, int len, void* udata);
    // Any thread.
    static Mix_Chunk* decodeFile(const std::string& file);
    std::shared_ptr<Mix_Chunk> cached(const std::string& path);
    void remember(const std::string& path, std::shared_ptr<Mix_Chunk> chunk);
    void workerLoop();
    // Decodes `file` for play `id` on the worker (or, in a build without threads, on the main
    // thread at the next frame); the result arrives through the queue.
    void startDecode(int id, const std::string& file);
    void applyDecoded();
    // Puts a decoded play on its channel (or keeps it waiting while paused). False: the play is gone.
    bool begin(int id, std::shared_ptr<Mix_Chunk> chunk);
    [[nodiscard]] int freeChannel() const;
    // Starts the play's audio at `offset` bytes (frame aligned). False when the mixer refuses.
    bool startAt(Play& play, int64_t offset);
    // Halts the play's channel without reporting an end, and frees its segment.
    void halt(Play& play);
    void deliverEnd(int channel, uint64_t generation);
    [[nodiscard]] int64_t positionBytes(const Play& play) const;
    [[nodiscard]] int64_t lengthBytes(const Play& play) const;
    [[nodiscard]] float seconds(int64_t bytes) const;

    std::shared_ptr<MixerDevice> m_device;
    AssetResolver m_resolve;
    MainThreadQueue* const m_queue; // fixed before the audio thread can read it
    std::array<ChannelState, 4> m_channels;
    std::map<int, Play> m_plays;
    std::vector<std::pair<std::string, std::shared_ptr<Mix_Chunk>>> m_decodedCache; // newest last
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // ends posted after our death do nothing
    std::atomic<uint64_t> m_nextGeneration{1};
    int m_nextId = 1;

    // The decoding worker: jobs in, results out, both guarded by m_decodeMutex.
    std::mutex m_decodeMutex;
    std::condition_variable m_decodeWake;
    std::condition_variable m_decodeIdle;
    std::deque<Decoded> m_jobs; // `path` holds the file to read
    std::vector<Decoded> m_results;
    int m_decoding = 0;
    bool m_stopWorker = false;
    std::thread m_worker;
};

} // namespace wick
