#pragma once

#include <memory>
#include <string>

#include "common/scene_layer.h"
#include "data/db_row.h"
#include "engine/render/texture.h"
#include "engine/services/audio_engine.h"
#include "engine/ui/slider.h"

class Game629SliderEx;
class ResourcesDbSqliteManager;

namespace wick {
class Label;
class Sprite;
} // namespace wick

// The story player: the title of one idiom story with the reading and meaning of the idiom of the
// same name, and its recording, started at once through the audio engine. Play/pause, a progress
// slider that seeks (1 % steps) and follows the play ten times a second, a "mm:ss / mm:ss" time
// label, a disc that turns while the play runs, previous and next through the story list of the
// saved search word (wrapping at both ends), the play mode settings and back to the list.
//
// Playback states: Playing (valid play, pause image, disc turning), Paused (valid, play image,
// still), Stopped (no play, play image, still; the next play/pause tap starts from the top) and
// Not started (the engine refused the recording: no play, pause image, disc turning; every
// button still works). At the natural end the stored play mode decides: 0 stays stopped, 1 plays
// the same story again in a new scene, 2 opens the next story of the list. Every change of story
// builds a new player that reads `gushiId`; the play is stopped before every scene change this
// screen starts, so no finish arrives for a screen being replaced. Back, previous and next share
// one latch so that one screen starts at most one of them; the settings image is not latched.
//
// Main thread only. The play's finish callback points at this screen; the screen stops its play
// when it goes, so the callback never outlives it.
class Game629DetailSence : public SceneLayer {
public:
    // The story shown (column id of t_fablewick); read when a player is built.
    static int gushiId;

    // Sets gushiId, then builds a player on it.
    static std::shared_ptr<wick::Scene> createScene(int storyId);
    // A player on the current gushiId.
    static std::shared_ptr<Game629DetailSence> create();
    Game629DetailSence();
    ~Game629DetailSence() override;
    bool init() override;

    // "chengyu/" + name + ".mp3".
    static std::string getVoiceFile(const std::string& name);

    // Playback. playVoice starts the recording when no play exists and turns the disc;
    // pauseVoice / resumeVoice hold and continue a play; stopVoice ends it (no finish follows)
    // and leaves the player Stopped.
    void playVoice();
    void pauseVoice();
    void resumeVoice();
    void stopVoice();
    // The disc: one turn every 6 s, or still at its current angle.
    void cdRun();
    void cdStop();

    // The story query of the list, for the neighbour step.
    DbRows searchFromDb(const std::string& word);
    // The next / previous story of the saved list, stored as the list position and opened in a
    // new player. With an empty list (the database unreadable just then) no row is taken: the
    // player stays on this story, stopped, nothing is stored and its buttons work again.
    void changeToNextSence();
    void changeToPrevSence();

    // The periodic update, every 0.1 s.
    void update(float dt) override;
    void updateTimeLabel(float current, float duration);

    void keyback() override;

    // For tests and the tour.
    const std::string& title() const { return m_title; }
    const std::string& recordingName() const { return m_recordingName; }
    const std::string& spell() const { return m_spell; }
    const std::string& content() const { return m_content; }
    int playMode() const { return m_playMode; }
    int audioId() const { return m_audioId; }
    float duration() const { return m_duration; }
    bool isFollowing() const { return m_follow; }
    bool isStopped() const { return m_stopped; }
    Game629SliderEx* slider() const { return m_slider; }
    wick::Label* titleLabel() const { return m_titleLabel; }
    wick::Label* spellLabel() const { return m_spellLabel; }
    wick::Label* contentLabel() const { return m_contentLabel; }
    wick::Label* timeLabel() const { return m_timeLabel; }
    wick::Sprite* playPauseImage() const { return m_playPause; }
    wick::Sprite* nextImage() const { return m_next; }
    wick::Sprite* prevImage() const { return m_prev; }
    wick::Sprite* settingsImage() const { return m_settings; }
    wick::Sprite* disc() const { return m_disc; }

protected:
    bool onTouchBegan(wick::Touch* touch) override;
    void onKeyReleased(wick::KeyCode code) override;

private:
    // What a press on the play/pause button does, and on next (forward) or previous; the keys
    // Space, Right and Left do the same.
    enum class Step { Previous, Next };
    void playPausePressed();
    void neighbourPressed(Step step);
    void loadStory();
    void buildControls();
    void onSliderEvent(wick::Slider* sender, wick::Slider::EventType type);
    void onVoiceFinished(int id);
    void changeToNeighbour(Step step);
    void openPlayer();

    std::unique_ptr<ResourcesDbSqliteManager> m_db;
    std::string m_title;
    std::string m_recordingName;
    std::string m_spell;
    std::string m_content;
    int m_playMode = 0;
    int m_audioId = wick::AudioEngine::kInvalidId;
    bool m_loop = false;
    float m_volume = 1.0f;
    float m_duration = wick::AudioEngine::kTimeUnknown;
    Game629SliderEx* m_slider = nullptr;
    // While set, the update moves the slider and the time label; cleared while the thumb is held.
    bool m_follow = true;
    // A play was stopped or has ended: the next play/pause tap starts from the beginning.
    bool m_stopped = false;
    // Back, previous and next: one scene change per screen.
    bool m_navigationOpen = true;
    std::shared_ptr<wick::Texture> m_playTexture;
    std::shared_ptr<wick::Texture> m_pauseTexture;
    wick::Sprite* m_playPause = nullptr;
    wick::Sprite* m_next = nullptr;
    wick::Sprite* m_prev = nullptr;
    wick::Sprite* m_settings = nullptr;
    wick::Sprite* m_disc = nullptr;
    wick::Label* m_titleLabel = nullptr;
    wick::Label* m_spellLabel = nullptr;
    wick::Label* m_contentLabel = nullptr;
    wick::Label* m_timeLabel = nullptr;
};
