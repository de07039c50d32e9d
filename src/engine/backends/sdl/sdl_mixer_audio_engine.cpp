/*
 * Plays recordings on the mixer channels reserved for them. play2d reserves a channel and takes
 * the samples from a small cache or has them decoded; begin and startAt then set the channel
 * going. Finished decodes and finished channels come back through the main-thread queue to
 * applyDecoded and deliverEnd, which update the table of plays. The worker and the audio callbacks
 * never touch that table: they share only mutex-guarded lists and per-channel atomics. A
 * generation number, renewed at each start, ties an end notice to the start it belongs to.
 */
#include "engine/backends/sdl/sdl_mixer_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/mixer_device.h"
#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/base/threads.h"

namespace wick {

static_assert(MixerDevice::kRecordingChannels == 4, "one ChannelState per reserved channel");

SdlMixerAudioEngine::SdlMixerAudioEngine(std::shared_ptr<MixerDevice> device, AssetResolver resolve,
                                         MainThreadQueue* queue)
    : m_device(std::move(device)), m_resolve(std::move(resolve)), m_queue(queue) {
    m_device->setRecordingListener(this);
}

// The order matters. The worker is joined first, since a decode in progress still adds its chunk
// to m_results; jobs not yet begun are dropped. Then the results nobody applied are freed, the
// channels halted and the listener cleared. Callbacks still waiting in the queue hold only a weak
// reference to m_alive and do nothing once it is gone.
SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    {
        std::lock_guard lock(m_decodeMutex);
        m_stopWorker = true;
    }
    m_decodeWake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    for (auto& r : m_results)
        if (r.chunk)
            Mix_FreeChunk(r.chunk);
    stopAll();
    m_device->clearRecordingListener(this);
}

// Registered as a channel effect, but it leaves the samples alone and just adds up the bytes
// mixed, from which positionBytes works out the play position. Relaxed order is enough because no
// other data depends on this counter.
void SdlMixerAudioEngine::countMixed(int, void*, int len, void* udata) {
    static_cast<ChannelState*>(udata)->mixed.fetch_add(len, std::memory_order_relaxed);
}

// Can run on the audio thread, where SDL_mixer functions must not be called, so it only posts a
// notice. The generation is read now, not when the notice is handled, so that a later start on the
// same channel is not mistaken for the one that ended.
void SdlMixerAudioEngine::channelFinished(int channel) {
    ChannelState& cs = m_channels[static_cast<size_t>(channel)];
    if (cs.ignoreFinish.load())
        return;
    MainThreadQueue* q = m_queue;
    if (!q)
        return;
    const uint64_t gen = cs.generation.load();
    std::weak_ptr<int> alive = m_alive;
    q->post([this, alive, channel, gen] {
        if (alive.lock())
            deliverEnd(channel, gen);
    });
}

// Gives the samples converted to the device's output format, which is why offsets elsewhere can be
// counted in device frames. Null when the file cannot be opened or decoded, or holds no samples.
// The 1 makes the loader close rw, also on failure. The caller owns the chunk.
Mix_Chunk* SdlMixerAudioEngine::decodeFile(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (c && c->alen == 0) {
        Mix_FreeChunk(c);
        return nullptr;
    }
    return c;
}

// A hit moves to the back, which keeps the list ordered from least to most recently used.
std::shared_ptr<Mix_Chunk> SdlMixerAudioEngine::cached(const std::string& path) {
    for (auto it = m_decodedCache.begin(); it != m_decodedCache.end(); ++it) {
        if (it->first == path) {
            auto entry = std::move(*it);
            m_decodedCache.erase(it);
            m_decodedCache.push_back(std::move(entry));
            return m_decodedCache.back().second;
        }
    }
    return nullptr;
}

// Keeps two recordings: with A and B stored, adding C drops A. A play that still uses A holds its
// own share, so its samples stay valid.
void SdlMixerAudioEngine::remember(const std::string& path, std::shared_ptr<Mix_Chunk> chunk) {
    if (cached(path))
        return;
    m_decodedCache.emplace_back(path, std::move(chunk));
    if (m_decodedCache.size() > 2)
        m_decodedCache.erase(m_decodedCache.begin());
}

// Holds the mutex except while decoding, so the main thread can queue jobs meanwhile. Stopping is
// tested before the job list, so shutdown does not work through the remaining jobs.
void SdlMixerAudioEngine::workerLoop() {
    std::unique_lock lock(m_decodeMutex);
    for (;;) {
        m_decodeWake.wait(lock, [&] { return m_stopWorker || !m_jobs.empty(); });
        if (m_stopWorker) {
            // SDL keeps per-thread state (its error text) that only an SDL thread frees itself.
            SDL_TLSCleanup();
            return;
        }
        Decoded job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Marks a job that has left m_jobs but has no result yet; without it waitForDecodes would
        // take the empty list for idle.
        ++m_decoding;
        lock.unlock();
        job.chunk = decodeFile(job.path);
        lock.lock();
        --m_decoding;
        m_results.push_back(std::move(job));
        if (MainThreadQueue* q = m_queue) {
            std::weak_ptr<int> alive = m_alive;
            q->post([this, alive] {
                if (alive.lock())
                    applyDecoded();
            });
        }
        m_decodeIdle.notify_all();
    }
}

// Applies the results at once instead of waiting for the posted calls, which then find an empty
// list.
void SdlMixerAudioEngine::waitForDecodes() {
    {
        std::unique_lock lock(m_decodeMutex);
        m_decodeIdle.wait(lock, [&] { return m_jobs.empty() && m_decoding == 0; });
    }
    applyDecoded();
}

// Takes the whole list under the lock and works on it unlocked, so starting plays does not hold up
// the worker. A failed decode removes its play without calling onFinish.
void SdlMixerAudioEngine::applyDecoded() {
    std::vector<Decoded> results;
    {
        std::lock_guard lock(m_decodeMutex);
        results.swap(m_results);
    }
    for (auto& r : results) {
        auto it = m_plays.find(r.id);
        if (!r.chunk) {
            logOnce(LogLevel::Warn, "Audio",
                    "cannot decode " + (it != m_plays.end() ? it->second.path : std::string("a recording")));
            if (it != m_plays.end())
                m_plays.erase(it);
            continue;
        }
        // Wrapped before the check below, so the chunk of a play that was stopped meanwhile is
        // freed on continue.
        std::shared_ptr<Mix_Chunk> chunk(r.chunk, Mix_FreeChunk);
        if (it == m_plays.end())
            continue; // stopped while it was decoding
        remember(it->second.path, chunk);
        begin(r.id, std::move(chunk));
    }
}

// Hands the samples to the play and starts it, unless it was paused while decoding. A play that
// cannot start is erased, so its id is no longer valid after false.
bool SdlMixerAudioEngine::begin(int id, std::shared_ptr<Mix_Chunk> chunk) {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return false;
    Play& p = it->second;
    p.decoded = std::move(chunk);
    if (p.paused) {
        p.pendingOffset = 0; // resume starts it
        return true;
    }
    if (startAt(p, 0))
        return true;
    m_plays.erase(it);
    return false;
}

// Asks the table and not the mixer, because a play that is paused or still decoding owns its
// channel although nothing sounds on it.
int SdlMixerAudioEngine::freeChannel() const {
    for (int ch = 0; ch < MixerDevice::kRecordingChannels; ++ch) {
        bool used = false;
        for (const auto& [id, p] : m_plays)
            used = used || p.channel == ch;
        if (!used)
            return ch;
    }
    return -1;
}

// Starts p at a byte offset, rounded down to a whole frame: with 4-byte frames 10 becomes 8. The
// channel must be idle and p.segment already released, because both are taken over here. False
// means the mixer refused and nothing is playing.
bool SdlMixerAudioEngine::startAt(Play& p, int64_t offset) {
    const int64_t length = lengthBytes(p);
    const int64_t frame = m_device->bytesPerFrame();
    offset = std::clamp<int64_t>(offset - offset % frame, 0, length);
    ChannelState& cs = m_channels[static_cast<size_t>(p.channel)];
    Mix_Chunk* play = p.decoded.get();
    if (offset > 0) {
        if (offset >= length) {
            // Nothing left to play: the end is reached now.
            p.segmentOffset = length;
            p.generation = m_nextGeneration++;
            cs.generation.store(p.generation);
            cs.mixed.store(0);
            p.pendingOffset = -1;
            // Posted instead of delivered here, so a seek to the end returns before onFinish runs.
            // The fresh generation lets deliverEnd find the play.
            const int channel = p.channel;
            const uint64_t gen = p.generation;
            std::weak_ptr<int> alive = m_alive;
            if (MainThreadQueue* q = m_queue)
                q->post([this, alive, channel, gen] {
                    if (alive.lock())
                        deliverEnd(channel, gen);
                });
            return true;
        }
        // The segment points into the decoded samples without copying them, so p.decoded must
        // outlive it.
        p.segment = Mix_QuickLoad_RAW(p.decoded->abuf + offset, static_cast<Uint32>(length - offset));
        if (!p.segment)
            return false;
        play = p.segment;
    }
    p.segmentOffset = offset;
    p.pendingOffset = -1;
    // A new number makes an end notice still queued from an earlier start miss in deliverEnd. It
    // is stored before the channel starts, since the audio thread may read it as soon as sound
    // runs.
    p.generation = m_nextGeneration++;
    cs.generation.store(p.generation);
    cs.mixed.store(0);
    // The channel is idle here, so the counter stays registered until this segment ends.
    Mix_RegisterEffect(p.channel, &SdlMixerAudioEngine::countMixed, nullptr, &cs);
    // Volume is limited to 0..1 and scaled to the mixer's range: 0.5 gives 64 of 128.
    Mix_Volume(p.channel, static_cast<int>(std::lround(std::clamp(p.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // A loop restarts from the top of the file: a segment plays once, then deliverEnd loops.
    const int loops = p.loop && offset == 0 ? -1 : 0;
    if (Mix_PlayChannel(p.channel, play, loops) < 0) {
        logOnce(LogLevel::Warn, "Audio", std::string("cannot play a recording: ") + Mix_GetError());
        Mix_UnregisterAllEffects(p.channel);
        if (p.segment) {
            Mix_FreeChunk(p.segment);
            p.segment = nullptr;
        }
        return false;
    }
    return true;
}

// Mix_HaltChannel reports the channel as finished from inside the call; ignoreFinish keeps that
// from looking like a natural end. Generation 0 means no play, and deliverEnd drops it. The
// segment is freed only after the halt, because the mixer reads from it until then.
void SdlMixerAudioEngine::halt(Play& p) {
    ChannelState& cs = m_channels[static_cast<size_t>(p.channel)];
    cs.ignoreFinish.store(true);
    Mix_HaltChannel(p.channel);
    cs.ignoreFinish.store(false);
    cs.generation.store(0);
    if (p.segment) {
        Mix_FreeChunk(p.segment);
        p.segment = nullptr;
    }
}

// Returns an id as soon as the play is in the table, which also reserves its channel, so it can be
// paused or stopped while decoding. kInvalidId means no free channel, no such file, or a failure
// noticed at once. When the decode runs later, a failure shows as the id turning to
// AudioState::Error.
int SdlMixerAudioEngine::play2d(const std::string& path, bool loop, float volume) {
    const int channel = freeChannel();
    if (channel < 0) {
        logOnce(LogLevel::Warn, "Audio", "every recording channel is busy");
        return kInvalidId;
    }
    std::shared_ptr<Mix_Chunk> decoded = cached(path);
    std::string file;
    if (!decoded) {
        file = m_resolve ? m_resolve(path) : std::string();
        if (file.empty()) {
            logOnce(LogLevel::Warn, "Audio", "recording not found: " + path);
            return kInvalidId;
        }
    }
    const int id = m_nextId++;
    Play p;
    p.path = path;
    p.channel = channel;
    p.loop = loop;
    p.volume = volume;
    m_plays.emplace(id, std::move(p));
    if (decoded) {
        return begin(id, std::move(decoded)) ? id : kInvalidId;
    }
    if (!m_queue) {
        // Nobody would hand a worker's result back: decode here.
        Mix_Chunk* c = decodeFile(file);
        if (!c) {
            logOnce(LogLevel::Warn, "Audio", "cannot decode " + path + ": " + Mix_GetError());
            m_plays.erase(id);
            return kInvalidId;
        }
        std::shared_ptr<Mix_Chunk> chunk(c, Mix_FreeChunk);
        remember(path, chunk);
        return begin(id, std::move(chunk)) ? id : kInvalidId;
    }
    startDecode(id, file);
    return id;
}

void SdlMixerAudioEngine::startDecode(int id, const std::string& file) {
    if constexpr (!kThreadsAvailable) {
        // No worker in this build: the decode runs on the main thread at the next frame, so
        // play2d still returns at once and the play is Initializing until then.
        m_jobs.push_back({id, file, nullptr});
        std::weak_ptr<int> alive = m_alive;
        m_queue->post([this, alive] {
            if (!alive.lock())
                return;
            // One call empties the list, so calls posted for other jobs of the same frame find
            // nothing to do.
            while (!m_jobs.empty()) {
                Decoded job = std::move(m_jobs.front());
                m_jobs.pop_front();
                job.chunk = decodeFile(job.path);
                m_results.push_back(std::move(job));
            }
            applyDecoded();
        });
        return;
    }
    {
        std::lock_guard lock(m_decodeMutex);
        m_jobs.push_back({id, file, nullptr});
        // The thread is created with the first job. The job is queued before that, and the worker
        // checks the list before sleeping, so it cannot miss it.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { workerLoop(); });
    }
    m_decodeWake.notify_one();
}

// Handles an end on the main thread. A looping play gets here after a seek, when its single-pass
// segment runs out, and starts again from 0; if that fails it ends like any other.
void SdlMixerAudioEngine::deliverEnd(int channel, uint64_t generation) {
    if (generation == 0)
        return;
    auto it = std::find_if(m_plays.begin(), m_plays.end(), [&](const auto& e) {
        return e.second.channel == channel && e.second.generation == generation;
    });
    if (it == m_plays.end())
        return; // stopped, or moved by a seek after this end was noticed
    Play& p = it->second;
    if (p.loop) {
        halt(p);
        if (startAt(p, 0))
            return;
    }
    const int id = it->first;
    halt(p);
    // Moved out and erased before the callback, so onFinish may start a new play on the freed
    // channel or stop others without disturbing this function.
    Play ended = std::move(p);
    m_plays.erase(it);
    if (ended.onFinish)
        ended.onFinish(id, ended.path);
}

void SdlMixerAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (auto it = m_plays.find(id); it != m_plays.end())
        it->second.onFinish = std::move(callback);
}

// While the recording is still decoding the flag is what counts: begin sees it and holds the start
// back.
void SdlMixerAudioEngine::pause(int id) {
    auto it = m_plays.find(id);
    if (it == m_plays.end() || it->second.paused)
        return;
    it->second.paused = true;
    Mix_Pause(it->second.channel);
}

void SdlMixerAudioEngine::resume(int id) {
    auto it = m_plays.find(id);
    if (it == m_plays.end() || !it->second.paused)
        return;
    Play& p = it->second;
    p.paused = false;
    // A pending offset means the channel was never started or was halted by a seek, so it needs a
    // real start; otherwise the mixer holds the channel in mid-play and just continues.
    if (p.decoded && p.pendingOffset >= 0) {
        if (!startAt(p, p.pendingOffset))
            logOnce(LogLevel::Warn, "Audio", "cannot resume " + p.path);
    } else {
        Mix_Resume(p.channel);
    }
}

void SdlMixerAudioEngine::stop(int id) {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return;
    halt(it->second);
    m_plays.erase(it);
}

void SdlMixerAudioEngine::stopAll() {
    for (auto& [id, p] : m_plays)
        halt(p);
    m_plays.clear();
}

// Ids that finished, were stopped or never existed all give Error. A play still decoding is
// Initializing even when paused.
AudioState SdlMixerAudioEngine::getState(int id) const {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return AudioState::Error;
    if (!it->second.decoded)
        return AudioState::Initializing;
    return it->second.paused ? AudioState::Paused : AudioState::Playing;
}

int64_t SdlMixerAudioEngine::lengthBytes(const Play& p) const {
    return p.decoded ? static_cast<int64_t>(p.decoded->alen) : 0;
}

// A pending offset wins, because the channel is not running then. The counter sums all passes of a
// loop: with 1000 bytes, 2300 mixed gives 300. After a seek to 400 there is no wrapping; 600 mixed
// gives 1000, and the position stays there until deliverEnd restarts the loop.
int64_t SdlMixerAudioEngine::positionBytes(const Play& p) const {
    const int64_t length = lengthBytes(p);
    if (p.pendingOffset >= 0)
        return p.pendingOffset;
    int64_t pos = p.segmentOffset + m_channels[static_cast<size_t>(p.channel)].mixed.load(std::memory_order_relaxed);
    if (p.loop && length > 0 && p.segmentOffset == 0)
        pos %= length;
    return std::min(pos, length);
}

float SdlMixerAudioEngine::seconds(int64_t bytes) const {
    return static_cast<float>(static_cast<double>(bytes) / m_device->bytesPerSecond());
}

float SdlMixerAudioEngine::getDuration(int id) const {
    auto it = m_plays.find(id);
    return it == m_plays.end() || !it->second.decoded ? kTimeUnknown : seconds(lengthBytes(it->second));
}

float SdlMixerAudioEngine::getCurrentTime(int id) const {
    auto it = m_plays.find(id);
    return it == m_plays.end() ? 0.f : seconds(positionBytes(it->second));
}

// Refused while the length is still unknown, that is, before decoding is done. The negated
// comparison also turns away NaN.
bool SdlMixerAudioEngine::setCurrentTime(int id, float secs) {
    auto it = m_plays.find(id);
    if (it == m_plays.end() || !it->second.decoded || !(secs >= 0.f) || !std::isfinite(secs))
        return false;
    Play& p = it->second;
    const int64_t length = lengthBytes(p);
    const double wanted = static_cast<double>(secs) * m_device->bytesPerSecond();
    // A position given as the rounded duration still counts as the end. Compared before the
    // conversion, so a huge value cannot overflow into a valid one.
    if (wanted > static_cast<double>(length + m_device->bytesPerFrame() * 64))
        return false;
    // With 4-byte frames the tolerance above is 256 bytes; a target inside it is cut back to the
    // length, and startAt then treats it as the end.
    const auto offset = static_cast<int64_t>(std::llround(wanted));
    const int64_t frame = m_device->bytesPerFrame();
    const int64_t target = std::min(offset - offset % frame, length);
    halt(p);
    if (p.paused) {
        // Resume starts the segment; until then the position is the one asked for.
        p.pendingOffset = target;
        return true;
    }
    if (!startAt(p, target)) {
        // Left paused at the target, so a later resume tries the start again.
        p.pendingOffset = target;
        p.paused = true;
        return false;
    }
    return true;
}

std::vector<AudioEngine::PlayInfo> SdlMixerAudioEngine::plays() const {
    std::vector<PlayInfo> out;
    for (const auto& [id, p] : m_plays)
        out.push_back(
            {id, p.path, getState(id), seconds(positionBytes(p)), p.decoded ? seconds(lengthBytes(p)) : kTimeUnknown});
    return out;
}

} // namespace wick
