/*
 * Creates and runs the one application object. create_application reads the start files (the
 * options, then the profile) before any window exists, builds the object, gives it the shell
 * services and enters the Game Menu state. The constructor settles on a profile and installs the
 * game logic, hook tracker, sound player and sound options source as globals, and the destructor
 * removes them before the members they point into are destroyed. run holds the run mutex while a
 * RenderTask works on its own thread, and polls the finished flag; once that flag is set it stops
 * the thread and dispatches what is left on the main thread.
 */
#include "app/application.h"

#include "alw/clock.h"
#include "alw/display_event.h"
#include "app/common/end_turn.h"
#include "app/common/network_game.h"
#include "app/common/profile_account.h"
#include "app/common/quorvane_config.h"
#include "app/common/quorvane_options.h"
#include "app/campaign_states.h"
#include "app/game_states.h"
#include "app/new_game_state.h"
#include "app/load_states.h"
#include "app/options_states.h"
#include "app/profile_state.h"
#include "play/play_state.h"
#include "app/render_task.h"
#include "app/scene.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "sound/game_sounds.h"
#include "sound/sound_player.h"
#include "world/game_play_settings.h"
#include "world/exceptions.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "zul/log.h"
#include "zul/platform.h"
#include "zul/system.h"

namespace game {

// createPlayGameState compares the leaving state's getName with these strings, so the names the
// states report must match them exactly.
const char* const kStateNewGame = "New Game";
const char* const kStateLoadGame = "Load Game";
const char* const kStateLoadReplay = "Load Replay";
const char* const kStatePlayGame = "Play Game";
const char* const kStateQuit = "Quit";
const char* const kStateGameMenu = "Game Menu";
const char* const kStateBattle = "Battle";
const char* const kStateOptions = "Options";
const char* const kStateSoundOptions = "SoundOptions";
const char* const kStateVideoOptions = "VideoOptions";
const char* const kStateGameOptions = "GameOptions";
const char* const kStateTutorials = "Tutorials";
const char* const kStateCampaign = "Campaign";
const char* const kStateProfile = "Profile";

// The destructor clears this only when it points to the object being destroyed.
QuorVane* application = nullptr;

namespace {

// Used both for the load at start and by saveOptions, so the options always go back to the file
// they came from.
constexpr const char* kOptionsPath = "config/options.xml";
constexpr const char* kOptionsAdvice = "delete it to start with the default options";
constexpr const char* kCreate = "game::create_application";
constexpr const char* kGuestAdvice = "delete it: the game writes a new Guest profile";

// Reads the profile's file as the application will; the reader's error when it cannot.
void read_profile_file(const std::string& path) {
    // A throwaway profile: if load throws, the exception reaches the caller, and nothing the
    // application holds is touched either way.
    PlayerProfile probe;
    probe.setPath(path);
    probe.load();
}

// The profile the application will load, read before the window opens (a box shown over a
// full-screen window would sit behind it, out of the player's reach). A remembered profile
// whose file cannot be read is told in a box and the Guest profile is used, as for one that
// has no file; its file stays as it is. A Guest profile that cannot be read ends the start.
// A remembered name without a file, or no profile name, is left to the application.
void check_start_profile(QuorvaneOptions& options) {
    // Only a valid name whose file exists is probed here. If "Ann" has a broken file, the box is
    // shown and the options switch to the Guest profile, and the Guest file is then checked below.
    if (is_profile_name(options.profile) && profile_exists(options.profile)) {
        const std::string path = find_profile_file(options.profile);
        try {
            read_profile_file(path);
            return;
        } catch (const std::exception& e) {
            // Compared by path rather than by name, so any name that resolves to the Guest's own
            // file counts as the Guest, and the start ends.
            if (path == find_profile_file(kGuestProfileName))
                throw StartFileError(path, e.what(), kGuestAdvice);
            ZUL_LOG_ERROR(kCreate)
                << StartFileError(path, e.what(), "the Guest profile is used; mend or delete the file")
                       .logLine();
            zul::platform::message_box("Error", e.what());
            // Switched here so that the Guest check below also covers the fallback, and
            // create_application saves the switch with the options.
            options.profile = kGuestProfileName;
        }
    }
    const std::string guest = find_profile_file(kGuestProfileName);
    // An empty path means the Guest has no file yet; the constructor writes one.
    if (!guest.empty())
        read_start_file(guest, kGuestAdvice, [&] { read_profile_file(guest); });
}

// finished_ is written by whichever thread calls quit or the destructor, and read by run's loop on
// the main thread.
std::recursive_mutex g_finished_mutex;
// run holds this through its whole loop, and measuredFps and the destructor take it around
// frameClock_. The destructor's delete therefore waits until run has returned.
std::recursive_mutex g_application_run_mutex;

}  // namespace

std::recursive_mutex& get_scene_mutex() {
    // A function-local static is made on first use and is shared by the whole process. It is
    // recursive so that the same thread can lock it again inside a nested frame loop.
    static std::recursive_mutex mutex;
    return mutex;
}

// account_ is declared after profile_ and gameLogic_, so the references it receives are to members
// already constructed. Moving these fields would break that.
QuorVane::QuorVane(std::shared_ptr<QuorvaneOptions> options)
    : zul::fsm::FSMObject(nullptr),
      soundPlayer_(std::make_unique<FModSoundPlayer>()),
      scene_(std::make_unique<QuorvaneSceneManager>()),
      secondsClock_(std::make_unique<SecondsClock>(0)),
      options_(std::move(options)),
      account_(std::make_unique<ProfileAccount>(profile_, gameLogic_)) {
    // The remembered profile, else the Guest profile, which is written when it is missing. A
    // remembered name is only ever a file name under "profile/".
    if (!is_profile_name(options_->profile)) {
        ZUL_LOG_WARNING("game::QuorVane::QuorVane")
            << "the options' profile is no profile name: the Guest profile is used";
        options_->profile = kGuestProfileName;
    } else if (!profile_exists(options_->profile)) {
        ZUL_LOG_INFO("game::QuorVane::QuorVane")
            << "no file for the profile " << options_->profile << ": the Guest profile is used";
        options_->profile = kGuestProfileName;
    }
    // Written here so that the Guest fallback chosen above always has a file for loadProfile to
    // read.
    if (!profile_exists(kGuestProfileName))
        write_guest_profile();
    // An empty name loads options_->profile and leaves it unchanged. A broken file throws out of
    // the constructor.
    loadProfile("");
    qvx::set_game_hook_tracker(&gameLogic_.tracker);
    install_game_logic(&gameLogic_);
    qvsound::set_sound_player(soundPlayer_.get());
    // A weak pointer keeps the sound module's callback from holding the options alive. Once they
    // are gone, lock fails and the callback returns default SoundOptions.
    std::weak_ptr<QuorvaneOptions> source = options_;
    qvsound::set_sound_options_source([source] {
        qvsound::SoundOptions sound;
        if (const std::shared_ptr<QuorvaneOptions> options = source.lock()) {
            sound.musicOn = options->musicOn;
            sound.musicVolume = options->musicVolume;
            sound.soundOn = options->soundOn;
            sound.soundVolume = options->soundVolume;
        }
        return sound;
    });
    soundPlayer_->init();
}

QuorVane::~QuorVane() {
    ZUL_LOG_INFO("game::QuorVane::~QuorVane") << "~QuorVane()";
    setFinished();
    {
        // Locking here also waits for run to release the mutex, so the clock is never deleted
        // under a running loop.
        std::lock_guard<std::recursive_mutex> guard(g_application_run_mutex);
        delete frameClock_;
        frameClock_ = nullptr;
    }
    qvsound::set_sound_options_source(nullptr);
    qvx::set_game_hook_tracker(nullptr);
    install_game_logic(nullptr);
    // The scene holds a pointer to the autosave inside services_, so the ticker must be removed
    // before services_ is reset.
    if (services_)
        scene_->removeTicker(&services_->autosave());
    services_.reset();
    options_.reset();
    secondsClock_.reset();
    // Sprites that take others with them (a marker's caption and minimap mark) go while the
    // scene is whole.
    if (scene_)
        if (const auto sprites = scene_->getSpriteManager())
            sprites->deleteAllEvents();
    scene_.reset();
    qvsound::set_sound_player(nullptr);
    soundPlayer_.reset();
    // The state machine below still tears its states down; what they reach through the global
    // must find no game rather than this one half gone.
    if (application == this)
        application = nullptr;
}

void QuorVane::setFinished() {
    std::lock_guard<std::recursive_mutex> guard(g_finished_mutex);
    finished_ = true;
}

bool QuorVane::isFinished() const {
    std::lock_guard<std::recursive_mutex> guard(g_finished_mutex);
    return finished_;
}

int QuorVane::measuredFps() const {
    std::lock_guard<std::recursive_mutex> guard(g_application_run_mutex);
    // 0 before run creates the clock and after the destructor deletes it.
    return frameClock_ ? frameClock_->measuredFps : 0;
}

void QuorVane::saveOptions() { options_->save(kOptionsPath); }

void QuorVane::loadProfile(const std::string& name) {
    // loadProfile("") reads options_->profile. loadProfile("Ann") reads Ann and, only on success,
    // makes "Ann" the options' profile, without saving the options.
    const std::string chosen = name.empty() ? options_->profile : name;
    if (!is_profile_name(chosen))
        throw qvx::QuorvaneExceptionBase("\"" + chosen + "\" is not a profile name");
    std::string path = find_profile_file(chosen);
    // With no file on disk, the expected path is built, and load then throws for the missing file.
    if (path.empty())
        path = profile_path(chosen);
    // The profile is read into a local first, so a throwing load leaves profile_ and the options
    // as they were. The account mutex is held only for the swap, not during the read.
    PlayerProfile loaded;
    loaded.setPath(path);
    loaded.load();
    std::lock_guard<std::recursive_mutex> guard(account_->mutex());
    profile_ = std::move(loaded);
    if (!name.empty())
        options_->profile = name;
}

bool QuorVane::saveProfile() {
    // The online workers reach profile_ through the account, whose mutex is taken here.
    std::lock_guard<std::recursive_mutex> guard(account_->mutex());
    return profile_.save();
}

bool QuorVane::applyProfile(const std::string& name, const std::string& title, const AvatarInfo& avatar) {
    std::lock_guard<std::recursive_mutex> guard(account_->mutex());
    bool renamed = false;
    // apply_profile_changes sets renamed through its last argument.
    if (!apply_profile_changes(profile_, name, title, avatar, renamed))
        return false;
    if (renamed) {
        options_->profile = name;
        // Saved at once, so that the next start remembers the renamed profile.
        saveOptions();
    }
    return true;
}

void QuorVane::run() {
    std::lock_guard<std::recursive_mutex> running(g_application_run_mutex);
    frameClock_ = new FrameClock(get_config_fps(), alw::clock_ms());
    frameClock_->publish = true;
    // The configured value may be 0 or negative; the poll below then sleeps 1 ms.
    const int sleep = get_config_game_loop_sleep();
    {
        // The thread lives in this block, so it is stopped and destroyed before the scene mutex is
        // taken below; after that, no frame can run during the teardown.
        zul::Thread renderThread;
        renderThread.start(std::make_shared<RenderTask>(*this, sleep, frameClock_));
        while (!isFinished())
            zul::system::sleep(static_cast<std::uint32_t>(sleep > 0 ? sleep : 1));
        renderThread.stop();
    }
    std::lock_guard<std::recursive_mutex> scene(get_scene_mutex());
    // An event that was queued but not yet dispatched goes through here on the main thread.
    if (hasPendingEvent()) {
        dispatchPendingEvent();
    }
    // When the Quit event never passed through respondToEvent, an event with no next state tears
    // the current state down now.
    if (!quitDispatched_) {
        zul::fsm::FSMEvent stateless;
        respondToEvent(&stateless);
    }
}

bool QuorVane::respondToEvent(zul::fsm::FSMEvent* event) {
    // A null event, or one without a next state, is the Quit. quit() returns such an event, so the
    // first one sets the flag and is forwarded, while a later one (run's own) returns false
    // without reaching the base class.
    if (!event || !event->nextState) {
        if (quitDispatched_)
            return false;
        quitDispatched_ = true;
    }
    return zul::fsm::FSMObject::respondToEvent(event);
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createGameMenuState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateGameMenu>(this, scene_.get()));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createOptionsState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateOptions>(this, scene_.get()));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createNewGameState() {
    NetworkGameInfo pending{std::string()};
    NetworkGameParams params;
    // Fills both out values. The load state below uses only the id.
    get_pending_network_game(pending, params);
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateNewGame>(this, scene_.get(), pending, params));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createLoadGameState() {
    NetworkGameInfo pending;
    NetworkGameParams params;
    get_pending_network_game(pending, params);
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateLoadGame>(this, scene_.get(), pending.id));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createLoadReplayState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateLoadReplay>(this, scene_.get()));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createProfileState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateProfile>(this, scene_.get()));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createCampaignState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateCampaign>(this, scene_.get()));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createTutorialsState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateTutorials>(this, scene_.get()));
}

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::quit() {
    // Set before the event is returned, so run's loop ends at its next poll. The event has no next
    // state, so respondToEvent treats it as the Quit.
    setFinished();
    return std::make_shared<zul::fsm::FSMEvent>();
}

void QuorVane::onResumeGame() {
    ZUL_LOG_INFO("game::QuorVane::onResumeGame") << "QuorVane::onResumeGame()";
    resume_display_events();
}

void QuorVane::onSuspendGame() {
    ZUL_LOG_INFO("game::QuorVane::onSuspendGame") << "QuorVane::onSuspendGame()";
    suspend_display_events();
}

void QuorVane::onStopGame() {
    ZUL_LOG_INFO("game::QuorVane::onStopGame") << "QuorVane::onStopGame()";
    // The identity is cleared and then restored without its gameId, so the login survives the
    // stop.
    OnlineIdentity kept = gameLogic_.identity;
    kept.gameId.clear();
    gameLogic_.identity = OnlineIdentity();
    gameLogic_.gameType = GameType();
    gameLogic_.tracker.reset();
    gameLogic_.identity = kept;
    // The stopped game's sprites go with it: left running they were drawn over the menus (a
    // finished mission's), and left suspended they came back with the next game's Resume.
    remove_map_sprite_events();
    qvx::reset_game_state();
    // The pools were emptied with the rest: the next game, new or loaded, needs them made.
    init_all_obj_lists();
    // Cleared so that a later freshGameWorld does not stop this game a second time.
    resumable_ = false;
}

void QuorVane::freshGameWorld() {
    // onStopGame already resets the state and makes the pools, and also removes the sprites and
    // clears the game id.
    if (resumable_) {
        onStopGame();
        return;
    }
    qvx::reset_game_state();
    init_all_obj_lists();
}

void QuorVane::drawSkinBackground() {
    if (const std::shared_ptr<zul::gfx::Skin> skin = scene_->getSkin())
        skin->drawBackground();
}

void QuorVane::redrawSkin() {
    if (const std::shared_ptr<zul::gfx::Skin> skin = scene_->getSkin()) {
        skin->drawBackground();
        skin->drawForeground();
    }
}

// The cast yields null for any other state type, and also when there is no current state.
StatePlayGame* QuorVane::current_play_state() { return dynamic_cast<StatePlayGame*>(getCurrentState().get()); }

std::shared_ptr<zul::fsm::FSMEvent> QuorVane::createPlayGameState() {
    // Called while the old state is still current. Leaving "Campaign" gives eCampaign; leaving
    // "Game Menu" gives eOther.
    const std::shared_ptr<zul::fsm::FSMState>& leaving = getCurrentState();
    const std::string name = leaving ? leaving->getName() : std::string();
    int mode = StatePlayGame::eOther;
    if (name == kStateNewGame)
        mode = StatePlayGame::eNewGame;
    else if (name == kStateTutorials)
        mode = StatePlayGame::eTutorial;
    else if (name == kStateCampaign)
        mode = StatePlayGame::eCampaign;
    else if (name == kStateLoadGame)
        mode = StatePlayGame::eLoadGame;
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StatePlayGame>(mode, this, scene_.get()));
}

QuorVane* create_application() {
    if (application)
        return application;
    // Start-up already makes pools that ask for pictures: the real doors go in first.
    auto services = std::make_unique<ShellServices>();
    auto options = std::make_shared<QuorvaneOptions>();
    read_start_file(kOptionsPath, kOptionsAdvice, [&] { options->load(kOptionsPath); });
    check_start_profile(*options);
    init_game(options);
    options->save(kOptionsPath);
    application = new QuorVane(options);
    // Handed over after construction through friendship. The destructor removes the autosave
    // ticker registered next.
    application->services_ = std::move(services);
    application->scene_->addTicker(&application->services_->autosave());
    // The event lives only for this call.
    application->respondToEvent(application->createGameMenuState().get());
    return application;
}

}  // namespace game
