// The application object: one per process, the state machine of the game states, and the
// owner of everything that lives as long as the window: the sound player, the scene, a seconds
// clock, the user options and the per-game data. Its run is the main loop: the main thread
// waits while the render thread does all game and GUI work, frame after frame.
#ifndef QV_APP_APPLICATION_H
#define QV_APP_APPLICATION_H

#include <memory>
#include <mutex>
#include <string>

#include "app/common/game_logic.h"
#include "app/common/game_mutex.h"
#include "app/common/player_profile.h"
#include "zul/fsm.h"

class FModSoundPlayer;

namespace game {

class ProfileAccount;
class QuorvaneOptions;
class StatePlayGame;
class QuorvaneSceneManager;
class SecondsClock;
struct FrameClock;

// The names of the game states.
extern const char* const kStateNewGame;
extern const char* const kStateLoadGame;
extern const char* const kStateLoadReplay;
extern const char* const kStatePlayGame;
extern const char* const kStateQuit;
extern const char* const kStateGameMenu;
extern const char* const kStateBattle;
extern const char* const kStateOptions;
extern const char* const kStateSoundOptions;
extern const char* const kStateVideoOptions;
extern const char* const kStateGameOptions;
extern const char* const kStateTutorials;
extern const char* const kStateCampaign;
extern const char* const kStateProfile;

class QuorVane : public zul::fsm::FSMObject {
public:
    explicit QuorVane(std::shared_ptr<QuorvaneOptions> options);
    ~QuorVane() override;

    // The main loop: starts the render thread and waits until the game is finished (Quit, or
    // a request to end the program), stops the render thread, then tears the current state
    // down on this thread when that has not happened yet.
    void run();

    QuorvaneLogic& getGameLogic() { return gameLogic_; }
    // The current player profile. Threads other than the render thread (the online dialogs'
    // workers) reach it through getOnlineAccount, whose mutex guards it.
    PlayerProfile& getProfile() { return profile_; }
    ProfileAccount& getOnlineAccount() { return *account_; }
    std::shared_ptr<QuorvaneOptions> getOptions() const { return options_; }
    QuorvaneSceneManager& getSceneManager() { return *scene_; }
    FModSoundPlayer& getSoundPlayer() { return *soundPlayer_; }
    SecondsClock& getSecondsClock() { return *secondsClock_; }

    void setResumable(bool resumable) { resumable_ = resumable; }
    bool isResumable() const { return resumable_; }
    void setFinished();
    bool isFinished() const;
    void saveOptions();
    // Makes the profile called name (when not empty; else the options' profile) current and,
    // for a name, the options' profile: its file "profile/<name>.qvp", as spelled on disk,
    // read whole. All or nothing: a name that is no profile name, a missing or broken file
    // throws, and the profile, the options and the files stay as they were.
    void loadProfile(const std::string& name);
    // Writes the profile to its file; false (an Error line) when it could not, the old file
    // kept.
    bool saveProfile();
    // The profile screen's Apply (apply_profile_changes): on success a renamed profile becomes
    // the options' profile and the options are saved; on failure nothing changes.
    bool applyProfile(const std::string& name, const std::string& title, const AvatarInfo& avatar);

    void onResumeGame();
    void onSuspendGame();
    // Resets every per-game global and removes the game's map sprites; the login and the
    // player name survive.
    void onStopGame();
    // The world a new game (free or a mission) is made on: the game in progress stopped when
    // it can be resumed, else every per-game global reset; the pools made anew.
    void freshGameWorld();
    // The current skin's background layer.
    void drawSkinBackground();
    // The current skin's both layers at once (before a dialog opens over the play screen).
    void redrawSkin();
    // The current state when it is the play state; null otherwise.
    StatePlayGame* current_play_state();

    // Notes when the current state was torn down by a stateless event (Quit).
    bool respondToEvent(zul::fsm::FSMEvent* event) override;

    // The factories of the states' actions.
    std::shared_ptr<zul::fsm::FSMEvent> createGameMenuState();
    std::shared_ptr<zul::fsm::FSMEvent> createOptionsState();
    // With the pending network game's id (empty for a game of this computer).
    std::shared_ptr<zul::fsm::FSMEvent> createLoadGameState();
    // "New Game" with the pending network game (a hotseat row, or an online game to begin).
    std::shared_ptr<zul::fsm::FSMEvent> createNewGameState();
    std::shared_ptr<zul::fsm::FSMEvent> createLoadReplayState();
    std::shared_ptr<zul::fsm::FSMEvent> createProfileState();
    std::shared_ptr<zul::fsm::FSMEvent> createCampaignState();
    std::shared_ptr<zul::fsm::FSMEvent> createTutorialsState();
    // "Play Game" with the mode of the state being left: "New Game" 0, "Tutorials" 1,
    // "Campaign" 2, "Load Game" 3, any other 4.
    std::shared_ptr<zul::fsm::FSMEvent> createPlayGameState();
    std::shared_ptr<zul::fsm::FSMEvent> quit();

    // The frames counted in the last window of the render loop (0 before it runs).
    int measuredFps() const;

private:
    std::unique_ptr<FModSoundPlayer> soundPlayer_;
    std::unique_ptr<QuorvaneSceneManager> scene_;
    std::unique_ptr<SecondsClock> secondsClock_;
    bool resumable_ = false;
    bool finished_ = false;
    QuorvaneLogic gameLogic_;
    std::shared_ptr<QuorvaneOptions> options_;
    PlayerProfile profile_;
    std::unique_ptr<ProfileAccount> account_;
    FrameClock* frameClock_ = nullptr;
    bool quitDispatched_ = false;
    // The engine's doors to the screen and the game logic: made by create_application before
    // start-up, removed when the application goes.
    std::unique_ptr<class ShellServices> services_;

    friend QuorVane* create_application();
};

// The one application object; null until create_application.
extern QuorVane* application;

// Installs the shell's services, loads the options ("config/options.xml"), runs init_game,
// saves the options, creates the application object (which keeps the services) and sets its
// first state, "Game Menu", up. A second call returns the same object and does nothing else.
QuorVane* create_application();

// Held around every frame (render thread) and by every loop that runs frames itself.
std::recursive_mutex& get_scene_mutex();
// (get_game_mutex, which guards the world between the play state's tick, loading a game and
// drawing the play screen, is in app/common/game_mutex.h.)

}  // namespace game

#endif
