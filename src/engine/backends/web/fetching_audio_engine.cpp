/*
 * Starts recordings that may still have to be downloaded, and puts its own play ids in front of
 * those of the inner engine. play2d hands a file already present to startInner; otherwise it
 * starts a fetch whose answer travels through answered to fetched, which stores the file and then
 * starts the plays waiting for it. m_plays is the shared state: an entry whose innerId is
 * kInvalidId is still waiting, so pause, resume and setFinishCallback only record their wish
 * there, and startInner passes a pause or a callback on later.
 */
#include "engine/backends/web/fetching_audio_engine.h"

#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/services/file_utils.h"

namespace wick {
namespace {

// Allocated by play2d for one fetch and freed in answered. The engine pointer may be used only
// while `alive` has not expired, since the engine can be destroyed before the browser answers.
struct FetchContext {
    std::weak_ptr<int> alive;
    FetchingAudioEngine* engine;
    std::string path;
};

// Taking ownership first frees the context on success and failure alike. The data belongs to the
// fetch, so fetched() must be done with it before the close. Any status other than 200 counts as a
// failure, even from the success callback.
void answered(emscripten_fetch_t* fetch, bool ok) {
    std::unique_ptr<FetchContext> context(static_cast<FetchContext*>(fetch->userData));
    if (!context->alive.expired())
        context->engine->fetched(context->path, fetch->data, static_cast<size_t>(fetch->numBytes),
                                 ok && fetch->status == 200);
    emscripten_fetch_close(fetch);
}

// The name becomes part of both the address and the path written to. Whole path parts are
// compared, so "a..b.ogg" passes while "sfx/../b.ogg" does not; an empty name is refused too.
bool safeName(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}

} // namespace

FetchingAudioEngine::FetchingAudioEngine(std::unique_ptr<AudioEngine> inner, const FileUtils& files,
                                         std::string assetsDir, std::string baseUrl)
    : m_inner(std::move(inner)), m_files(files), m_assetsDir(std::move(assetsDir)), m_baseUrl(std::move(baseUrl)) {
    // fetched() joins folder and name by plain concatenation. An empty folder stays empty, as a
    // lone slash would turn relative names into absolute ones. The base address gets no such
    // treatment and must bring its own separator.
    if (!m_assetsDir.empty() && m_assetsDir.back() != '/')
        m_assetsDir += '/';
}

// m_alive is declared last and so destroyed first: a callback that arrives while m_inner is being
// torn down already finds it expired.
FetchingAudioEngine::~FetchingAudioEngine() = default;

const FetchingAudioEngine::Play* FetchingAudioEngine::find(int id) const {
    auto it = m_plays.find(id);
    return it == m_plays.end() ? nullptr : &it->second;
}

int FetchingAudioEngine::play2d(const std::string& path, bool loop, float volume) {
    if (!safeName(path)) {
        logOnce(LogLevel::Warn, "Audio", "refused the recording name " + path);
        return kInvalidId;
    }
    const int id = m_nextId++;
    Play& play = m_plays[id];
    play.path = path;
    play.loop = loop;
    play.volume = volume;
    if (!m_files.fullPathForFilename(path).empty()) {
        startInner(id, play);
        // startInner erases the play when the inner engine refuses it, so the id is looked up
        // again and `play` must not be used here.
        return find(id) ? id : kInvalidId;
    }
    // One request serves all plays of the same path: if ids 1 and 2 both ask for "a.ogg" before
    // the answer, only the first starts a fetch, and fetched() then starts both.
    if (!m_fetching.count(path)) {
        m_fetching[path] = true;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.userData = new FetchContext{m_alive, this, path};
        attr.onsuccess = [](emscripten_fetch_t* f) { answered(f, true); };
        attr.onerror = [](emscripten_fetch_t* f) { answered(f, false); };
        emscripten_fetch(&attr, (m_baseUrl + path).c_str());
    }
    return id;
}

void FetchingAudioEngine::fetched(const std::string& path, const char* data, size_t size, bool ok) {
    // Cleared whatever the outcome, so that after a failure the next play of this path asks the
    // browser again.
    m_fetching.erase(path);
    if (ok) {
        const std::string file = m_assetsDir + path;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ok = out && std::fwrite(data, 1, size, out) == size;
        // Buffered bytes may be written only at the close, so its result counts as well.
        if (out && std::fclose(out) != 0)
            ok = false;
        // A partial file left behind could be taken for a finished recording by the next play2d.
        if (!ok)
            std::remove(file.c_str());
    }
    if (!ok)
        logOnce(LogLevel::Warn, "Audio", "cannot fetch the recording " + path);
    for (auto it = m_plays.begin(); it != m_plays.end();) {
        Play& play = it->second;
        const int id = it->first;
        ++it; // startInner may erase the play
        // Skips other recordings and plays that already run on the inner engine, which would
        // otherwise be started twice.
        if (play.path != path || play.innerId != kInvalidId)
            continue;
        if (ok)
            startInner(id, play);
        else
            m_plays.erase(id);
    }
}

// May erase the play, after which the reference is dangling; callers must look the id up again.
void FetchingAudioEngine::startInner(int id, Play& play) {
    play.innerId = m_inner->play2d(play.path, play.loop, play.volume);
    if (play.innerId == kInvalidId) {
        m_plays.erase(id);
        return;
    }
    if (play.paused)
        m_inner->pause(play.innerId);
    // innerId has to be set by now, otherwise setFinishCallback would only store the callback in
    // the play again.
    if (play.onFinish)
        setFinishCallback(id, std::move(play.onFinish));
}

void FetchingAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return;
    if (it->second.innerId == kInvalidId) {
        it->second.onFinish = std::move(callback);
        return;
    }
    // The inner engine keeps the lambda, so it checks this token before touching `this`.
    std::weak_ptr<int> alive = m_alive;
    m_inner->setFinishCallback(it->second.innerId,
                               [this, alive, id, callback = std::move(callback)](int, const std::string& path) {
                                   if (alive.expired())
                                       return;
                                   // Erased before the callback runs, so the callback already sees
                                   // the id as ended and may start a new play. The inner id is
                                   // ignored in favour of ours.
                                   m_plays.erase(id);
                                   if (callback)
                                       callback(id, path);
                               });
}

void FetchingAudioEngine::pause(int id) {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return;
    // Recorded in either state; while the fetch runs, this flag is all that startInner has to go
    // by.
    it->second.paused = true;
    if (it->second.innerId != kInvalidId)
        m_inner->pause(it->second.innerId);
}

void FetchingAudioEngine::resume(int id) {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return;
    it->second.paused = false;
    if (it->second.innerId != kInvalidId)
        m_inner->resume(it->second.innerId);
}

void FetchingAudioEngine::stop(int id) {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return;
    if (it->second.innerId != kInvalidId)
        m_inner->stop(it->second.innerId);
    // Without an entry, the answer to a fetch still under way finds nothing to start for this id.
    m_plays.erase(it);
}

void FetchingAudioEngine::stopAll() {
    m_inner->stopAll();
    m_plays.clear();
}

AudioState FetchingAudioEngine::getState(int id) const {
    const Play* p = find(id);
    // Covers ids never given out as well as plays that were stopped, failed or finished and so
    // erased.
    if (!p)
        return AudioState::Error;
    if (p->innerId == kInvalidId)
        return AudioState::Initializing;
    return m_inner->getState(p->innerId);
}

float FetchingAudioEngine::getDuration(int id) const {
    const Play* p = find(id);
    return p && p->innerId != kInvalidId ? m_inner->getDuration(p->innerId) : kTimeUnknown;
}

float FetchingAudioEngine::getCurrentTime(int id) const {
    const Play* p = find(id);
    return p && p->innerId != kInvalidId ? m_inner->getCurrentTime(p->innerId) : 0.f;
}

bool FetchingAudioEngine::setCurrentTime(int id, float seconds) {
    const Play* p = find(id);
    return p && p->innerId != kInvalidId && m_inner->setCurrentTime(p->innerId, seconds);
}

std::vector<AudioEngine::PlayInfo> FetchingAudioEngine::plays() const {
    std::vector<PlayInfo> out;
    const auto inner = m_inner->plays();
    for (const auto& [id, play] : m_plays) {
        PlayInfo info{id, play.path, AudioState::Initializing, 0.f, kTimeUnknown};
        if (play.innerId != kInvalidId)
            info.state = AudioState::Error; // unless the inner engine still has it
        for (const auto& i : inner)
            if (i.id == play.innerId) {
                // The inner entry replaces the whole record, then gets our id back: inner id 3
                // started for our id 7 is listed as 7.
                info = i;
                info.id = id;
            }
        out.push_back(info);
    }
    return out;
}

} // namespace wick
