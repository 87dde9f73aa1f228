// The application object made in this process, as the program makes it, in a data folder of
// its own: made once with "Game Menu" current and the shell's services already answering
// during start-up; the scene manager with every slot filled; a state change that closes the
// old state's dialogs and display events and keeps only the newest skin; the display service's
// view of blocking dialogs; Quit through the main loop, and the scene's shut-down.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "abilities/spell_force.h"
#include "alw/dialog.h"
#include "alw/double_buffer.h"
#include "alw/menu.h"
#include "alw/mouse_sprite.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/game_states.h"
#include "app/minimap.h"
#include "app/scene.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "application_fixture.h"
#include "army/unit.h"
#include "sites/unit_produce_manager.h"
#include "world/player.h"
#include "zul/event_poster.h"
#include "zul/log_capture.h"
#include "zul/ticker.h"

namespace {

using qvtest::Application;
using qvtest::FrameCounter;
using qvtest::PlainDialog;

TEST_F(Application, IsMadeOnceWithTheMenuCurrentAndTheShellsDoorsOpenFromStartUp) {
    {
        qvtest::LogCapture log;
        EXPECT_EQ(app_, game::create_application());
        EXPECT_FALSE(log.contains("Initing game...")) << "a second call starts nothing";
    }
    ASSERT_TRUE(current());
    EXPECT_EQ("Game Menu", current()->getName());
    EXPECT_TRUE(current()->isSetUp());

    EXPECT_TRUE(dynamic_cast<game::ShellPictureService*>(&qvx::pictures()));
    EXPECT_TRUE(dynamic_cast<game::ShellDisplayService*>(&qvx::display()));
    EXPECT_TRUE(dynamic_cast<game::ShellGameLogicService*>(&qvx::game_logic()));
    // Start-up makes unit 0 (the castle's crossbowman): its picture is looked up in units_v2
    // while start-up runs, before the application object exists.
    const Unit* castleUnit = Unit::getItem(0);
    ASSERT_TRUE(castleUnit);
    EXPECT_GE(castleUnit->pictureIndex, 0);
    // Sites and spell books post to the game's own queues.
    EXPECT_EQ(&unitProduceManager, zul::EventPoster<UnitProduceManager>::getManager());
    EXPECT_EQ(&qvx::spell_force(), zul::EventPoster<qvx::SpellForce>::getManager());
}

TEST_F(Application, TheSceneHasEverySlotFilledAndOneManagerOnEachStack) {
    EXPECT_EQ(1u, scene().getUIManagerCount());
    EXPECT_EQ(1u, scene().getMenuManagerCount());
    EXPECT_TRUE(std::dynamic_pointer_cast<game::AIH>(scene().getInputHandler()));
    ASSERT_TRUE(scene().getSpriteManager());
    ASSERT_TRUE(scene().getMouseSpriteManager());
    EXPECT_EQ("MouseSpriteManager", scene().getMouseSpriteManager()->getName());
    // The menu state has set its skin and taken the one UI manager for its dialogs.
    EXPECT_TRUE(std::dynamic_pointer_cast<game::QVMenuSkin>(scene().getSkin()));
    EXPECT_EQ(scene().getUIManager(), current()->getUIManager());
    EXPECT_EQ(4u, current()->displayEventIds().size());  // two skin layers, build text, credits
    for (int i = 0; i < 3; ++i)
        frame();
}

TEST_F(Application, AStateChangeClosesTheOldStatesDialogsAndEventsAndKeepsOnlyTheNewSkin) {
    const std::shared_ptr<zul::fsm::FSMState> old = app_->getCurrentState();
    auto* oldState = dynamic_cast<game::GameState*>(old.get());
    ASSERT_TRUE(oldState);
    auto* dialog = new alw::UIEvent(new PlainDialog(), false);
    const std::shared_ptr<zul::ConditionVar> closed = dialog->getDoneSignal();
    oldState->getUIManager()->postEvent(dialog);
    frame();
    const std::vector<unsigned> oldIds = oldState->displayEventIds();
    const std::weak_ptr<zul::gfx::Skin> oldSkin = scene().getSkin();

    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->respondToEvent(app_->createGameMenuState().get());
    }
    EXPECT_FALSE(oldState->isSetUp());
    EXPECT_FALSE(oldState->getUIManager());
    EXPECT_TRUE(oldState->displayEventIds().empty());
    EXPECT_TRUE(closed->isSet()) << "the old state's dialog is deleted with it";
    EXPECT_EQ(1u, scene().getUIManager()->eventCount()) << "only the new menu's dialog";
    EXPECT_TRUE(current()->isSetUp());
    EXPECT_NE(oldSkin.lock(), scene().getSkin());

    frame();  // the sprite manager removes what was deleted
    for (unsigned id : oldIds)
        EXPECT_FALSE(scene().getSpriteManager()->findEvent(id)) << id;
    for (unsigned id : current()->displayEventIds())
        EXPECT_TRUE(scene().getSpriteManager()->findEvent(id)) << id;
    EXPECT_EQ(1, old.use_count());
    EXPECT_TRUE(oldSkin.expired()) << "the old skin goes with its display events";
}

TEST_F(Application, AStateDestroyedWhileSetUpSaysSoOnceAndLeavesItsEvents) {
    std::vector<unsigned> ids;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        auto state = std::make_shared<game::StateGameMenu>(app_, &scene());
        state->setUp();
        ids = state->displayEventIds();
        qvtest::LogCapture log;
        state.reset();
        std::size_t said = 0;
        for (const std::string& line : log.lines())
            said += line.find("[game::GameState::~GameState] Game Menu tearDown() was not called!") != std::string::npos;
        EXPECT_EQ(1u, said) << log.text();
    }
    frame();
    for (unsigned id : ids) {
        EXPECT_TRUE(scene().getSpriteManager()->findEvent(id)) << id;
        scene().getSpriteManager()->deleteEvent(id);
    }
}

TEST_F(Application, TheDisplayServiceSeesABlockingDialogOnTheTopLayerOnly) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    const std::shared_ptr<alw::UIManager> bottom = scene().getUIManager();
    EXPECT_TRUE(qvx::display().hasBlockingDialog()) << "the menu's own";
    bottom->deleteAllEvents();
    EXPECT_FALSE(qvx::display().hasBlockingDialog()) << "none queued";
    bottom->postEvent(new alw::UIEvent(new PlainDialog(), false));
    frame();
    EXPECT_FALSE(qvx::display().hasBlockingDialog()) << "a non-blocking one";
    bottom->postEvent(new alw::UIEvent(new PlainDialog(), true));
    frame();
    EXPECT_TRUE(qvx::display().hasBlockingDialog()) << "a blocking one";
    scene().pushUIManager(std::make_shared<alw::UIManager>());
    scene().pushMenuManager(std::make_shared<alw::MenuManager>());
    EXPECT_FALSE(qvx::display().hasBlockingDialog()) << "a modal layer over it";
    scene().popMenuManager();
    scene().popUIManager();
    EXPECT_TRUE(qvx::display().hasBlockingDialog()) << "the layer gone again";
    bottom->deleteAllEvents();
    EXPECT_FALSE(qvx::display().hasBlockingDialog()) << "all closed";
}

TEST_F(Application, QuitEndsTheMainLoopTearsTheMenuDownOnceAndTheSceneClosesEmpty) {
    FrameCounter counter;
    scene().addTicker(&counter);
    qvtest::LogCapture log;
    std::thread player([this, &counter] {
        // A few frames first (generous on a loaded machine), then Quit as a menu would.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (counter.frames < 3 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->performAction("Quit");
    });
    app_->run();
    player.join();
    scene().removeTicker(&counter);
    EXPECT_GE(counter.frames, 3);
    EXPECT_TRUE(app_->isFinished());
    ASSERT_TRUE(current());
    EXPECT_FALSE(current()->isSetUp()) << "torn down, and no state follows";
    EXPECT_TRUE(log.contains("task stopped."));
    std::size_t tornDown = 0;
    for (const std::string& line : log.lines())
        tornDown += line.find("GameStateCredits::tearDown()") != std::string::npos;
    EXPECT_EQ(1u, tornDown);

    log.clear();
    delete game::application;
    game::application = nullptr;
    const std::vector<std::string> lines = log.lines();
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find("MouseSpriteManager::deleteAllEvents()") == std::string::npos)
        ++at;
    ASSERT_LT(at + 1, lines.size()) << log.text();
    EXPECT_NE(std::string::npos, lines[at + 1].find("Events to delete = 0")) << lines[at + 1];
    EXPECT_TRUE(log.contains("[game::QuorvaneSceneManager::~QuorvaneSceneManager] ~QuorvaneSceneManager()"));
    deinit_game();
}

// A stopped game leaves a new game's world: the pools made again (players, the castle's unit
// 0), the login and the player name kept, the game id and the resumable flag gone.
TEST_F(Application, AStoppedGameLeavesTheWorldReadyForTheNextGame) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::QuorvaneLogic& logic = app_->getGameLogic();
    logic.identity.token = "t-1";
    logic.identity.gameId = "g-1";
    logic.identity.playerName = "Ria";
    logic.gameType.network = true;
    app_->setResumable(true);
    app_->onStopGame();
    EXPECT_FALSE(app_->isResumable());
    EXPECT_EQ(logic.identity.token, "t-1");
    EXPECT_EQ(logic.identity.playerName, "Ria");
    EXPECT_EQ(logic.identity.gameId, "");
    EXPECT_FALSE(logic.gameType.network);
    EXPECT_EQ(Player::list.size(), 5u);
    EXPECT_TRUE(Unit::getItem(0)) << "the castle's crossbowman";
}

// The minimap of a map file: one pixel per cell in the terrain's colour; a file that is no
// map gives an empty picture.
TEST_F(Application, AMinimapHasOnePixelPerCell) {
    const alw::albitmap minimap = game::load_minimap_bitmap("maps/four_realms.map");
    ASSERT_FALSE(minimap.empty());
    EXPECT_EQ(minimap.getWidth(), 48);
    EXPECT_EQ(minimap.getHeight(), 40);
    int coloured = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            coloured += (getpixel(minimap.get(), x, y) & 0xffffff) != 0;
    EXPECT_EQ(coloured, 48 * 40) << "every cell has its terrain's colour";
    EXPECT_EQ(bitmap_color_depth(minimap.get()), 32);
    folder_.write("not_a_map.map", "QVMAX and then some bytes");
    {
        qvtest::LogCapture log;
        EXPECT_TRUE(game::load_minimap_bitmap(folder_.path("not_a_map.map")).empty());
        EXPECT_TRUE(game::load_minimap_bitmap("maps/missing.map").empty());
        EXPECT_TRUE(log.contains("[Warning]"));
    }
}

}  // namespace
