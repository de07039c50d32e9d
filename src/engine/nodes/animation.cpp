/*
 * Steps a sprite through preloaded textures as an interval action's progress runs from 0 to 1.
 * Starting records the sprite's texture and image description, updates swap textures when the
 * frame index changes, and stopping can put the recorded image back. A target that is not a Sprite
 * is left untouched.
 */
#include "engine/nodes/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"

namespace wick {

std::shared_ptr<Animation> Animation::createWithFiles(TextureCache& textures, const std::vector<std::string>& files,
                                                      float delay) {
    auto a = std::make_shared<Animation>();
    a->m_files = files;
    a->m_delay = delay;
    for (const auto& f : files)
        a->m_frames.push_back(textures.addImage(f));
    return a;
}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    return std::make_shared<Animate>(std::move(animation));
}

// The base is initialised before m_animation, so the duration is read before the pointer is moved
// away. A null animation gives duration 0.
Animate::Animate(std::shared_ptr<Animation> animation)
    : ActionInterval(animation ? animation->duration() : 0.f), m_animation(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a texture even for frame 0.
    m_shown = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) {
        m_original = s->getTexture();
        m_originalFile = s->describeImage();
    }
}

void Animate::stop() {
    if (m_animation && m_animation->restoreOriginalFrame()) {
        if (auto* s = dynamic_cast<Sprite*>(m_target)) {
            if (m_original)
                s->setTexture(m_original);
            else if (!m_originalFile.empty())
                s->setTexture(m_originalFile);
        }
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(m_target);
    if (!s || !m_animation || m_animation->frames().empty())
        return;
    const int n = static_cast<int>(m_animation->frames().size());
    // The small bias keeps a product just under a whole number from showing the previous frame. At
    // t = 1 with 3 frames the floor is 3, clamped to 2.
    const int idx = std::clamp(static_cast<int>(std::floor(t * n + 1e-4f)), 0, n - 1);
    if (idx == m_shown)
        return;
    m_shown = idx;
    const auto& tex = m_animation->frames()[static_cast<size_t>(idx)];
    if (tex)
        s->setTexture(tex);
    else
        s->setTexture(std::shared_ptr<Texture>());
}

} // namespace wick
