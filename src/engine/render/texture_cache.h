#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace wick {

class FileUtils;
class ImageDecoder;
class Renderer;

// Images by file name. Synchronous loads decode on the calling (main) thread; asynchronous loads
// read and decode on worker threads (one per core, at most kMostWorkers) and are handed back on the main thread by
// deliverCompleted(), once per request and in request order, also (with a null texture) when the
// file is missing or broken. Where the build has no threads (kThreadsAvailable), deliverCompleted()
// decodes the queued files itself, on the main thread, for about kMainThreadSlice a call (at least
// one file), so a long batch is spread over frames and each frame still draws. Textures stay
// cached until removeAll().
class TextureCache {
public:
    using Callback = std::function<void(std::shared_ptr<Texture>)>;

    // Decoding threads at most: the start-up images are a few dozen, and more threads than that
    // only wait on the disk and each other.
    static constexpr unsigned kMostWorkers = 4;
    // Decoding time per deliverCompleted() where there are no threads, in seconds.
    static constexpr double kMainThreadSlice = 0.012;

    TextureCache(FileUtils& files, ImageDecoder& decoder, Renderer& renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture of `file`, loading it now if needed. Null when the file is missing or
    // cannot be decoded (logged once per file).
    std::shared_ptr<Texture> addImage(const std::string& file);
    // Queues `file` for decoding off the main thread. `callback` runs on the main thread from a
    // later deliverCompleted(); it is skipped if `guard` was given and has expired by then (the
    // scene that asked is gone).
    void addImageAsync(const std::string& file, Callback callback, std::weak_ptr<void> guard = {});
    // Null when `file` is not cached.
    std::shared_ptr<Texture> getTextureForKey(const std::string& file) const;

    // The texture of `file` (as addImage), or when it cannot be loaded its placeholder: a plainly
    // marked grey box (isPlaceholder()) of the size the content lists for that image in
    // kImageSizesFile, or kPlaceholderSide square for an image it does not list, so that what
    // shows the image keeps its place, size and touch area. A placeholder is never cached under
    // the file's name: getTextureForKey and the asynchronous loads still report the failure.
    std::shared_ptr<Texture> imageOrPlaceholder(const std::string& file);
    // "name width height" a line, for every image of the content.
    static constexpr const char* kImageSizesFile = "image-sizes.txt";
    static constexpr int kPlaceholderSide = 64;

    // Delivers finished asynchronous loads in request order. With Delivery::AllQueued it first
    // waits until every request queued before the call has been decoded (headless determinism);
    // with Delivery::FinishedOnly it takes only what is done. Returns the number of callbacks
    // run. Main thread only.
    enum class Delivery { FinishedOnly, AllQueued };
    size_t deliverCompleted(Delivery delivery);
    size_t pendingRequests() const;

    void removeAll();
    size_t cachedCount() const { return m_cache.size(); }

private:
    struct Request {
        unsigned long seq;
        std::string file;
        Callback callback;
        std::weak_ptr<void> guard;
        bool hasGuard;
        std::optional<Image> decoded; // set by the worker
        bool done = false;
        bool alreadyCached = false;
    };
    std::shared_ptr<Texture> upload(const std::string& file, const Image& image);
    // The size kImageSizesFile lists for `file`, read once; nothing for a file it does not list.
    std::optional<std::pair<int, int>> listedSize(const std::string& file);
    std::optional<Image> readAndDecode(const std::string& file) const;
    void workerLoop();
    // Without threads: decodes queued files here until `seconds` have passed (at least one file).
    void decodeHere(double seconds);
    // One more worker while requests wait and there are fewer than the cores allow. Under m_mutex.
    void addWorkerIfUseful();

    FileUtils& m_files;
    ImageDecoder& m_decoder;
    Renderer& m_renderer;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_cache;
    std::optional<std::unordered_map<std::string, std::pair<int, int>>> m_listedSizes; // read at first need
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_placeholders;          // by the file they stand for

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;                  // worker: new work
    std::condition_variable m_finished;              // main: a request finished
    std::deque<std::shared_ptr<Request>> m_requests; // in request order, until delivered
    std::deque<std::shared_ptr<Request>> m_todo;     // waiting for the worker
    unsigned long m_nextSeq = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
    unsigned m_idleWorkers = 0; // waiting for work
};

} // namespace wick
