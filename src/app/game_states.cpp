#include "app/game_states.h"

#include <allegro.h>

#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/resource_manager.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/common/version.h"
#include "app/game_fonts.h"
#include "app/game_menu.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "sound/game_sounds.h"
#include "zul/event.h"
#include "zul/log.h"

namespace game {

namespace {

constexpr int kSkinBackgroundLayer = 100000;
constexpr int kSkinForegroundLayer = 300000;

const char* const kCreditsText =
    "Quorvane Project\n"
    "Design, code and pictures: the Quorvane team\n"
    "Fonts: DejaVu, Play (SIL Open Font License)";

}  // namespace

std::string build_text() {
    return "Quorvane Project\nBuild : " + game_version_full() + "\n" + game_compiler_text();
}

GameState::GameState(const std::string& name, QuorVane* owner, QuorvaneSceneManager* scene)
    : zul::fsm::FSMState(name, owner), scene_(scene) {}

GameState::~GameState() {
    if (setUp_)
        ZUL_LOG_INFO("game::GameState::~GameState") << getName() << " tearDown() was not called!";
}

void GameState::addApplicationAction(const std::string& name,
                                     std::shared_ptr<zul::fsm::FSMEvent> (QuorVane::*factory)()) {
    addAction(std::make_shared<zul::fsm::FSMAction<QuorVane>>(name, factory, &application()));
}

QuorVane& GameState::application() { return *static_cast<QuorVane*>(getOwner()); }

void GameState::setUp() {
    ZUL_LOG_INFO("game::GameState::setUp") << "GameState::setUp()";
    if (BITMAP* buffer = alw::DoubleBuffer::getBuffer())
        clear_to_color(buffer, 0);
    if (scene_)
        uiManager_ = scene_->getUIManager();
    setUp_ = true;
}

void GameState::tearDown() {
    setUp_ = false;
    ZUL_LOG_INFO("game::GameState::tearDown") << "GameState::tearDown()";
    if (scene_) {
        for (unsigned id : displayEventIds_)
            if (id != zul::Event::eInvalidId)
                scene_->getSpriteManager()->deleteEvent(id);
    }
    displayEventIds_.clear();
    if (uiManager_) {
        uiManager_->deleteAllEvents();
        uiManager_.reset();
    }
}

GameSkinBackgroundVisualEvent::GameSkinBackgroundVisualEvent(std::shared_ptr<zul::gfx::Skin> skin)
    : alw::DisplayEvent(0, 0, -1, 0), skin_(std::move(skin)) {
    setPriority(kSkinBackgroundLayer);
}

void GameSkinBackgroundVisualEvent::doAction() {
    if (skin_)
        skin_->drawBackground();
}

GameSkinForegroundVisualEvent::GameSkinForegroundVisualEvent(std::shared_ptr<zul::gfx::Skin> skin)
    : alw::DisplayEvent(0, 0, -1, 0), skin_(std::move(skin)) {
    setPriority(kSkinForegroundLayer);
}

void GameSkinForegroundVisualEvent::doAction() {
    if (skin_)
        skin_->drawForeground();
}

void GameMenuStateBase::setUp() {
    GameState::setUp();
    ZUL_LOG_INFO("game::GameMenuStateBase::setUp") << "GameMenuStateBase::setUp()";
    scene_->setSkin(std::make_shared<QVMenuSkin>());
    displayEventIds_.push_back(post_display_event(new GameSkinBackgroundVisualEvent(scene_->getSkin())));
    displayEventIds_.push_back(post_display_event(new GameSkinForegroundVisualEvent(scene_->getSkin())));
}

void GameMenuStateBase::tearDown() {
    ZUL_LOG_INFO("game::GameMenuStateBase::tearDown") << "GameMenuStateBase::tearDown()";
    GameState::tearDown();
}

void GameStateCredits::setUp() {
    ZUL_LOG_INFO("game::GameStateCredits::setUp") << "GameStateCredits::setUp()";
    GameMenuStateBase::setUp();
    alw::Font* font = get_font_sylfaen15();
    displayEventIds_.push_back(post_overlay_event(new alw::TextEvent(
        30, 30, -1, build_text(), font, alw::color_brown, -1, -1, 0, 5, alw::color_dark_gray)));
    const int height = screen_size().y;
    displayEventIds_.push_back(post_overlay_event(new alw::TextEvent(
        30, static_cast<float>(height - 100), -1, kCreditsText, font, alw::color_brown, -1, -1, 0,
        5, alw::color_dark_gray)));
}

void GameStateCredits::tearDown() {
    ZUL_LOG_INFO("game::GameStateCredits::tearDown") << "GameStateCredits::tearDown()";
    GameMenuStateBase::tearDown();
}

StateGameMenu::StateGameMenu(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameStateCredits(kStateGameMenu, owner, scene) {
    // The screens still to come (Tutorials, Campaign) join when they exist; their buttons stay
    // disabled until then. So do Load and Replay until the play screen's loading exists.
    // "Play Game" (Resume) only while a game can be resumed.
    addApplicationAction(kStateOptions, &QuorVane::createOptionsState);
    addApplicationAction(kStateNewGame, &QuorVane::createNewGameState);
    addApplicationAction(kStateProfile, &QuorVane::createProfileState);
    if (owner->isResumable())
        addApplicationAction(kStatePlayGame, &QuorVane::createPlayGameState);
    addApplicationAction(kStateQuit, &QuorVane::quit);
}

void StateGameMenu::setUp() {
    ZUL_LOG_INFO("game::StateGameMenu::setUp") << "StateGameMenu::setUp()";
    GameStateCredits::setUp();
    qvsound::apply_sound_options();
    if (uiManager_)
        uiManager_->postEvent(new alw::UIEvent(new GameMenuDialog(application().isResumable()), true));
}

void StateGameMenu::tearDown() {
    ZUL_LOG_INFO("game::StateGameMenu::tearDown") << "StateGameMenu::tearDown()";
    GameStateCredits::tearDown();
}

}  // namespace game
