/*
 * Sets up and tears down the game's states and the screen elements they share. GameState takes the
 * scene's UI manager in setUp, and in tearDown deletes every display event whose id was pushed
 * into displayEventIds_ and every dialog left in that manager, so the subclasses here call their
 * base's setUp first and its tearDown last. Menu states add two skin events drawn at fixed
 * priorities, and credit states add the build text and credits as overlays. The hover pop-up is
 * one lazily posted event that keeps the ids of the texts and pictures it posts, so they can be
 * deleted together.
 */
#include "app/game_states.h"

#include <allegro.h>

#include <algorithm>

#include "alw/clock.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/mouse.h"
#include "alw/resource_manager.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/common/version.h"
#include "app/game_fonts.h"
#include "app/game_menu.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "play/online_dialogs.h"
#include "sound/game_sounds.h"
#include "zul/event.h"
#include "zul/log.h"

namespace game {

namespace {

constexpr int kSkinBackgroundLayer = 100000;

// The first main menu of a run asks the web service whether a newer version exists; later ones
// (back from another screen or a game) do not.
bool updates_checked = false;
constexpr int kSkinForegroundLayer = 300000;

const char* const kCreditsText =
    "Quorvane Project\n"
    "Design, code and pictures: the Quorvane team\n"
    "Icons: Game Icons (game-icons.net) by Lorc, Delapouite and contributors,\n"
    "licensed under CC BY 3.0 (creativecommons.org/licenses/by/3.0)\n"
    "Fonts: DejaVu, Play (SIL Open Font License)";
// The credits' left edge, their frame's distance from the text and the room kept between the
// frame and the menu's column.
constexpr int kCreditsX = 30;
constexpr int kCreditsFrame = 5;
constexpr int kCreditsGap = 20;
// The build text's corner and its frame's distance from the text; its event while a menu
// shows it.
constexpr int kBuildAt = 30;
constexpr int kBuildFrame = 5;
// Set by GameStateCredits::setUp and reset by its tearDown; shown_build_text_box looks the event
// up through it, so outside a credit state it finds nothing.
unsigned build_text_id = zul::Event::eInvalidId;

}  // namespace

std::string build_text() {
    return "Quorvane Project\nBuild : " + game_version_full() + "\n" + game_compiler_text();
}

// Looks the event up by id on each call instead of holding a pointer, since tearDown deletes it.
// The frame is added on every side: a text at (30, 30) sized 200x40 with a frame of 5 gives the
// box (25, 25)-(235, 75).
zul::Rect shown_build_text_box() {
    const auto* shown = dynamic_cast<const alw::TextEvent*>(find_display_event(build_text_id));
    if (!shown)
        return zul::Rect();
    const int x = static_cast<int>(shown->getX());
    const int y = static_cast<int>(shown->getY());
    return zul::Rect(x - kBuildFrame, y - kBuildFrame, x + shown->getSize().x + kBuildFrame,
                     y + shown->getSize().y + kBuildFrame);
}

GameState::GameState(const std::string& name, QuorVane* owner, QuorvaneSceneManager* scene)
    : zul::fsm::FSMState(name, owner), scene_(scene) {}

GameState::~GameState() {
    if (setUp_)
        ZUL_LOG_INFO("game::GameState::~GameState") << getName() << " tearDown() was not called!";
}

// performAction with this name makes the action call factory on the application; application()
// static_casts the owner, so the owner must be a QuorVane.
void GameState::addApplicationAction(const std::string& name,
                                     std::shared_ptr<zul::fsm::FSMEvent> (QuorVane::*factory)()) {
    addAction(std::make_shared<zul::fsm::FSMAction<QuorVane>>(name, factory, &application()));
}

QuorVane& GameState::application() { return *static_cast<QuorVane*>(getOwner()); }

void GameState::setUp() {
    ZUL_LOG_INFO("game::GameState::setUp") << "GameState::setUp()";
    // Cleared to colour 0 so that the new state does not start over the previous state's last
    // frame; skipped while no buffer exists.
    if (BITMAP* buffer = alw::DoubleBuffer::getBuffer())
        clear_to_color(buffer, 0);
    // Without a scene uiManager_ stays empty, and subclasses that check it, as StateGameMenu does,
    // post no dialog.
    if (scene_)
        uiManager_ = scene_->getUIManager();
    setUp_ = true;
}

void GameState::tearDown() {
    // Cleared first, so the destructor's log line appears only for a state that was set up and
    // never torn down.
    setUp_ = false;
    ZUL_LOG_INFO("game::GameState::tearDown") << "GameState::tearDown()";
    if (scene_) {
        // Slots holding eInvalidId are skipped; every other id is deleted through the scene's
        // sprite manager.
        for (unsigned id : displayEventIds_)
            if (id != zul::Event::eInvalidId)
                scene_->getSpriteManager()->deleteEvent(id);
    }
    displayEventIds_.clear();
    if (uiManager_) {
        // The manager is the scene's, so every dialog in it goes, not only this state's; reset
        // then drops this state's reference.
        uiManager_->deleteAllEvents();
        uiManager_.reset();
    }
}

// The skin pointer is kept here, so a later setSkin on the scene does not change what this event
// draws.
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

// ---- Hover pop-up

namespace {

constexpr int kPopUpLayer = alw::kLayersOverDialogsMin;
constexpr int kPopUpMargin = 4;
// The one pop-up made by get_hover_popup. hide_hover_popup and the pop-up's destructor both null
// it, so a removed pop-up is never handed out again.
PopUpEvent* hover_popup = nullptr;

// Removes every copy of id from ids (erase-remove); an id not in ids leaves them unchanged.
void forget(std::vector<unsigned>& ids, unsigned id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

}  // namespace

PopUpEvent::PopUpEvent() : alw::DisplayEvent(0, 0, -1, 0) { setPriority(kPopUpLayer); }

PopUpEvent::~PopUpEvent() {
    if (hover_popup == this)
        hover_popup = nullptr;
}

// Tracks whether the mouse has stayed still for timerDelay_ seconds. Any move restarts the wait
// and clears what the pop-up shows. With a delay of 0.5, timerStill_ turns true on the first pass
// at least 500 ms after the last move. Does nothing while the timer is off.
void PopUpEvent::doAction() {
    if (!timerEnabled_)
        return;
    const zul::Point mouse(alw::mouse::get_x(), alw::mouse::get_y());
    const std::int64_t now = alw::clock_ms();
    if (!(mouse == timerMouse_)) {
        timerMouse_ = mouse;
        timerStart_ = now;
        timerStill_ = false;
        clear();
    } else if (!timerStill_ && static_cast<double>(now - timerStart_) >= timerDelay_ * 1000.0) {
        timerStill_ = true;
    }
}

PopUpEvent* PopUpEvent::showText(const zul::Point& at, const std::string& text, int foreground, int background) {
    // The old text goes first, so textId_ tracks a single text box; attached pictures stay.
    if (textId_ != zul::Event::eInvalidId) {
        forget(shown_, textId_);
        remove_display_event(textId_);
    }
    // Posted as its own event rather than drawn by the pop-up, so it sits in shown_ and is deleted
    // by clear.
    auto* event = new alw::TextEvent(static_cast<float>(at.x), static_cast<float>(at.y), -1, text,
                                     get_font_sylfaen15(), foreground, background, -1, kPopUpMargin, 0, foreground);
    event->setPriority(kPopUpLayer);
    event->setOpacity(kPopUpTextOpacity);
    textId_ = post_display_event(event);
    shown_.push_back(textId_);
    return this;
}

// Unlike shown_build_text_box, this adds no frame around the text's size.
zul::Rect PopUpEvent::textBox() const {
    const auto* shown = dynamic_cast<const alw::TextEvent*>(find_display_event(textId_));
    if (!shown)
        return zul::Rect();
    const int x = static_cast<int>(shown->getX());
    const int y = static_cast<int>(shown->getY());
    return zul::Rect(x, y, x + shown->getSize().x, y + shown->getSize().y);
}

void PopUpEvent::moveText(const zul::Point& at) {
    if (auto* shown = find_display_event(textId_))
        shown->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
}

// A null event sets id to eInvalidId, so the caller's slot keeps no stale id. The id goes into
// both shown_ and attached_, so either clear or clearAttached deletes it.
void PopUpEvent::attach(alw::DisplayEvent* event, unsigned& id, bool clearFirst) {
    if (clearFirst)
        clearAttached();
    if (!event) {
        id = zul::Event::eInvalidId;
        return;
    }
    event->setPriority(kPopUpLayer);
    id = post_display_event(event);
    shown_.push_back(id);
    attached_.push_back(id);
}

// Serves the text and attached pictures alike: the id leaves both lists, and textId_ too when it
// matches, before the event is removed.
void PopUpEvent::detach(unsigned id) {
    forget(shown_, id);
    forget(attached_, id);
    if (id == textId_)
        textId_ = zul::Event::eInvalidId;
    remove_display_event(id);
}

// Everything in shown_, the text and the pictures, is deleted through delete_display_events. With
// the timer on, the clock restarts, so the full delay must pass again before timerStill_.
void PopUpEvent::clear() {
    delete_display_events(shown_);
    attached_.clear();
    textId_ = zul::Event::eInvalidId;
    if (timerEnabled_) {
        timerStart_ = alw::clock_ms();
        timerStill_ = false;
    }
}

void PopUpEvent::clearAttached() {
    for (unsigned id : attached_) {
        forget(shown_, id);
        remove_display_event(id);
    }
    attached_.clear();
}

// The delay counts from this call, not from the last mouse move.
void PopUpEvent::setTimer(double delaySeconds, bool enabled) {
    timerDelay_ = delaySeconds;
    timerEnabled_ = enabled;
    timerStart_ = alw::clock_ms();
    timerStill_ = false;
}

// Later calls return the same pop-up until hide_hover_popup drops it.
PopUpEvent* get_hover_popup() {
    if (!hover_popup) {
        hover_popup = new PopUpEvent();
        post_display_event(hover_popup);
    }
    return hover_popup;
}

void hide_hover_popup() {
    if (!hover_popup)
        return;
    // hover_popup is nulled before removal, so the destructor finds nothing to clear if removal
    // runs it, and the next get_hover_popup makes a new pop-up.
    PopUpEvent* popup = hover_popup;
    popup->clear();
    hover_popup = nullptr;
    remove_display_event(popup->getId());
}

// Both skin events get the new skin, and their ids go into displayEventIds_ so that
// GameState::tearDown deletes them.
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
    build_text_id = post_overlay_event(new alw::TextEvent(kBuildAt, kBuildAt, -1, build_text(), font,
                                                          alw::color_brown, -1, -1, 0, kBuildFrame,
                                                          alw::color_dark_gray));
    displayEventIds_.push_back(build_text_id);
    // The credits in the lower left corner: wrapped to the room left of the menu's column, their
    // frame wholly on the screen.
    auto* credits = new alw::TextEvent(kCreditsX, 0, -1, kCreditsText, font, alw::color_brown, -1, -1, 0,
                                       kCreditsFrame, alw::color_dark_gray);
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // The room is the width left of the menu's column. With mainMenuPos.x at 600 it is 600 - 30 -
    // 20 = 550 pixels; without a resolution config the screen width is used instead.
    const int room = (layout ? layout->mainMenuPos.x : screen_size().x) - kCreditsX - kCreditsGap;
    // Rewrapped only when too wide, so a text that fits keeps its own line breaks.
    if (credits->getSize().x > room)
        credits->setText(kCreditsText, room);
    // Placed after wrapping because the height depends on the line count. With a screen height of
    // 768 and a text height of 100, y = 768 - 100 - 10 = 658.
    credits->setPosition(kCreditsX, static_cast<float>(screen_size().y - credits->getSize().y - 2 * kCreditsFrame));
    displayEventIds_.push_back(post_overlay_event(credits));
}

void GameStateCredits::tearDown() {
    ZUL_LOG_INFO("game::GameStateCredits::tearDown") << "GameStateCredits::tearDown()";
    // Reset before the base tearDown deletes the event, so shown_build_text_box answers empty once
    // the menu is gone.
    build_text_id = zul::Event::eInvalidId;
    GameMenuStateBase::tearDown();
}

// isResumable is read once here, so whether "Play Game" is an action is fixed when this menu state
// is built.
StateGameMenu::StateGameMenu(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameStateCredits(kStateGameMenu, owner, scene) {
    // "Play Game" (Resume) only while a game can be resumed.
    addApplicationAction(kStateOptions, &QuorVane::createOptionsState);
    addApplicationAction(kStateLoadGame, &QuorVane::createLoadGameState);
    addApplicationAction(kStateLoadReplay, &QuorVane::createLoadReplayState);
    addApplicationAction(kStateNewGame, &QuorVane::createNewGameState);
    addApplicationAction(kStateProfile, &QuorVane::createProfileState);
    addApplicationAction(kStateCampaign, &QuorVane::createCampaignState);
    addApplicationAction(kStateTutorials, &QuorVane::createTutorialsState);
    if (owner->isResumable())
        addApplicationAction(kStatePlayGame, &QuorVane::createPlayGameState);
    addApplicationAction(kStateQuit, &QuorVane::quit);
}

void StateGameMenu::setUp() {
    ZUL_LOG_INFO("game::StateGameMenu::setUp") << "StateGameMenu::setUp()";
    GameStateCredits::setUp();
    qvsound::apply_sound_options();
    // The dialog reads isResumable again, at setUp rather than at construction.
    if (uiManager_)
        uiManager_->postEvent(new alw::UIEvent(new GameMenuDialog(application().isResumable()), true));
    // Over the menu, until it is answered: it closes by itself unless a newer version exists;
    // with no service reachable it shows its error and waits for Ok.
    if (!updates_checked) {
        // Set before the dialog starts, so the check runs once per run even when it fails.
        updates_checked = true;
        launch_check_updates_dialog(true);
    }
}

void StateGameMenu::tearDown() {
    ZUL_LOG_INFO("game::StateGameMenu::tearDown") << "StateGameMenu::tearDown()";
    GameStateCredits::tearDown();
}

}  // namespace game
