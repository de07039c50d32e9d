#pragma once

#include <memory>
#include <vector>

#include "common/scene_layer.h"

namespace wick {
class Sprite;
class Touch;
enum class TransitionKind;
} // namespace wick

// The puzzle's level selection: 70 level icons on two pages of 35, open ones with their number and
// locked ones without, page arrows and page balls. A tap on an open level starts it, a locked one is
// refused; swipes and arrows turn the page (the scene is built again for the new page); back returns
// to the hub. The page shown is curentPageNo. Main thread only.
class Game55GateSence : public SceneLayer {
public:
    // The page of levels shown, counted from 1; set by createScene and the page navigation.
    static int curentPageNo;

    // A page before the first or after the last shows the nearest page.
    static std::shared_ptr<wick::Scene> createScene(int page);
    // The level selection as the hub opens it: createScene with the page that lists the first
    // level not yet won, or the last page when every level is won.
    static std::shared_ptr<wick::Scene> createSceneAtProgress();
    static std::shared_ptr<Game55GateSence> create();
    bool init() override;

    // Builds the icons, arrows and page balls of curentPageNo.
    void initCurrentPageObj();
    // One level icon in grid cell k (1..35: five columns from 12 % of the width, seven rows from 80 %
    // of the height down), tagged `level`, with its number on top when the level is open. A cell
    // outside 1..35 lies at (0, 0).
    void addSpriteIcon(const char* image, int k, int level, float scale);
    // The page balls, the current one highlighted; ball 1 at (45 %, 8 %), every other at (55 %, 8 %).
    void addPageIcon(int currentPage, int pageCount);

    // A horizontal move from touch-began x to touch-ended x (framework coordinates) of more than
    // 20 design units (20 x width / 480) is a swipe.
    enum class Swipe { None, Right, Left };
    static Swipe swipeOf(float beganX, float endedX, float winWidth);

    // For tests and the tour: the screen's parts.
    const std::vector<wick::Sprite*>& gateIconList() const { return m_gateIconList; }
    wick::Sprite* prevButton() const { return m_prevButton; }
    wick::Sprite* nextButton() const { return m_nextButton; }
    wick::Sprite* backButton() const { return backImage(); }
    int pageCount() const { return m_pageCount; }
    int finishGateId() const { return m_finishGateId; }

protected:
    bool onTouchBegan(wick::Touch* touch) override;
    void onTouchEnded(wick::Touch* touch) override;
    void onKeyReleased(wick::KeyCode code) override;

private:
    void changePage(int page, wick::TransitionKind transition);

    float m_touchBeganX = 0.f;
    float m_touchEndedX = 0.f;
    wick::Sprite* m_prevButton = nullptr;
    wick::Sprite* m_nextButton = nullptr;
    std::vector<wick::Sprite*> m_gateIconList;
    int m_pageCount = 0;
    int m_finishGateId = 0;
};
