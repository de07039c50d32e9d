#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace wick {

class Sprite;

// A push button with up to three images: normal, pressed and disabled, each optional. Without a
// pressed image the pressed button shows its normal image darkened; without a disabled image a
// disabled button shows its normal image dimmed. A disabled button claims no touch and reports
// nothing. Touch events (Began, Moved, Ended, Canceled) reach the callback set with
// addTouchEventListener; Ended means a tap that was released on the button.
//
// Size: the normal image's size, unless setContentSize gave one; then the images are stretched to
// it, through nine-slice scaling when that is on (corners keep their size). The anchor is the
// centre. The images are child sprites, so a dump shows their files.
class Button : public Widget {
public:
    // Images by asset file name, loaded through `context`, which the button keeps; an empty name
    // means no such image.
    static std::shared_ptr<Button> create(NodeContext& context, const std::string& normal,
                                          const std::string& pressed = "", const std::string& disabled = "");
    static std::shared_ptr<Button> createWithTextures(std::shared_ptr<Texture> normal,
                                                      std::shared_ptr<Texture> pressed = nullptr,
                                                      std::shared_ptr<Texture> disabled = nullptr);
    Button();
    bool init() override;

    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    void loadTextureNormal(std::shared_ptr<Texture> texture);
    void loadTexturePressed(std::shared_ptr<Texture> texture);
    void loadTextureDisabled(std::shared_ptr<Texture> texture);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    // Fixed corners in texture pixels; a zero size means a third of each side.
    void setCapInsets(const Rect& insets);

    void setContentSize(const Size& s) override;
    void setColor(const Color3B& c) override;

    const char* kind() const override { return "Button"; }
    // The file of the image shown now.
    std::string describeImage() const override;

protected:
    void onHighlightChanged() override { updateLooks(); }
    void onEnabledChanged() override { updateLooks(); }

private:
    void setImage(int which, std::shared_ptr<Texture> texture, const std::string& file);
    void updateLooks();
    Sprite* shown() const;

    // Normal, pressed, disabled.
    std::shared_ptr<Sprite> m_sprites[3];
    bool m_hasImage[3] = {false, false, false};
    bool m_scale9 = false;
    bool m_customSize = false;
    Rect m_capInsets;
};

} // namespace wick
