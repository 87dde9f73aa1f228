// The menu screens' states in the application object made in this process: the main menu's
// buttons and profile area, the options screens applying and saving, what every state leaves
// behind, the load state's failure, and the site link.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/mouse_sprite.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/common/quorvane_options.h"
#include "app/game_menu.h"
#include "app/load_states.h"
#include "app/options_states.h"
#include "app/profile_state.h"
#include "application_fixture.h"
#include "alw/pointer_input.h"
#include "sound/sound_player.h"
#include "zul/log_capture.h"

namespace {

// Tooltip the Network button carries while the profile is Guest; the test compares it by exact
// text, both as built and after updateNetworkButton is called with a Guest name.
const char* const kGuestNetworkTip =
    "Please create or change player profile.\n'Guest' profile is not permitted on Vediru Zevovu.";
const char* const kGuestCampaignTip =
    "Please create or change player profile.\n'Guest' profile is not permitted in Campaign.";

// Walks the dialog's components in order and returns the first button whose caption equals the
// given text exactly, or null when no button matches; the loops below ASSERT on the result before
// they use it.
alw::ButtonBase* button_captioned(const alw::AllegroDialogBase& dialog, const std::string& caption) {
    for (alw::DialogComponent* component : dialog.getComponents())
        if (auto* button = dynamic_cast<alw::ButtonBase*>(component))
            if (button->getCaption() == caption)
                return button;
    return nullptr;
}

// Fixture for the menu states: go performs one action and switches at once, reach walks from the
// main menu to a named state, and sprites counts the scene's sprite events so a test can compare
// counts before and after.
class MenuStates : public qvtest::Application {
protected:
    // Performs the action and switches, as the next frame would.
    void go(const std::string& action) {
        // The scene mutex is held over both the action and the dispatch, so the switch that the
        // action queues is applied under the same lock.
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->performAction(action);
        // performAction only queues the switch as a pending event (see hasPendingEvent around
        // onProfile below); dispatching it here makes the new state current now rather than on a
        // later frame.
        app_->dispatchPendingEvent();
    }
    // Reaches the state by the actions a player takes from the main menu.
    void reach(const std::string& name) {
        // The three option screens open only from Options, so Options is performed first:
        // reach("SoundOptions") performs "Options" and then "SoundOptions", reach("Options")
        // performs "Options" once, and reach("Game Menu") performs nothing because the tests start
        // there.
        if (name == "Options" || name == "SoundOptions" || name == "VideoOptions" || name == "GameOptions")
            go("Options");
        if (name != "Options" && name != "Game Menu")
            go(name);
        // An ASSERT here ends only this helper, not the calling test, so every caller must start
        // from the main menu for the reached name to match.
        ASSERT_TRUE(current());
        ASSERT_EQ(name, current()->getName());
    }
    // Used as a before/after measure: a state that leaves events in the sprite manager shows up as
    // a changed count.
    std::size_t sprites() { return scene().getSpriteManager()->eventCount(); }
};

// Builds the menu for the Guest profile and checks each button's caption, enabled state, tooltip
// and place, then the greeting, the link picture and the guest rules for Campaign and Network.
TEST_F(MenuStates, TheMenuRefusesTheGuestOnlyCampaignAndNetworkAndGreetsIt) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::GameMenuDialog menu(false);
    struct Row {
        const char* caption;
        bool enabled;
        const char* tooltip;
    };
    // Listed top to bottom, so the position in the list fixes the place: Load, the sixth row, sits
    // at y = 200 + 5 * 50 = 450, and menu_loads_test clicks 15 below that, at 465.
    const Row rows[] = {
        {"Campaign", false, kGuestCampaignTip},
        {"Network", false, kGuestNetworkTip},
        {"Tutorials", true, "Learn how to play."},
        {"Hotseat", true, "Play versus your friends on same computer.\nNo internet connection is required."},
        {"Resume", false, "Resume current game."},
        {"Load", true, "Load saved game (hotseat)."},
        {"Replay", true, "Load battle replay."},
        {"Options", true, "Change game options."},
        {"Quit", true, "Exit game."},
    };
    // First button's top edge; each row adds the 50 pixels between buttons.
    int y = 200;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        alw::ButtonBase* button = button_captioned(menu, row.caption);
        ASSERT_TRUE(button);
        EXPECT_EQ(row.enabled, button->isEnabled());
        EXPECT_EQ(row.tooltip, button->getToolTip());
        EXPECT_EQ(477, button->x);
        EXPECT_EQ(y, button->y);
        EXPECT_EQ(70, button->w);
        EXPECT_EQ(30, button->h);
        y += 50;
    }
    // Quit is the button that Esc or a cancel triggers.
    EXPECT_TRUE(button_captioned(menu, "Quit")->isCancel());
    EXPECT_EQ(alw::ButtonBase::ePlain, button_captioned(menu, "Network")->getMode());
    ASSERT_TRUE(menu.getGreeting());
    EXPECT_EQ("Greetings, Guest!", menu.getGreeting()->getText());
    EXPECT_EQ(90, menu.getGreeting()->x);
    EXPECT_EQ(214, menu.getGreeting()->y);
    // Link picture in the lower right of the 1024 x 768 screen.
    EXPECT_EQ(zul::Point(900, 734), zul::Point(menu.getLinkPicture()->x, menu.getLinkPicture()->y));

    // The avatar leads to the profile screen.
    EXPECT_FALSE(app_->hasPendingEvent());
    // The avatar does not switch state itself; it queues an event. The check just before this call
    // makes sure the pending event seen afterwards comes from onProfile.
    menu.onProfile();
    EXPECT_TRUE(app_->hasPendingEvent());

    // "guest" in any case is the Guest profile; another name is let through where the screen
    // exists.
    menu.updateNetworkButton(button_captioned(menu, "Network"), "Ann");
    EXPECT_TRUE(button_captioned(menu, "Network")->isEnabled());
    // Mixed case checks that the Guest comparison ignores case.
    menu.updateNetworkButton(button_captioned(menu, "Network"), "gUEST");
    EXPECT_FALSE(button_captioned(menu, "Network")->isEnabled());
    EXPECT_EQ(kGuestNetworkTip, button_captioned(menu, "Network")->getToolTip());
    menu.updateCampaignButton(button_captioned(menu, "Campaign"), "Ann");
    EXPECT_EQ("Experience epic singleplayer battles!", button_captioned(menu, "Campaign")->getToolTip());
    EXPECT_TRUE(button_captioned(menu, "Campaign")->isEnabled());
    menu.updateCampaignButton(button_captioned(menu, "Campaign"), "gUEST");
    EXPECT_EQ(kGuestCampaignTip, button_captioned(menu, "Campaign")->getToolTip());
    EXPECT_FALSE(button_captioned(menu, "Campaign")->isEnabled());
}

// fillProfileNames lists the .qvp files in profile/ with the Create new entry last, and moves the
// options' profile to the front only when the name matches exactly.
TEST_F(MenuStates, TheProfileListPutsTheOptionsProfileFirstAndCreateNewLast) {
    EXPECT_EQ((std::vector<std::string>{"Guest", "<Create new...>"}), game::GameMenuDialog::fillProfileNames())
        << "the start writes the Guest file";
    // With the Guest file gone, the list holds nothing but the Create new entry.
    std::filesystem::remove("profile/Guest.qvp");
    EXPECT_EQ(std::vector<std::string>{"<Create new...>"}, game::GameMenuDialog::fillProfileNames());
    // Does nothing when the folder is still there after the remove.
    std::filesystem::create_directories("profile");
    // notes.txt has no .qvp ending and stays out of the list; the files' content, "x", plays no
    // part in the names listed.
    for (const char* file : {"Ann.qvp", "Bob.qvp", "bob2.qvp", "notes.txt"})
        folder_.write(std::string("profile/") + file, "x");
    app_->getOptions()->profile = "Bob";
    EXPECT_EQ((std::vector<std::string>{"Bob", "Ann", "bob2", "<Create new...>"}),
              game::GameMenuDialog::fillProfileNames());
    app_->getOptions()->profile = "bob";
    // With profile "bob" no file matches exactly, so nothing moves forward and Bob keeps its place
    // after Ann.
    EXPECT_EQ((std::vector<std::string>{"Ann", "Bob", "bob2", "<Create new...>"}),
              game::GameMenuDialog::fillProfileNames())
        << "a name that differs in case is not the current profile";
}

// Leaving a state removes its display events and every dialog of its UI manager.
TEST_F(MenuStates, LeavingAnyMenuStateRemovesItsEventsAndDialogs) {
    // Each case names a state, the number of display events it owns, and the action that leaves
    // it.
    struct Case {
        const char* state;
        std::size_t events;  // skin layers (and build text and credits)
        const char* leave;
    };
    const Case cases[] = {
        {"Game Menu", 4, "Options"},
        {"Options", 4, "Game Menu"},
        {"SoundOptions", 2, "Options"},
        {"VideoOptions", 2, "Options"},
        {"Profile", 2, "Game Menu"},
    };
    // After each case the loop goes back to the Game Menu, because reach assumes it starts there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        reach(c.state);
        // This shared_ptr keeps the state object alive after it is left, so its torn-down fields
        // can still be checked.
        const std::shared_ptr<zul::fsm::FSMState> state = app_->getCurrentState();
        auto* gameState = dynamic_cast<game::GameState*>(state.get());
        // The ids are copied before leaving so that each can be looked up in the sprite manager
        // once the state has gone.
        const std::vector<unsigned> ids = gameState->displayEventIds();
        EXPECT_EQ(c.events, ids.size());
        const std::shared_ptr<alw::UIManager> dialogs = gameState->getUIManager();
        ASSERT_TRUE(dialogs);
        EXPECT_EQ(1u, dialogs->eventCount()) << "its dialog";
        frame();
        go(c.leave);
        frame();
        for (unsigned id : ids)
            EXPECT_FALSE(scene().getSpriteManager()->findEvent(id)) << id;
        EXPECT_FALSE(gameState->isSetUp());
        EXPECT_FALSE(gameState->getUIManager());
        // The manager fetched before leaving is still held here; it counts one event again, which
        // is the next state's dialog, not the old one's.
        EXPECT_EQ(1u, dialogs->eventCount()) << "only the next state's dialog";
        if (current()->getName() != "Game Menu")
            go("Game Menu");
    }
}

// A state that is destroyed after setUp without tearDown must log "<name> tearDown() was not
// called!" exactly once.
TEST_F(MenuStates, AStateDestroyedWhileSetUpSaysSoOnce) {
    const char* const names[] = {"Options", "SoundOptions", "VideoOptions"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        std::shared_ptr<game::GameState> state;
        if (std::string(name) == "Options")
            state = std::make_shared<game::StateOptions>(app_, &scene());
        else if (std::string(name) == "SoundOptions")
            state = std::make_shared<game::StateSoundOptions>(app_, &scene());
        else
            state = std::make_shared<game::StateVideoOptions>(app_, &scene());
        state->setUp();
        const std::vector<unsigned> ids = state->displayEventIds();
        // The capture starts before the reset so that the destructor's message is recorded.
        qvtest::LogCapture log;
        state.reset();
        std::size_t said = 0;
        for (const std::string& line : log.lines())
            said += line.find(std::string(name) + " tearDown() was not called!") != std::string::npos;
        EXPECT_EQ(1u, said) << log.text();
        // The state was never torn down, so its display events are deleted by hand; otherwise they
        // would carry into the next name's counts.
        for (unsigned id : ids)
            scene().getSpriteManager()->deleteEvent(id);
    }
}

// GameOptions sets nothing up: it has no UI manager and no display events, and its tearDown logs
// only the base GameState message and deletes no events.
TEST_F(MenuStates, GameOptionsKeepsNothingAndItsTearDownDeletesNothing) {
    reach("GameOptions");
    game::GameState* state = current();
    EXPECT_FALSE(state->isSetUp());
    EXPECT_FALSE(state->getUIManager());
    EXPECT_TRUE(state->displayEventIds().empty());
    frame();
    const std::size_t before = sprites();
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        qvtest::LogCapture log;
        state->tearDown();
        EXPECT_TRUE(log.contains("GameState::tearDown()"));
        EXPECT_FALSE(log.contains("deleteAllEvents")) << log.text();
    }
    frame();
    EXPECT_EQ(before, sprites());
    // Even after tearDown has been called by hand, the Options action still leaves the state.
    go("Options");
    EXPECT_EQ("Options", current()->getName()) << "left by the action from code";

    // The capture outlives the block, so the destruction of the state entered there is logged into
    // it; unlike the three states above, GameOptions destroyed without tearDown gives no warning.
    qvtest::LogCapture log;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        auto entered = std::make_shared<game::StateGameOptions>(app_, &scene());
        entered->setUp();
    }
    EXPECT_FALSE(log.contains("tearDown() was not called!"));
}

class QuitFrom : public MenuStates, public ::testing::WithParamInterface<const char*> {};

// Quit ends the program from each state: the application is finished, no other state becomes
// current, and the state is torn down.
TEST_P(QuitFrom, TearsTheStateDownAndEndsTheProgram) {
    reach(GetParam());
    const std::shared_ptr<zul::fsm::FSMState> state = app_->getCurrentState();
    go("Quit");
    EXPECT_TRUE(app_->isFinished());
    EXPECT_EQ(state, app_->getCurrentState()) << "no state follows";
    EXPECT_FALSE(dynamic_cast<game::GameState*>(state.get())->isSetUp());
}

// gtest test names must be letters, digits or underscores, so only letters are kept: "Game Menu"
// becomes GameMenu. The cast to unsigned char keeps isalpha defined for any char value.
INSTANTIATE_TEST_SUITE_P(States, QuitFrom, ::testing::Values("Game Menu", "SoundOptions", "VideoOptions", "GameOptions"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 if (std::isalpha(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST_F(MenuStates, SoundOptionsApplyAtOnceAndAreSaved) {
    reach("SoundOptions");
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    // A second dialog is built here to drive by hand; at 192, 144 a 640 x 480 board is centred on
    // 1024 x 768, since (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    game::SoundOptionsDialog board;
    EXPECT_EQ(192, board.getX());
    EXPECT_EQ(144, board.getY());
    auto* music = dynamic_cast<alw::TextInputProc*>(board.findComponent("MusicVolume"));
    auto* sound = dynamic_cast<alw::TextInputProc*>(board.findComponent("SoundVolume"));
    alw::DialogComponent* apply = board.findComponent("Apply");
    ASSERT_TRUE(music && sound && apply);
    EXPECT_EQ("100", music->getText());
    EXPECT_EQ("Music volume (1 - 100, 0 = Max)", music->getToolTip());
    EXPECT_EQ("Sound volume (1 - 100, 0 = Max)", sound->getToolTip());
    EXPECT_EQ(40, music->getRectangle().x2 - music->getRectangle().x1);

    struct Case {
        const char* typed;
        int stored;
    };
    // Typed text against the stored volume: values above 100 are kept as 100, "007" is read as 7,
    // and "0" means the maximum, 100, as the tooltip says.
    const Case cases[] = {{"100", 100}, {"40", 40}, {"150", 100}, {"250", 100}, {"007", 7}, {"0", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        music->setText(c.typed);
        board.applyChanges();
        EXPECT_EQ(c.stored, app_->getOptions()->musicVolume);
        EXPECT_EQ(std::to_string(c.stored), music->getText()) << "the box shows what is kept";
        // <on>0</on> is expected because the music is still switched off at this point.
        EXPECT_NE(std::string::npos, folder_.read("config/options.xml")
                                         .find("<music><on>0</on><volume>" + std::to_string(c.stored) + "</volume>"))
            << folder_.read("config/options.xml");
        // The player's master volume is the stored percentage over 100: a typed "40" gives 0.4.
        EXPECT_FLOAT_EQ(c.stored / 100.0f, app_->getSoundPlayer().musicMasterVolume());
    }
    // Only the music box was typed into, so the sound volume keeps its default of 100.
    EXPECT_EQ(100, app_->getOptions()->soundVolume);

    // Apply waits for a number in both fields.
    music->setText("");
    // The text inputs' key callback is called directly with a key kind and character; Apply is
    // disabled while either field is empty and enabled once both hold text.
    game::SoundOptionsDialog::enable_apply_if_not_empty(&board, music, alw::TextInputProc::eBackspace, 0);
    EXPECT_FALSE(apply->isEnabled());
    music->setText("4");
    sound->setText("");
    game::SoundOptionsDialog::enable_apply_if_not_empty(&board, sound, alw::TextInputProc::eBackspace, 0);
    EXPECT_FALSE(apply->isEnabled());
    sound->setText("9");
    game::SoundOptionsDialog::enable_apply_if_not_empty(&board, sound, alw::TextInputProc::eCharacter, '9');
    EXPECT_TRUE(apply->isEnabled());

    // Music switched on: the theme starts.
    auto* on = dynamic_cast<alw::RadioButtonProc*>(board.findComponent("MusicOn"));
    auto* off = dynamic_cast<alw::RadioButtonProc*>(board.findComponent("MusicOff"));
    ASSERT_TRUE(on && off);
    // The radio flags are set directly, as a click would set them, before applyChanges reads them.
    on->flags |= D_SELECTED;
    off->flags &= ~D_SELECTED;
    board.applyChanges();
    EXPECT_TRUE(app_->getOptions()->musicOn);
    // The volume 4 comes from the music box, which still holds the "4" typed above.
    EXPECT_NE(std::string::npos, folder_.read("config/options.xml").find("<music><on>1</on><volume>4</volume>"));
    // Switching music on loads the main theme into the sound player.
    EXPECT_TRUE(app_->getSoundPlayer().getSoundInfo("assets/music/QuorvaneMainTheme.ogg").isValid());
}

// Video choices are only written to the options file; the running screen stays at 1024 x 768.
TEST_F(MenuStates, VideoOptionsAreSavedForTheNextStartAndTheScreenStays) {
    reach("VideoOptions");
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::VideoOptionsDialog board;
    EXPECT_EQ("Changes will be available after restart!", board.findComponent("Apply")->getToolTip());
    // Each radio pair has one side selected and its partner cleared.
    const auto select = [&board](const char* name, const char* other) {
        board.findComponent(name)->flags |= D_SELECTED;
        board.findComponent(other)->flags &= ~D_SELECTED;
    };
    select("Windowed", "Full");
    select("Low", "High");
    board.applyChanges();
    const std::string saved = folder_.read("config/options.xml");
    // Windowed with Low is stored as fullscreen 0, resolution 0; Full with High as 1 and 1
    // (checked below); use_defaults becomes 0 in both cases.
    EXPECT_NE(std::string::npos,
              saved.find("<use_defaults>0</use_defaults><fullscreen>0</fullscreen><resolution>0</resolution>"))
        << saved;
    EXPECT_EQ(1024, SCREEN_W);
    EXPECT_EQ(768, SCREEN_H);
    select("Full", "Windowed");
    select("High", "Low");
    board.applyChanges();
    EXPECT_NE(std::string::npos, folder_.read("config/options.xml")
                                     .find("<use_defaults>0</use_defaults><fullscreen>1</fullscreen><resolution>1</resolution>"));
}

// The baseline counts are taken after two frames of the first menu; 20 trips of six switches (120
// in all) must end at the same counts with one UI manager.
TEST_F(MenuStates, TwentyRoundTripsThroughTheOptionsLeaveWhatTheFirstMenuHeld) {
    frame();
    frame();
    const std::size_t sprites0 = sprites();
    const std::size_t dialogs0 = scene().getUIManager()->eventCount();
    for (int trip = 0; trip < 20; ++trip) {
        for (const char* step : {"Options", "SoundOptions", "Options", "VideoOptions", "Options", "Game Menu"}) {
            go(step);
            frame();
        }
    }
    frame();
    EXPECT_EQ(sprites0, sprites());
    EXPECT_EQ(dialogs0, scene().getUIManager()->eventCount());
    EXPECT_EQ(1u, scene().getUIManagerCount());
}

// TearDown clears the injected loader before the base teardown, so later tests load with the
// normal loader.
class LoadFailure : public MenuStates {
protected:
    void TearDown() override {
        game::StateLoadGame::setLoader(nullptr);
        MenuStates::TearDown();
    }
};

TEST_F(LoadFailure, AThrowingLoadShowsItsErrorAndReturnsToTheMenuWithTheGameIdBefore) {
    app_->getGameLogic().setGameId("before");
    // The injected loader throws instead of loading, so setUp takes its failure path.
    game::StateLoadGame::setLoader([]() -> bool { throw std::runtime_error("Save damaged beyond repair"); });
    // The message waits for the player: a click on its OK button (the 250 x 150 message is
    // centred on the screen) until the loading has ended.
    qvtest::RepeatedClick player(517, 419);
    qvtest::LogCapture log;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->respondToEvent(app_->createLoadGameState().get());
    }
    player.stop();
    EXPECT_TRUE(log.contains("[Error] [game::StateLoadGame::setUp] loading failed: Save damaged beyond repair"))
        << log.text();
    EXPECT_TRUE(log.contains("SmallOkDialog") || log.contains("Save damaged beyond repair"));
    // The failed load leaves the game id as it was.
    EXPECT_EQ("before", app_->getGameLogic().getGameId());
    EXPECT_EQ(1u, scene().getUIManagerCount()) << "the message's layer is gone";
    // After the failure the way back to the menu is queued as a pending event, which the next
    // lines dispatch.
    ASSERT_TRUE(app_->hasPendingEvent());
    app_->dispatchPendingEvent();
    EXPECT_EQ("Game Menu", current()->getName());
}

// The player leaves the replay's and the game's chooser with Cancel (the same place on both).
TEST_F(MenuStates, ReplayAndLoadWithNothingLoadedReturnToTheMenu) {
    // Both choosers are run, the replay one first; the id is reset on each pass so that the check
    // after it belongs to that pass.
    for (const bool replay : {true, false}) {
        app_->getGameLogic().setGameId("kept");
        qvtest::LogCapture log;
        // Cancel lies at 575, 105 from the chooser's corner at 192, 144, which is 40 pixels below
        // the Load button clicked in menu_loads_test.
        qvtest::RepeatedClick player(767, 249);
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            const std::shared_ptr<zul::fsm::FSMEvent> event =
                replay ? app_->createLoadReplayState() : app_->createLoadGameState();
            app_->respondToEvent(event.get());
        }
        EXPECT_EQ("kept", app_->getGameLogic().getGameId());
        ASSERT_TRUE(app_->hasPendingEvent());
        app_->dispatchPendingEvent();
        EXPECT_EQ("Game Menu", current()->getName());
        EXPECT_TRUE(log.contains(" StateLoadGame::tearDown()") || log.contains(" StateLoadReplay::tearDown()"));
    }
}

// Points the links at an unused host and puts a fake xdg-open first on PATH, so a click writes the
// address it was given into a file instead of opening a browser; TearDown puts PATH back.
class SiteLink : public MenuStates {
protected:
    void prepare() override {
        // The web service's host is the unused one the version check of the set-up is refused
        // at (no name to look up); the links name it.
        folder_.write("config/config.ini", "QVBS_HOST = " + qvtest::unused_web_host() + "\n");
        // The script appends each argument on its own line to the file "opened", one folder above
        // the script.
        const std::string opener = folder_.dir.write("bin/xdg-open",
                                                     "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/../opened\"\n");
        ::chmod(opener.c_str(), 0755);
        // getenv returns null when PATH is not set; an empty string is kept for the restore in
        // that case.
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (folder_.path("bin") + ":" + path_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        MenuStates::TearDown();
    }
    std::string path_;
};

TEST_F(SiteLink, OpensTheServiceOverHttpsAndLightsUpUnderThePointer) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::GameMenuDialog menu(false);
    alw::BitmapProc* link = menu.getLinkPicture();
    ASSERT_TRUE(link);
    const std::string site = "https://" + qvtest::unused_web_host();
    EXPECT_EQ("Click to navigate to\n" + site + " !", link->getToolTip());
    BITMAP* normal = link->getBitmap();
    // Called as the widget's hover callback: true for the pointer entering, which swaps in another
    // bitmap; false restores it.
    game::StatesBaseMenuDialog::onLinkMouse(&menu, link, true);
    EXPECT_NE(normal, link->getBitmap());
    game::StatesBaseMenuDialog::onLinkMouse(&menu, link, false);

    // The click runs xdg-open with the https address, which the fake script writes to "opened";
    // the wait gives up after its limit of 30.
    game::StatesBaseMenuDialog::onLinkClick(&menu, link);
    EXPECT_TRUE(qvtest::wait_for_text(folder_.path("opened"), site, 30));
}

TEST_F(SiteLink, TheProfileScreensRegisterLinkOpensTheServicesRegistrationPage) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::ProfileDialog board;
    alw::Label* link = board.getRegisterLink();
    ASSERT_TRUE(link);
    // The registration page is the service host followed by /register.
    const std::string page = "https://" + qvtest::unused_web_host() + "/register";
    EXPECT_EQ("Register at " + page, link->getText());
    link->onClick();
    EXPECT_TRUE(qvtest::wait_for_text(folder_.path("opened"), page, 30));
}

// Profiles Ann (the options' one), Bad (no small avatar) and Guest.
class MenuProfiles : public MenuStates {
protected:
    // Builds a minimal profile XML; the avatar element goes before Name and is left empty for Bad,
    // which therefore has no small avatar.
    static std::string profileText(const std::string& name, const std::string& avatar) {
        return "<Profile><Version>1</Version><Personal>" + avatar + "<Name>" + name +
               "</Name><Title>Lady</Title><Motto></Motto><Password></Password><KeepToken>0</KeepToken>"
               "<Token></Token></Personal><Campaign><Missions></Missions><Campaigns></Campaigns></Campaign>"
               "<MP></MP></Profile>\n";
    }
    // The options name Ann as the profile, which puts Ann first in the chooser.
    void prepare() override {
        folder_.write("config/options.xml",
                      "<options><sounds><music><on>0</on><volume>100</volume></music>"
                      "<sound><on>0</on><volume>100</volume></sound></sounds>"
                      "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen><resolution>1</resolution>"
                      "</video><game><profile>Ann</profile><cheat>0</cheat><logging>1</logging>"
                      "<log_level>0</log_level></game></options>\n");
        folder_.write("profile/Ann.qvp", profileText("Ann", "<SmallAvatar>human_small_female_a_2</SmallAvatar>"));
        folder_.write("profile/Bad.qvp", profileText("Bad", ""));
    }
};

// Choosing a valid profile updates the greeting, the Campaign tooltip and the saved options;
// choosing Bad logs an error and changes none of them.
TEST_F(MenuProfiles, ChoosingAProfileGreetsItAndOpensItsButtonsAndABrokenOneChangesNothing) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::GameMenuDialog menu(false);
    const std::vector<std::string>& items = menu.getProfileChooser()->getItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ("Ann", items.front());
    EXPECT_EQ("<Create new...>", items.back());
    menu.onProfileChosen("Ann");
    EXPECT_EQ("Greetings, Ann!", menu.getGreeting()->getText());
    EXPECT_EQ("Experience epic singleplayer battles!", button_captioned(menu, "Campaign")->getToolTip());

    menu.onProfileChosen("Guest");
    EXPECT_EQ("Greetings, Guest!", menu.getGreeting()->getText());
    EXPECT_EQ(kGuestCampaignTip, button_captioned(menu, "Campaign")->getToolTip());
    EXPECT_NE(std::string::npos, folder_.read("config/options.xml").find("<profile>Guest</profile>"));

    // The file is read after the switch to Guest, so Bad's failed choice is compared against that
    // state.
    const std::string options = folder_.read("config/options.xml");
    qvtest::LogCapture log;
    menu.onProfileChosen("Bad");
    EXPECT_TRUE(log.contains("[Error] [game::GameMenuDialog::onProfileChosen]")) << log.text();
    EXPECT_EQ("Greetings, Guest!", menu.getGreeting()->getText());
    EXPECT_EQ("Guest", app_->getProfile().getName());
    EXPECT_EQ(options, folder_.read("config/options.xml"));
    ASSERT_TRUE(menu.getProfileChooser()->getSelectedItem());
    // The chooser's selection stays on Guest rather than moving to the rejected Bad.
    EXPECT_EQ("Guest", *menu.getProfileChooser()->getSelectedItem());
}

}  // namespace
