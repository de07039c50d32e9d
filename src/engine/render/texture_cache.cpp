/*
 * Turns image files into renderer textures and keeps them by file name. A direct load reads,
 * decodes and uploads within the call. An asynchronous one puts the same request in two queues:
 * workers take it from `m_todo` and decode it, while `m_requests` keeps the order in which
 * deliverCompleted uploads and runs callbacks on its caller's thread. `m_mutex` guards both
 * queues, the idle count and each request's result; the texture maps are used without it, so the
 * workers stay away from them.
 */
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/threads.h"
#include "engine/render/image_decoder.h"
#include "engine/render/renderer.h"
#include "engine/services/file_utils.h"

namespace wick {

TextureCache::TextureCache(FileUtils& files, ImageDecoder& decoder, Renderer& renderer)
    : m_files(files), m_decoder(decoder), m_renderer(renderer) {}

TextureCache::~TextureCache() {
    {
        // Set under the lock, so a worker that has just checked its wait condition cannot miss the
        // stop and sleep on. A decode in progress is finished before the join; requests still
        // queued get no callback.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

// Runs on the workers without the lock, several at a time, so it must not touch the maps or the
// renderer. A file not found, not readable or not decodable gives nullopt.
std::optional<Image> TextureCache::readAndDecode(const std::string& file) const {
    const std::string path = m_files.fullPathForFilename(file);
    if (path.empty())
        return std::nullopt;
    auto bytes = m_files.readFile(path);
    if (!bytes)
        return std::nullopt;
    return m_decoder.decode(*bytes);
}

std::shared_ptr<Texture> TextureCache::upload(const std::string& file, const Image& image) {
    auto tex = m_renderer.createTexture(image);
    if (!tex)
        return nullptr;
    tex->setSourceFile(file);
    m_cache[file] = tex;
    return tex;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    if (auto it = m_cache.find(file); it != m_cache.end())
        return it->second;
    auto image = readAndDecode(file);
    // A failure is not stored, so the next call for this file tries the disk again.
    if (!image) {
        logOnce(LogLevel::Warn, "TextureCache", "cannot load image " + file);
        return nullptr;
    }
    return upload(file, *image);
}

std::optional<std::pair<int, int>> TextureCache::listedSize(const std::string& file) {
    if (!m_listedSizes) {
        // Made before the list is looked for: if it is missing, the empty map stays and later
        // calls do not search again.
        m_listedSizes.emplace();
        const std::string path = m_files.fullPathForFilename(kImageSizesFile);
        if (auto bytes = path.empty() ? std::nullopt : m_files.readFile(path)) {
            std::istringstream lines(std::string(bytes->begin(), bytes->end()));
            std::string name;
            int w = 0, h = 0;
            // A line that does not read as a name and two sides within what a renderer draws
            // is skipped.
            while (lines >> name >> w >> h)
                if (w > 0 && h > 0 && w <= kMaxOutputSide && h <= kMaxOutputSide)
                    m_listedSizes->emplace(name, std::make_pair(w, h));
        }
    }
    if (auto it = m_listedSizes->find(file); it != m_listedSizes->end())
        return it->second;
    return std::nullopt;
}

std::shared_ptr<Texture> TextureCache::imageOrPlaceholder(const std::string& file) {
    if (auto tex = addImage(file))
        return tex;
    auto& placeholder = m_placeholders[file];
    if (!placeholder) {
        // Light grey with a dark frame and diagonals: plainly not art, yet the element can be found.
        const auto [w, h] = listedSize(file).value_or(std::make_pair(kPlaceholderSide, kPlaceholderSide));
        Image image(w, h);
        // A fortieth of the shorter side, held to 1..3 pixels: 200 x 120 gives 3, 60 x 30 gives 1.
        const int frame = std::clamp(std::min(w, h) / 40, 1, 3);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool edge = x < frame || y < frame || x >= w - frame || y >= h - frame;
                // Zero on the line from the top left corner to the bottom right. At 200 x 100 in
                // row 50 it is x * 100 - 10000, and with a reach of 200 the pixels x = 99 to 101
                // are dark.
                const int onDiagonal = x * h - y * w;
                const int onOther = x * h - (h - 1 - y) * w;
                const int reach = std::max(w, h); // about a pixel either side of the line
                const bool diagonal = std::abs(onDiagonal) < reach || std::abs(onOther) < reach;
                const uint8_t grey = edge || diagonal ? 90 : 205;
                uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = grey;
                p[3] = 255;
            }
        }
        placeholder = m_renderer.createTexture(image);
        if (!placeholder)
            return nullptr;
        placeholder->setSourceFile(file);
        placeholder->setPlaceholder(true);
    }
    return placeholder;
}

void TextureCache::addImageAsync(const std::string& file, Callback callback, std::weak_ptr<void> guard) {
    auto req = std::make_shared<Request>();
    req->file = file;
    req->callback = std::move(callback);
    // A weak_ptr that owns nothing orders equal to an empty one: that is "no guard given".
    const std::weak_ptr<void> none;
    req->hasGuard = guard.owner_before(none) || none.owner_before(guard);
    req->guard = std::move(guard);
    // A cached file still goes through `m_requests`, so its callback comes from deliverCompleted
    // in turn and not from inside this call.
    req->alreadyCached = m_cache.count(file) > 0;
    {
        std::lock_guard lock(m_mutex);
        req->seq = m_nextSeq++;
        m_requests.push_back(req);
        if (req->alreadyCached) {
            req->done = true;
        } else {
            m_todo.push_back(req);
            addWorkerIfUseful();
        }
    }
    m_wake.notify_one();
}

// Call with `m_mutex` held. A thread is added only when more jobs are queued than workers are
// waiting: with two idle, a third queued job starts one, up to the limit below.
void TextureCache::addWorkerIfUseful() {
    if (!kThreadsAvailable || m_idleWorkers >= m_todo.size())
        return;
    // hardware_concurrency may return 0 when the count is unknown; one worker must still be
    // allowed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (m_workers.size() >= std::min(cores, kMostWorkers))
        return;
    try {
        m_workers.emplace_back([this] { workerLoop(); });
    } catch (const std::system_error&) {
        if (m_workers.empty())
            throw; // no thread at all: the loads could never finish
        // The workers there are take the queue.
    }
}

void TextureCache::workerLoop() {
    for (;;) {
        std::shared_ptr<Request> req;
        {
            std::unique_lock lock(m_mutex);
            ++m_idleWorkers;
            m_wake.wait(lock, [this] { return m_stop || !m_todo.empty(); });
            --m_idleWorkers;
            // Checked before taking a job, so stopping leaves the rest of the queue undecoded.
            if (m_stop)
                break;
            req = m_todo.front();
            m_todo.pop_front();
        }
        // Decoded with the lock released, so that other workers and new requests are not held up.
        auto image = readAndDecode(req->file);
        {
            std::lock_guard lock(m_mutex);
            req->decoded = std::move(image);
            req->done = true;
        }
        m_finished.notify_all();
    }
    m_decoder.threadEnding();
}

// Takes no lock, as it is used only where there are no threads. The time is checked after each
// image, so every call gets at least one done however short the slice.
void TextureCache::decodeHere(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (!m_todo.empty()) {
        auto req = m_todo.front();
        m_todo.pop_front();
        req->decoded = readAndDecode(req->file);
        req->done = true;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            break;
    }
}

size_t TextureCache::deliverCompleted(Delivery delivery) {
    if constexpr (!kThreadsAvailable)
        decodeHere(delivery == Delivery::AllQueued ? std::numeric_limits<double>::infinity() : kMainThreadSlice);
    std::deque<std::shared_ptr<Request>> ready;
    {
        std::unique_lock lock(m_mutex);
        if (delivery == Delivery::AllQueued && !m_requests.empty()) {
            // Waits only for what was queued at this point. Numbers rise along `m_requests`, so
            // the check can end at the first later one.
            const unsigned long last = m_requests.back()->seq;
            m_finished.wait(lock, [&] {
                for (const auto& r : m_requests) {
                    if (r->seq > last)
                        break;
                    if (!r->done)
                        return false;
                }
                return true;
            });
        }
        // Stops at the first unfinished request, so callbacks keep the request order: if A is
        // still decoding, a finished B behind it waits. Moving them to `ready` lets callbacks run
        // without the lock and queue more images.
        while (!m_requests.empty() && m_requests.front()->done) {
            ready.push_back(m_requests.front());
            m_requests.pop_front();
        }
    }
    size_t delivered = 0;
    for (auto& req : ready) {
        std::shared_ptr<Texture> tex;
        if (auto it = m_cache.find(req->file); it != m_cache.end())
            tex = it->second;
        else if (req->decoded)
            tex = upload(req->file, *req->decoded);
        else if (req->alreadyCached)
            tex = addImage(req->file); // it was cached at the request but dropped since
        // The texture holds the pixels now; keeping the decoded copy until every request of the
        // batch is delivered would hold all the start-up images twice.
        req->decoded.reset();
        if (!tex && !req->alreadyCached)
            logOnce(LogLevel::Warn, "TextureCache", "cannot load image " + req->file);
        // Checked right before each callback, since an earlier one in the batch may have destroyed
        // this owner. The texture is already cached by then, and the skipped request is not
        // counted.
        if (req->hasGuard && req->guard.expired())
            continue;
        if (req->callback) {
            // `tex` is null when the image could not be loaded.
            req->callback(tex);
            ++delivered;
        }
    }
    return delivered;
}

// Includes requests already decoded but not yet taken for delivery.
size_t TextureCache::pendingRequests() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& file) const {
    auto it = m_cache.find(file);
    return it == m_cache.end() ? nullptr : it->second;
}

// Drops only the cache's own references: textures still held elsewhere live on, and queued
// requests are still delivered.
void TextureCache::removeAll() {
    m_cache.clear();
    m_placeholders.clear();
}

} // namespace wick
