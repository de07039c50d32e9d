#include "dictionary/game100_detail_sence.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "data/resources_db_sqlite_manager.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "engine/ui/scroll_view.h"

// When create() is called without createScene, this value decides the idiom: 1 at first, later the
// last id set.
int Game100DetailSence::id = 1;

namespace {
const wick::Color4B kBlack(0, 0, 0, 255);
} // namespace

std::shared_ptr<wick::Scene> Game100DetailSence::createScene(int idiomId) {
    id = idiomId;
    return wrapInScene(create());
}

std::shared_ptr<Game100DetailSence> Game100DetailSence::create() { return wick::makeNode<Game100DetailSence>(); }

Game100DetailSence::Game100DetailSence() = default;
Game100DetailSence::~Game100DetailSence() = default;

bool Game100DetailSence::init() {
    if (!initScene())
        return false;
    Sounds::stopSceneMusic();

    addGridSprite("game100_detail_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    addBackImage({"btn_fallback4.png", 0.10f, 0.045f, 0.85f, screens::kDictionary});

    loadIdiom();

    m_nameLabel = addGridLabel(m_name, static_cast<float>(Texts::titleFontSize(m_name)), 0.5f, 0.80f,
                               {.color = wick::Color4B(197, 127, 58, 255)});

    const wick::Vec2 leftMiddle(0.f, 0.5f);
    auto heading = [&](const char* file, float y) { addGridSprite(file, 0.15f, y, 0.4f, 0.4f, 0, leftMiddle); };
    auto paneBackground = [&](float y) { addGridSprite("game100_detail_scrollviewbg.png", 0.505f, y, 0.75f, 0.35f); };

    heading("game100_detail_tip_py.png", 0.70f);
    addGridLabel(m_spell, 35, 0.15f, 0.66f, {.anchor = leftMiddle, .color = kBlackText});

    heading("game100_detail_tip_jieshi.png", 0.60f);
    paneBackground(0.52f);
    heading("game100_detail_tip_chuchu.png", 0.43f);
    paneBackground(0.35f);
    heading("game100_detail_tip_juli.png", 0.26f);
    paneBackground(0.18f);

    m_panes[0] = addTextPane(m_content, 0.48f);
    m_panes[1] = addTextPane(m_derivation, 0.31f);
    m_panes[2] = addTextPane(m_samples, 0.14f);

    registerInput();
    return true;
}

void Game100DetailSence::loadIdiom() {
    m_db = std::make_unique<ResourcesDbSqliteManager>(wick::Engine::current().files());
    if (!m_db->openSqliteDatebase())
        return;
    // The id is an integer, so joining it to the statement cannot change what the statement does.
    const DbRows rows = m_db->searchData("select * from cy where ID =" + Numbers::changeIntToString(id));
    if (!rows.empty()) {
        const DbRow& row = rows.front();
        m_name = row.get("name");
        m_spell = row.get("spell");
        m_content = row.get("content");
        m_derivation = row.get("derivation");
        m_samples = row.get("samples");
    }
    m_db->closeDataBase();
}

wick::ScrollView* Game100DetailSence::addTextPane(const std::string& text, float lowerLeftY) {
    const float sx = m_w / wick::kDesignWidth, sy = m_h / wick::kDesignHeight;
    const wick::Size view(360 * sx, 64 * sy);
    auto label = wick::Label::createWithSystemFont(nodeContext(), text, 37, wick::Size(720, 2400),
                                                   wick::TextHAlignment::Left, wick::TextVAlignment::Top);
    label->setTextColor(kBlack);
    label->setScale(0.5f * sx, 0.5f * sy);
    // The container is as tall as the text (at least the view), so that scrolling down stops at
    // the text's last line as scrolling up stops at its first; the label's box hangs from the
    // container's top edge, and the text beyond the box is cut as before.
    const float textHeight = label->getTextBottom() * 0.5f * sy;
    const float height = std::max(view.height, std::ceil(textHeight));
    auto container = wick::Node::create();
    container->setAnchorPoint({0.f, 0.f});
    container->setContentSize(wick::Size(view.width, height));
    label->setPosition(180 * sx, height - 600 * sy);
    container->addChild(label);

    auto pane = wick::ScrollView::create(view, container);
    pane->setBounceEnabled(true);
    pane->setSwallowTouches(false);
    // One wheel notch is one line of the text.
    pane->setWheelStep(label->getLineHeight() * 0.5f * sy);
    pane->setAnchorPoint({0.f, 0.f});
    pane->setPosition(0.135f * m_w, lowerLeftY * m_h);
    // The container's top edge at the view's top edge: the pane opens on the first lines.
    pane->setContentOffset(wick::Vec2(0.f, view.height - height));
    wick::ScrollView* raw = pane.get();
    addChild(pane, 0);
    return raw;
}

// The page keys scroll the meaning, the first of the three panes.
wick::ScrollView* Game100DetailSence::keyScrollTarget() const { return m_panes[0]; }
