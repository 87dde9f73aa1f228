#include "play/play_state.h"

#include <mutex>

#include "alw/double_buffer.h"
#include "alw/input_handler.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app/common/game_mutex.h"
#include "app/game_states.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/skins.h"
#include "army/army.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "play/army_menu.h"
#include "play/game_menu_bar.h"
#include "play/map_cursor.h"
#include "play/map_hover.h"
#include "play/map_input.h"
#include "play/map_view.h"
#include "play/stack_area.h"
#include "sites/static_map_object_register.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/log.h"

namespace game {

namespace {

const alw::MouseEventKind kListenerKinds[] = {alw::eLeftPressed, alw::eRightPressed, alw::eLeftHeld};
const alw::AllegroInputHandler::MouseCallback kListeners[] = {play_on_left_press, play_on_right_press,
                                                              play_on_left_held};

std::shared_ptr<alw::AllegroInputHandler> input_handler(QuorvaneSceneManager* scene) {
    return scene ? std::dynamic_pointer_cast<alw::AllegroInputHandler>(scene->getInputHandler()) : nullptr;
}

}  // namespace

StatePlayGame::StatePlayGame(int mode, QuorVane* owner, QuorvaneSceneManager* scene)
    : GameState(kStatePlayGame, owner, scene), mode_(mode) {
    addApplicationAction(kStateQuit, &QuorVane::quit);
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
}

StatePlayGame::~StatePlayGame() {
    stackAreaOwner_.reset();
    mapAreaOwner_.reset();
    skin_.reset();
}

void StatePlayGame::setUp() {
    ZUL_LOG_INFO("game::StatePlayGame::setUp") << "StatePlayGame::setUp()";
    GameState::setUp();
    hide_hover_popup();
    skin_ = std::make_shared<QVPlayGameSkin>();
    scene_->setSkin(skin_);
    displayEventIds_.push_back(post_display_event(new GameSkinBackgroundVisualEvent(skin_)));
    displayEventIds_.push_back(post_display_event(new GameSkinForegroundVisualEvent(skin_)));
    // The menu bar stays open, not blocking the map, while the state lives.
    if (uiManager_)
        uiManager_->postEvent(new alw::UIEvent(new ::GameMenuDialog(alw::DoubleBuffer::getBuffer()), false));
    QuorVane& app = application();
    app.setResumable(true);
    QuorvaneLogic& logic = app.getGameLogic();
    switch (mode_) {
    case eNewGame:
        logic.gameType.mode = GameType::kFreeGame;
        logic.campaign.clear();
        begin_first_turn();
        break;
    case eTutorial:
        logic.gameType.mode = GameType::kTutorialMission;
        logic.campaign.start();
        begin_first_turn();
        break;
    case eCampaign:
        logic.gameType.mode = GameType::kCampaignMission;
        logic.campaign.start();
        begin_first_turn();
        break;
    case eLoadGame:
        if (current_player != nullptr)
            skin_->setMode(current_player->getSide());
        break;
    default:
        app.onResumeGame();
        break;
    }
    // A loaded game goes on as every load does (resume_loaded_game). A game left while its
    // end-turn dialog was up shows it again.
    if (mode_ == eLoadGame)
        resume_loaded_game();
    else if (mode_ == eOther && end_turn_dialog_open)
        end_turn(true);
    scene_->addTicker(this);
    mapAreaOwner_ = std::make_shared<MapAreaOwner>();
    scene_->getAreaRegistry().addArea("Map", std::make_shared<zul::RectangularArea>(get_map_view_rect()),
                                      mapAreaOwner_);
    stackAreaOwner_ = std::make_shared<StackAreaOwner>();
    scene_->getAreaRegistry().addArea("Stack", std::make_shared<zul::RectangularArea>(get_stack_panel_rect()),
                                      stackAreaOwner_);
    if (auto input = input_handler(scene_))
        for (int i = 0; i < 3; ++i)
            input->addListener(kListenerKinds[i], kListeners[i], this);
}

void StatePlayGame::tearDown() {
    ZUL_LOG_INFO("game::StatePlayGame::tearDown") << "StatePlayGame::tearDown()";
    hide_hover_popup();
    // The map's pointer (over a castle, an army) does not follow into the menus, however the
    // play screen is left (a load's password cancelled too, which no dialog over the map saw).
    set_default_cursor();
    scene_->getAreaRegistry().clear();
    // The owners' pictures and wheel listeners go with their areas.
    stackAreaOwner_.reset();
    mapAreaOwner_.reset();
    scene_->removeTicker(this);
    GameState::tearDown();
    QuorVane& app = application();
    if (app.isResumable())
        app.onSuspendGame();
    else
        app.onStopGame();
    if (auto input = input_handler(scene_))
        for (int i = 0; i < 3; ++i)
            input->removeListener(kListenerKinds[i], kListeners[i]);
}

void StatePlayGame::tick() {
    // The scene first, as a frame takes both (the play screen's drawing takes the world inside
    // the frame): a tick from the turn's own thread (a neutral turn's) holding the world while it
    // waits for the scene would wait for ever on a frame that waits for the world.
    std::lock_guard<std::recursive_mutex> scene(get_scene_mutex());
    std::unique_lock<std::recursive_mutex> lock(get_game_mutex(), std::try_to_lock);
    if (!lock.owns_lock())
        return;
    map_view_tick();
    qvx::campaign::campaign_tick();
}

void StatePlayGame::setSkinMode(int side) {
    if (skin_)
        skin_->setMode(side);
}

void begin_first_turn() {
    StaticMapObjectRegister::instance().clearVisualEvents();
    StaticMapObjectRegister::instance().recreateVisualEvents();
    if (current_player != nullptr)
        current_player->neutralTurn();
    end_turn(true);
}

void map_view_tick() {
    if (messanger != nullptr)
        messanger->update();
    scroll_map_at_edges();
    MapCursorInfo info;
    info.update(get_map_cell_under_mouse());
    step_army_walk(info);
    if (army_menu_requested) {
        army_menu_requested = false;
        const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
        if (selected_army != nullptr && layout)
            show_army_menu(layout->armyIconsPos);
    }
    choose_map_cursor(info);
}

}  // namespace game
