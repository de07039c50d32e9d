#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/action.h"

namespace wick {

class TextureCache;

// Frames of a flip-book animation and the time each is shown.
class Animation {
public:
    // Loads each file through `textures`; a file that cannot be loaded stays in the list as an
    // empty frame (the sprite shows nothing for that moment).
    static std::shared_ptr<Animation> createWithFiles(TextureCache& textures, const std::vector<std::string>& files,
                                                      float delayPerFrame);

    [[nodiscard]] const std::vector<std::shared_ptr<Texture>>& frames() const { return m_frames; }
    [[nodiscard]] const std::vector<std::string>& files() const { return m_files; }
    [[nodiscard]] float delayPerUnit() const { return m_delay; }
    // When true, the sprite goes back to the texture it had before the animation started.
    void setRestoreOriginalFrame(bool restore) { m_restore = restore; }
    [[nodiscard]] bool restoreOriginalFrame() const { return m_restore; }
    [[nodiscard]] float duration() const { return m_delay * static_cast<float>(m_frames.size()); }

private:
    std::vector<std::shared_ptr<Texture>> m_frames;
    std::vector<std::string> m_files;
    float m_delay = 0.1f;
    bool m_restore = false;
};

// Plays an Animation on a Sprite once: frame i is shown from i * delay to (i + 1) * delay.
class Animate final : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
    explicit Animate(std::shared_ptr<Animation> animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] std::shared_ptr<Action> clone() const override { return create(m_animation); }

private:
    std::shared_ptr<Animation> m_animation;
    std::shared_ptr<Texture> m_original;
    std::string m_originalFile;
    int m_shown = -1;
};

} // namespace wick
