#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio_engine.h"

namespace wick {

class FileUtils;

// Recordings that a page fetches when they are first played. A play of a file that is not among
// the packaged assets yet gets its id at once and stays Initializing (duration unknown, position 0,
// seeks refused) while the browser fetches the file from `baseUrl` + its name; the file is then
// kept under `assetsDir` for the rest of the visit and the play starts on `inner`, paused if it was
// paused meanwhile. A stop during the fetch ends the play (the file is still kept); a fetch that
// fails ends it without a finish callback, as a file that does not decode does. Files already
// there play on `inner` at once. Ids are this engine's own; finish callbacks receive them.
// Names with an absolute path or a ".." part are refused. Main thread only.
class FetchingAudioEngine final : public AudioEngine {
public:
    // `files` finds the assets already there and must outlive the engine.
    FetchingAudioEngine(std::unique_ptr<AudioEngine> inner, const FileUtils& files, std::string assetsDir,
                        std::string baseUrl);
    ~FetchingAudioEngine() override;
    FetchingAudioEngine(const FetchingAudioEngine&) = delete;
    FetchingAudioEngine& operator=(const FetchingAudioEngine&) = delete;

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

    // The browser's answer for `path` (called by the fetch; public for its callback).
    void fetched(const std::string& path, const char* data, size_t size, bool ok);

private:
    struct Play {
        std::string path;
        bool loop = false;
        float volume = 1.f;
        bool paused = false;
        int innerId = kInvalidId; // kInvalidId while the file is being fetched
        FinishCallback onFinish;
    };
    void startInner(int id, Play& play);
    [[nodiscard]] const Play* find(int id) const;

    std::unique_ptr<AudioEngine> m_inner;
    const FileUtils& m_files;
    std::string m_assetsDir;
    std::string m_baseUrl;
    std::map<int, Play> m_plays;
    std::map<std::string, bool> m_fetching; // files asked of the browser, not answered yet
    int m_nextId = 1;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace wick
