#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wick {

enum class AudioState { Error = -1, Initializing = 0, Playing = 1, Paused = 2 };

// Plays recordings with an id per play. Ids are positive and never reused within a run; -1 is the
// invalid id. Times are seconds. Main thread only; finish callbacks arrive on the main thread.
class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    static constexpr float kTimeUnknown = -1.0f;
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    virtual ~AudioEngine() = default;

    // Starts `path` (an asset name such as "chengyu/shou_zhu_dai_tu.mp3"). Returns the new play
    // id, or kInvalidId when the file is missing or cannot be played.
    virtual int play2d(const std::string& path, bool loop, float volume) = 0;
    // Called once when the play reaches its natural end; never after stop(). Replaces any
    // earlier callback for the id.
    virtual void setFinishCallback(int id, FinishCallback callback) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // Ends the play and frees its id; no finish callback follows.
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    // Error for an unknown or ended id.
    [[nodiscard]] virtual AudioState getState(int id) const = 0;
    // Length of the play's file, or kTimeUnknown.
    [[nodiscard]] virtual float getDuration(int id) const = 0;
    [[nodiscard]] virtual float getCurrentTime(int id) const = 0;
    // Moves the position, also while paused. False for an unknown id or a position out of range.
    virtual bool setCurrentTime(int id, float seconds) = 0;

    struct PlayInfo {
        int id;
        std::string path;
        AudioState state;
        float position;
        float duration;
    };
    // The plays that exist now, for a script `dump`.
    [[nodiscard]] virtual std::vector<PlayInfo> plays() const = 0;
};

} // namespace wick
