/*
 * Gives fixed answers and keeps no state. play2d() hands out no valid id, so the other calls treat
 * whatever id they get as unknown, with the same answers SimulatedAudioEngine gives for one.
 */
#pragma once

#include "engine/services/audio_engine.h"
#include <string>
#include <vector>

namespace wick {

// Refuses every play, as an engine with no device would.
class SilentAudioEngine final : public AudioEngine {
public:
    int play2d(const std::string&, bool, float) override { return kInvalidId; }
    // The callback is dropped and never runs, since no play can end.
    void setFinishCallback(int, FinishCallback) override {}
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}
    void stopAll() override {}
    [[nodiscard]] AudioState getState(int) const override { return AudioState::Error; }
    [[nodiscard]] float getDuration(int) const override { return kTimeUnknown; }
    [[nodiscard]] float getCurrentTime(int) const override { return 0.f; }
    bool setCurrentTime(int, float) override { return false; }
    [[nodiscard]] std::vector<PlayInfo> plays() const override { return {}; }
};

} // namespace wick
