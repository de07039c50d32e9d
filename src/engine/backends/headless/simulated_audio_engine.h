#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/backends/posix/asset_paths.h"
#include "engine/services/audio_engine.h"

namespace wick {

// Recordings without a sound device: each play moves along the headless run's virtual clock, and
// its length is read from the MP3 file's headers, so a scripted tour sees the real durations and
// ends. The host calls advance() once per frame with the frame's dt; finish callbacks run from
// there (main thread), once per natural end and never after stop(). A file that is missing or
// not an MP3 is refused (play2d returns kInvalidId). Main thread only.
class SimulatedAudioEngine final : public AudioEngine {
public:
    explicit SimulatedAudioEngine(AssetResolver resolve);

    // Moves every playing play by `seconds` (>= 0) and delivers the ends that were reached.
    void advance(double seconds);

    int play2d(const std::string& path, bool loop, float volume) override;
    void setFinishCallback(int id, FinishCallback callback) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void stopAll() override;
    AudioState getState(int id) const override;
    float getDuration(int id) const override;
    float getCurrentTime(int id) const override;
    bool setCurrentTime(int id, float seconds) override;
    std::vector<PlayInfo> plays() const override;

private:
    struct Play {
        std::string path;
        double duration = 0.0;
        double position = 0.0;
        bool loop = false;
        bool paused = false;
        FinishCallback onFinish;
    };
    // Length in seconds of an asset, read once per name; negative when it cannot be played.
    double durationOf(const std::string& path);

    AssetResolver m_resolve;
    std::map<int, Play> m_plays;                // ordered by id for dumps
    std::vector<std::pair<int, Play>> m_ending; // ends being delivered by advance()
    std::unordered_map<std::string, double> m_durations;
    int m_nextId = 1;
};

} // namespace wick
