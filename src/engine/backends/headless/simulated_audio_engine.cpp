/*
 * Keeps a table of plays by id and moves their positions by the time the caller passes in.
 * play2d() gets a length from durationOf(), which caches the ones it could read, and adds an entry
 * that the other calls look up by id. advance() first moves finished plays from m_plays to
 * m_ending and then runs their callbacks from there. stop() and stopAll() work on both containers,
 * which lets a callback cancel another one still waiting.
 */
#include "engine/backends/headless/simulated_audio_engine.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/backends/headless/mp3_info.h"
#include "engine/base/log.h"

namespace wick {

SimulatedAudioEngine::SimulatedAudioEngine(AssetResolver resolve) : m_resolve(std::move(resolve)) {}

double SimulatedAudioEngine::durationOf(const std::string& path) {
    if (auto it = m_durations.find(path); it != m_durations.end())
        return it->second;
    // Stays negative when the path does not resolve or the file has no positive length, and
    // play2d() takes that as a refusal. Neither case is cached, so the next play of the same path
    // tries again.
    double duration = -1.0;
    const std::string file = m_resolve ? m_resolve(path) : std::string();
    if (file.empty()) {
        logOnce(LogLevel::Warn, "Audio", "recording not found: " + path);
    } else {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto info = readMp3Info(bytes);
        if (info && info->durationSeconds() > 0.0)
            duration = info->durationSeconds();
        else
            logOnce(LogLevel::Warn, "Audio", "not a playable MP3: " + path);
    }
    // A missing file is not remembered: it may still be written (a download, a test fixture).
    if (duration > 0.0)
        m_durations.emplace(path, duration);
    return duration;
}

int SimulatedAudioEngine::play2d(const std::string& path, bool loop, float) {
    const double duration = durationOf(path);
    if (duration <= 0.0)
        return kInvalidId;
    const int id = m_nextId++;
    Play p;
    p.path = path;
    p.duration = duration;
    p.loop = loop;
    m_plays.emplace(id, std::move(p));
    return id;
}

void SimulatedAudioEngine::advance(double seconds) {
    // Written as a negation so that NaN also becomes 0. A zero step still runs the loop, so a play
    // that setCurrentTime() put at its end finishes here.
    if (!(seconds > 0.0))
        seconds = 0.0;
    // A member and not a local list, because stop() and stopAll() must reach these entries while
    // the callbacks run.
    std::vector<std::pair<int, Play>>& ended = m_ending;
    ended.clear();
    for (auto it = m_plays.begin(); it != m_plays.end();) {
        Play& p = it->second;
        if (!p.paused)
            p.position += seconds;
        if (p.position >= p.duration) {
            if (p.loop) {
                // The overshoot carries into the next lap, even over several laps in one step:
                // position 7.0 in a 2.0 second loop becomes 1.0.
                p.position = std::fmod(p.position, p.duration);
            } else if (!p.paused) {
                // The play is moved out before erase() destroys its node. erase() returns the next
                // entry, so the continue skips the increment below.
                ended.emplace_back(it->first, std::move(p));
                it = m_plays.erase(it);
                continue;
            }
        }
        ++it;
    }
    // The plays are gone before their callbacks run, so a callback that starts the next
    // recording or stops everything sees a consistent engine. A callback that stops another play
    // ending in this same step cancels that play's callback (none ever comes after stop()).
    for (size_t k = 0; k < m_ending.size(); ++k) {
        // Id, callback and path are taken into locals, so the call does not depend on the list
        // element. A callback that stops its own id merely resets a slot that is already emptied.
        const int id = m_ending[k].first;
        FinishCallback callback = std::move(m_ending[k].second.onFinish);
        const std::string path = m_ending[k].second.path;
        if (callback)
            callback(id, path);
    }
    m_ending.clear();
}

// Looks in m_plays alone, so a play whose end is already being delivered cannot be given a new
// callback.
void SimulatedAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (auto it = m_plays.find(id); it != m_plays.end())
        it->second.onFinish = std::move(callback);
}

void SimulatedAudioEngine::pause(int id) {
    if (auto it = m_plays.find(id); it != m_plays.end())
        it->second.paused = true;
}

void SimulatedAudioEngine::resume(int id) {
    if (auto it = m_plays.find(id); it != m_plays.end())
        it->second.paused = false;
}

void SimulatedAudioEngine::stop(int id) {
    m_plays.erase(id);
    for (auto& [endingId, p] : m_ending)
        if (endingId == id)
            p.onFinish = nullptr;
}

void SimulatedAudioEngine::stopAll() {
    m_plays.clear();
    for (auto& ending : m_ending)
        ending.second.onFinish = nullptr;
}

AudioState SimulatedAudioEngine::getState(int id) const {
    auto it = m_plays.find(id);
    if (it == m_plays.end())
        return AudioState::Error;
    return it->second.paused ? AudioState::Paused : AudioState::Playing;
}

float SimulatedAudioEngine::getDuration(int id) const {
    auto it = m_plays.find(id);
    return it == m_plays.end() ? kTimeUnknown : static_cast<float>(it->second.duration);
}

float SimulatedAudioEngine::getCurrentTime(int id) const {
    auto it = m_plays.find(id);
    return it == m_plays.end() ? 0.f : static_cast<float>(std::min(it->second.position, it->second.duration));
}

bool SimulatedAudioEngine::setCurrentTime(int id, float seconds) {
    auto it = m_plays.find(id);
    // The duration as getDuration() rounds it still counts as the end, as with the mixer engine.
    if (it == m_plays.end() || !(seconds >= 0.f) || seconds > static_cast<float>(it->second.duration))
        return false;
    // The float duration can round above the stored double: 0.1 becomes about 0.1000000015. That
    // value passes the check above and is pulled back to 0.1 here.
    it->second.position = std::min(static_cast<double>(seconds), it->second.duration);
    return true;
}

std::vector<AudioEngine::PlayInfo> SimulatedAudioEngine::plays() const {
    std::vector<PlayInfo> out;
    out.reserve(m_plays.size());
    for (const auto& [id, p] : m_plays)
        out.push_back({id, p.path, p.paused ? AudioState::Paused : AudioState::Playing,
                       static_cast<float>(std::min(p.position, p.duration)), static_cast<float>(p.duration)});
    return out;
}

} // namespace wick
