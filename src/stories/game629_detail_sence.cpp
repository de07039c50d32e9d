/*
 * Shows one story and plays its recording. The static gushiId chooses the story: init() reads its
 * rows from the database, builds the labels and controls from them, starts the sound and then
 * schedules the update that moves the slider and the time. m_audioId ties these parts together,
 * since kInvalidId means that no play exists and playback, seeking and updating all check it.
 * Moving to another story means setting gushiId and building a new player, after the current play
 * has been stopped or has ended.
 */
#include "stories/game629_detail_sence.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/persisted_keys.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "data/resources_db_sqlite_manager.h"
#include "engine/base/design_grid.h"
#include "engine/engine.h"
#include "engine/input/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"
#include "engine/scene/transition.h"
#include "stories/game629_play_set_sence.h"
#include "stories/game629_search_sence.h"
#include "stories/game629_slider_ex.h"
#include "stories/story_query.h"

// Shared by all players, with story 1 as the value until createScene() or a neighbour step sets
// another.
int Game629DetailSence::gushiId = 1;

namespace {
const wick::Vec2 kLeftMiddle(0.f, 0.5f);
const wick::Vec2 kCentre(0.5f, 0.5f);
constexpr float kUpdateInterval = 0.1f;

void replaceWithFade(std::shared_ptr<wick::Scene> scene) { Router::show(std::move(scene)); }
} // namespace

std::shared_ptr<wick::Scene> Game629DetailSence::createScene(int storyId) {
    // Set before create(), because the new player reads it while loading its story.
    gushiId = storyId;
    return wrapInScene(create());
}

std::shared_ptr<Game629DetailSence> Game629DetailSence::create() { return wick::makeNode<Game629DetailSence>(); }

// Constructor and destructor are defined here because m_db is a unique_ptr to a class the header
// only declares; destroying it needs the full type.
Game629DetailSence::Game629DetailSence() = default;

// After stopVoice() or a natural end the id is already invalid and nothing is left to do. The
// engine may be gone before the screen is, so its existence is checked before current() is called.
Game629DetailSence::~Game629DetailSence() {
    // A screen dropped without leaving through its own buttons (the app ending, a test) still
    // takes its play and finish callback with it.
    if (m_audioId != wick::AudioEngine::kInvalidId && wick::Engine::exists())
        wick::Engine::current().audio().stop(m_audioId);
}

std::string Game629DetailSence::getVoiceFile(const std::string& name) { return "chengyu/" + name + ".mp3"; }

bool Game629DetailSence::init() {
    if (!initScene())
        return false;
    Sounds::stopSceneMusic();
    // Kept for the life of the screen: loadStory() uses it now, and the neighbour step searches
    // through it later.
    m_db = std::make_unique<ResourcesDbSqliteManager>(wick::Engine::current().files());

    addGridSprite("game629_detail_bg.png", 0.5f, 0.5f, 1.f, 1.f, -1);
    // Its back is its own: the recording stops, and only while no other step is under way.
    addBackImage({"btn_fallback4.png", 0.09f, 0.71f, 1.f, {}, wick::TransitionKind::Fade, TouchRule::ByScene});

    // Must run before the labels are made, since they take their texts from the members it fills.
    loadStory();

    // Stands in for a missing reading or meaning; the title has no such substitute.
    const std::string none = Texts::text("game629_zanwu");
    m_titleLabel = addGridLabel(m_title, static_cast<float>(Texts::titleFontSize(m_title)), 0.49f, 0.575f,
                                {.anchor = kCentre, .color = kBlackText});
    addGridLabel(Texts::text("game629_pinyin"), 44, 0.14f, 0.49f, {.anchor = kLeftMiddle, .color = kBlackText});
    m_spellLabel =
        addGridLabel(m_spell.empty() ? none : m_spell, 40, 0.14f, 0.45f, {.anchor = kLeftMiddle, .color = kBlackText});
    // The reading wraps in the meaning's width (a long idiom's reading would run off the card);
    // two lines stand centred between the two captions.
    m_spellLabel->setDimensions(700, 0);
    m_spellLabel->setAlignment(wick::TextHAlignment::Left, wick::TextVAlignment::Top);
    // Measured after the width is set, as unwrapped text would count as one line. One line ends
    // near 1 line height and two near 2, so 1.5 separates them: with a line height of 40 the limit
    // is 60. A longer reading moves from 0.45 down to 0.44.
    if (m_spellLabel->getTextBottom() > 1.5f * m_spellLabel->getLineHeight())
        m_spellLabel->setPositionY(0.44f * m_h);
    addGridLabel(Texts::text("game629_jieshi"), 44, 0.14f, 0.39f, {.anchor = kLeftMiddle, .color = kBlackText});
    // A box of 700 x 300 label units: the meaning wraps inside it and is cut at its bottom edge.
    m_contentLabel = addGridLabel(m_content.empty() ? none : m_content, 40, 0.14f, 0.27f,
                                  {.anchor = kLeftMiddle, .color = kBlackText, .box = wick::Size(700, 300)});
    addGridSprite("game629_detail_btn_bg.png", 0.5f, 0.10f, 0.88f, 0.45f);

    // Read once: a change in the settings comes back through a new player.
    m_playMode = wick::Engine::current().userDefault().getIntegerForKey(keys::kPlayType, keys::kPlayTypeDefault);

    // Comes before playVoice(), which turns m_disc without a null check, and before the update is
    // scheduled, which uses the slider and the time label.
    buildControls();
    playVoice();

    registerInput();
    schedule([this](float dt) { update(dt); }, kUpdateInterval, "update");
    return true;
}

// Takes two steps: the id finds the story, then the story's title finds the idiom of the same
// name. If the database does not open, the texts stay empty and the player is still built, with
// the substitute text for reading and meaning.
void Game629DetailSence::loadStory() {
    if (!m_db->openSqliteDatebase())
        return;
    // The id is an integer, so joining it to the statement cannot change what the statement does.
    const DbRows stories =
        m_db->searchData("select * from t_fablewick where id =" + Numbers::changeIntToString(gushiId));
    if (!stories.empty()) {
        m_title = stories.front().get("d_title");
        m_recordingName = stories.front().get("d_file");
    }
    // The title is free text, so it is passed as a value for the ? and not joined to the
    // statement; a quote in it stays part of the name. When several rows match, the first is used.
    const DbRows idioms = m_db->searchData("select * from cy where name = ?", {m_title});
    m_spell = idioms.empty() ? std::string() : idioms.front().get("spell");
    m_content = idioms.empty() ? std::string() : idioms.front().get("content");
    m_db->closeDataBase();
}

void Game629DetailSence::buildControls() {
    const float sx = m_w / wick::kDesignWidth, sy = m_h / wick::kDesignHeight;
    auto slider = Game629SliderEx::create();
    slider->addEventListener([this](wick::Slider* s, wick::Slider::EventType t) { onSliderEvent(s, t); });
    slider->setPosition(0.66f * m_w, 0.14f * m_h);
    slider->setScale(sx, sy);
    // The plain pointer is for later access; the child list shares ownership of the slider.
    m_slider = slider.get();
    addChild(slider, 0);

    // Empty until an update finds the length of the recording known.
    m_timeLabel = addGridLabel("", 30, 0.80f, 0.165f, {.anchor = kCentre, .color = kBlackText});

    auto& cache = wick::Engine::current().textureCache();
    // Both images are held in members, so the button can switch between them without another
    // lookup.
    m_playTexture = cache.imageOrPlaceholder("game629_detail_btn_play.png");
    m_pauseTexture = cache.imageOrPlaceholder("game629_detail_btn_pause.png");
    // Begins with the pause image because init() starts the play right after this. playVoice()
    // itself leaves the image alone, so later restarts set it in playPausePressed().
    auto playPause = wick::Sprite::createWithTexture(m_pauseTexture);
    playPause->setPosition(0.60f * m_w, 0.07f * m_h);
    playPause->setScale(0.8f * sx, 0.8f * sy);
    m_playPause = playPause.get();
    addChild(playPause, 0);

    m_prev = addGridSprite("game629_detail_btn_prev.png", 0.44f, 0.07f, 0.8f, 0.8f);
    m_next = addGridSprite("game629_detail_btn_next.png", 0.76f, 0.07f, 0.8f, 0.8f);
    m_settings = addGridSprite("game629_detail_btn_set.png", 0.90f, 0.07f, 0.125f, 0.125f);
    m_disc = addGridSprite("game629_detail_cd.png", 0.20f, 0.10f, 0.4f, 0.4f);
    m_disc->setScale(0.4f * sx); // one factor from the width for both axes: the disc stays round
}

// An existing play is kept and not started twice. m_stopped is cleared only when the engine
// returned a valid id, so after a refused restart the next tap tries again.
void Game629DetailSence::playVoice() {
    auto& audio = wick::Engine::current().audio();
    if (m_audioId == wick::AudioEngine::kInvalidId)
        m_audioId = audio.play2d(getVoiceFile(m_recordingName), m_loop, m_volume);
    if (m_audioId != wick::AudioEngine::kInvalidId) {
        m_stopped = false;
        audio.setFinishCallback(m_audioId, [this](int id, const std::string&) { onVoiceFinished(id); });
    }
    cdRun();
}

// Holds the sound and the disc; changing the button image is left to the caller, as in
// resumeVoice().
void Game629DetailSence::pauseVoice() {
    if (m_audioId != wick::AudioEngine::kInvalidId)
        wick::Engine::current().audio().pause(m_audioId);
    cdStop();
}

void Game629DetailSence::resumeVoice() {
    if (m_audioId != wick::AudioEngine::kInvalidId)
        wick::Engine::current().audio().resume(m_audioId);
    cdRun();
}

void Game629DetailSence::stopVoice() {
    if (m_audioId != wick::AudioEngine::kInvalidId) {
        m_stopped = true;
        wick::Engine::current().audio().stop(m_audioId);
        // Clearing the id makes the periodic update return early, and a finish that still came for
        // the old play would no longer match.
        m_audioId = wick::AudioEngine::kInvalidId;
        // Stopped shows the play image, also for the moment the screen is still seen.
        m_playPause->setTexture(m_playTexture);
    }
    cdStop();
}

void Game629DetailSence::cdRun() {
    // Without this, calling cdRun() on a turning disc would add a second endless rotation to the
    // first.
    m_disc->stopAllActions();
    m_disc->runAction(wick::RepeatForever::create(wick::RotateBy::create(3.0f, 180.f)));
}

void Game629DetailSence::cdStop() { m_disc->stopAllActions(); }

void Game629DetailSence::update(float) {
    if (m_audioId == wick::AudioEngine::kInvalidId)
        return;
    auto& audio = wick::Engine::current().audio();
    // The length may not be known right after the start, so it is asked for again at each update
    // until the engine has it. It is then kept, also for a restart, as the recording stays the
    // same for this screen.
    if (m_duration == wick::AudioEngine::kTimeUnknown) {
        m_duration = audio.getDuration(m_audioId);
        if (m_duration == wick::AudioEngine::kTimeUnknown)
            return;
    }
    const float current = audio.getCurrentTime(m_audioId);
    if (m_follow) {
        // A length of 0 gives ratio 0 instead of a division by zero; 15 s of 60 s gives 0.25.
        m_slider->setRatio(m_duration > 0.f ? current / m_duration : 0.f);
        updateTimeLabel(current, m_duration);
    }
}

void Game629DetailSence::updateTimeLabel(float current, float duration) {
    m_timeLabel->setString(story_query::timeLabel(current, duration));
}

void Game629DetailSence::onSliderEvent(wick::Slider*, wick::Slider::EventType type) {
    using E = wick::Slider::EventType;
    switch (type) {
    case E::OnSlideBallDown:
    // From the first touch the update leaves the slider alone, otherwise it would pull the thumb
    // back to the play position ten times a second.
    case E::OnPercentageChanged: m_follow = false; break;
    case E::OnSlideBallUp:
        if (m_audioId != wick::AudioEngine::kInvalidId && m_duration != wick::AudioEngine::kTimeUnknown) {
            // The seek happens on release, not during the drag: 25 percent of an 80 s recording
            // goes to 20 s. With no play or an unknown length nothing is sought.
            const float p = std::clamp(static_cast<float>(m_slider->getPercent()) / 100.f, 0.f, 1.f);
            (void)wick::Engine::current().audio().setCurrentTime(m_audioId, m_duration * p);
        }
        m_follow = true;
        break;
    // A cancelled drag does not seek; the next update puts the thumb back at the play position.
    case E::OnSlideBallCancel: m_follow = true; break;
    }
}

void Game629DetailSence::onVoiceFinished(int id) {
    if (id != m_audioId)
        return; // an end of a play this screen no longer holds
    // The player is brought fully to its stopped state before the play mode is looked at, so it is
    // already right when the mode opens nothing further.
    m_stopped = true;
    m_audioId = wick::AudioEngine::kInvalidId;
    m_playPause->setTexture(m_playTexture);
    m_slider->setRatio(0.f);
    updateTimeLabel(0.f, m_duration);
    cdStop();
    switch (m_playMode) {
    case story_query::CircleAll: changeToNextSence(); break;
    // gushiId is unchanged here, so the new player shows the same story again.
    case story_query::CircleOne: openPlayer(); break;
    default: break; // once: the player stays stopped
    }
}

DbRows Game629DetailSence::searchFromDb(const std::string& word) { return story_query::search(*m_db, word); }

void Game629DetailSence::changeToNextSence() { changeToNeighbour(Step::Next); }

void Game629DetailSence::changeToPrevSence() { changeToNeighbour(Step::Previous); }

// Runs the saved search again and steps from the saved position. Positions count from 1, so the
// row index is one less: from position 3 of 3, next wraps to position 1, which is rows[0]. The
// position and gushiId are written only once a row is found, and both before the new player is
// built.
void Game629DetailSence::changeToNeighbour(Step step) {
    auto& store = wick::Engine::current().userDefault();
    const std::string word = store.getStringForKey(keys::kStoryInputWord, keys::kStoryInputWordDefault);
    const int p = store.getIntegerForKey(keys::kStorySelectItemIndex, keys::kStorySelectItemIndexDefault);
    const DbRows rows = searchFromDb(word);
    const int n = static_cast<int>(rows.size());
    const auto taken = step == Step::Next ? story_query::nextPosition(p, n) : story_query::previousPosition(p, n);
    if (!taken) {
        // No list to step through: stay here, and let the buttons try again.
        m_navigationOpen = true;
        return;
    }
    store.setIntegerForKey(keys::kStorySelectItemIndex, *taken);
    gushiId = Numbers::parseId(rows[static_cast<size_t>(*taken - 1)].get("id"));
    openPlayer();
}

void Game629DetailSence::openPlayer() { replaceWithFade(wrapInScene(create())); }

bool Game629DetailSence::onTouchBegan(wick::Touch* touch) {
    const wick::Vec2 at = touch->getLocation();
    if (isBackImageHit(at)) {
        if (m_navigationOpen) {
            // Closed before leaving, so a second tap while the scenes change does nothing.
            m_navigationOpen = false;
            keyback();
        }
    } else if (hits(m_playPause, at, HitTest::EvenHidden)) {
        playPausePressed();
    } else if (hits(m_next, at, HitTest::EvenHidden) || hits(m_prev, at, HitTest::EvenHidden)) {
        // The branch is entered for either image, so next is tested again to tell them apart; if
        // both were hit, next wins.
        neighbourPressed(hits(m_next, at, HitTest::EvenHidden) ? Step::Next : Step::Previous);
    } else if (hits(m_settings, at, HitTest::EvenHidden)) {
        Sounds::playClickIfSoundOpen();
        // The sound stops before the settings scene is built, so no finish can open another player
        // over it.
        stopVoice();
        replaceWithFade(Game629PlaySetSence::createScene(gushiId));
    }
    return true;
}

void Game629DetailSence::playPausePressed() {
    Sounds::playClick();
    // Tested first because a stopped player has no valid id and would fall through the other
    // branch. If the recording never started, neither branch applies and the tap just clicks.
    if (m_stopped) {
        playVoice();
        m_playPause->setTexture(m_pauseTexture);
    } else if (m_audioId != wick::AudioEngine::kInvalidId) {
        // The engine's own state decides between pause and resume; in other states sound and image
        // stay as they are.
        switch (wick::Engine::current().audio().getState(m_audioId)) {
        case wick::AudioState::Playing:
            pauseVoice();
            m_playPause->setTexture(m_playTexture);
            break;
        case wick::AudioState::Paused:
            resumeVoice();
            m_playPause->setTexture(m_pauseTexture);
            break;
        default: break;
        }
    }
}

// Shared by the images and the arrow keys. A press with the latch closed is dropped without a
// sound. The play stops before the search, so if no row is found the player stays here, stopped,
// and changeToNeighbour() opens the latch again.
void Game629DetailSence::neighbourPressed(Step step) {
    if (!m_navigationOpen)
        return;
    m_navigationOpen = false;
    Sounds::playClick();
    stopVoice();
    changeToNeighbour(step);
}

void Game629DetailSence::onKeyReleased(wick::KeyCode code) {
    // Space, Left and Right are the play/pause, previous and next buttons.
    switch (code) {
    case wick::KeyCode::Space: playPausePressed(); return;
    case wick::KeyCode::Left: neighbourPressed(Step::Previous); return;
    case wick::KeyCode::Right: neighbourPressed(Step::Next); return;
    // Keys without a meaning of their own here keep the behaviour of the base class.
    default: SceneLayer::onKeyReleased(code);
    }
}

void Game629DetailSence::keyback() {
    Sounds::playClick();
    // Stopped first, so that a recording ending during the fade cannot start the next story while
    // the search screen opens.
    stopVoice();
    replaceWithFade(Game629SearchSence::createScene());
}
