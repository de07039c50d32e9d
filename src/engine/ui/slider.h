#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace wick {

class Sprite;

// A horizontal slider: a bar image, a progress bar image filled from the left up to the value, and
// a thumb image at the value. The value is an integer percent from 0 to the maximum (100 unless
// set otherwise). The size is the bar image's; anchor the centre.
//
// Touches: a touch that begins on the bar or the thumb moves the thumb under the finger and
// raises OnSlideBallDown; while the finger moves, the value follows its x position (anywhere on
// screen, limited to the bar's ends) and OnPercentageChanged is raised for each change of value;
// lifting the finger raises OnSlideBallUp wherever it is; a touch cancelled by the system raises
// OnSlideBallCancel and keeps the value where the finger left it. Only user touches raise events:
// setPercent from code is silent. A disabled slider takes no touches and is drawn dimmed.
class Slider : public Widget {
public:
    enum class EventType { OnPercentageChanged, OnSlideBallDown, OnSlideBallUp, OnSlideBallCancel };
    using Callback = std::function<void(Slider* sender, EventType type)>;

    static std::shared_ptr<Slider> create();
    // A slider that keeps `context`: the loads by file name below need one (a slider without a
    // context shows its images by file name only once its tree gives it one).
    static std::shared_ptr<Slider> create(NodeContext& context);
    Slider();
    bool init() override;

    // Images by asset file name ("" for none) or as textures.
    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    void loadBarTexture(std::shared_ptr<Texture> texture);
    void loadProgressBarTexture(std::shared_ptr<Texture> texture);
    void loadSlidBallTextures(std::shared_ptr<Texture> normal, std::shared_ptr<Texture> pressed = nullptr,
                              std::shared_ptr<Texture> disabled = nullptr);

    // Replaces the callback (empty: none).
    void addEventListener(Callback callback) { m_callback = std::move(callback); }

    // Silent; limited to 0 ... maximum.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    // At least 1; the value is limited to the new maximum.
    void setMaxPercent(int maximum);
    int getMaxPercent() const { return m_max; }

    bool hitTest(Vec2 worldPoint) const override;
    const char* kind() const override { return "Slider"; }

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onEnabledChanged() override;

private:
    int percentAt(Vec2 worldPoint) const;
    void emit(EventType type);
    void updateLooks();

    std::shared_ptr<Sprite> m_bar;
    std::shared_ptr<Sprite> m_progress;
    std::shared_ptr<Sprite> m_thumb[3]; // normal, pressed, disabled
    bool m_hasThumb[3] = {false, false, false};
    int m_percent = 0;
    int m_max = 100;
    bool m_sliding = false;
    Callback m_callback;
};

} // namespace wick
