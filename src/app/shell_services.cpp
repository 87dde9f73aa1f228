#include "app/shell_services.h"

#include <allegro.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/resource_manager.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/common/profile_account.h"
#include "app/common/quorvane_options.h"
#include "app/common/user_messages.h"
#include "app/game_fonts.h"
#include "app/game_states.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "app/skins.h"
#include "play/army_dialogs.h"
#include "play/city_dialogs.h"
#include "play/choice_dialogs.h"
#include "play/dialog_runner.h"
#include "play/file_dialogs.h"
#include "play/game_menu_bar.h"
#include "play/info_panel.h"
#include "play/map_cursor.h"
#include "play/map_input.h"
#include "play/map_sprites.h"
#include "play/map_view.h"
#include "play/message_launchers.h"
#include "play/near_cell_dialogs.h"
#include "play/offer_launchers.h"
#include "play/online_dialogs.h"
#include "play/outcome_dialogs.h"
#include "play/password_dialogs.h"
#include "play/play_screen_draw.h"
#include "play/play_state.h"
#include "play/report_dialogs.h"
#include "play/score_dialogs.h"
#include "play/screen_doors.h"
#include "play/small_dialogs.h"
#include "play/turn_dialogs.h"
#include "world/message_log.h"
#include "zul/split.h"

namespace game {

namespace {

// A pop-up text: its top, how long it shows, its text's margin in its box, the frame's distance
// from the box, and the room it keeps from the build text beside it.
constexpr int kPopUpY = 40;
constexpr int kPopUpSeconds = 5;
constexpr int kPopUpMargin = 8;
constexpr int kPopUpFrame = 3;
constexpr int kPopUpGap = 10;
// Its box's opacity: what lies under it (the map's units and sites) keeps from the text.
constexpr int kPopUpOpacity = 200;

// The game's end, told when the turns have gone round without a human player: it waits for Ok
// although the turn last handed on may be a computer's (whose questions answer themselves).
class GameOverMessage : public SmallOkDialog {
public:
    explicit GameOverMessage(const std::string& text) : SmallOkDialog(text, alw::DoubleBuffer::getBuffer()) {}
    void closeAccepted() override {}
};

bool play_state_current() {
    if (!application)
        return false;
    const auto& state = application->getCurrentState();
    return state && state->getName() == kStatePlayGame;
}

// Where a pop-up text may stand: the map view on the play screen (off the side panel and the
// minimap), else the whole screen.
zul::Rect pop_up_area() {
    const zul::Point screen = screen_size();
    const zul::Rect view = play_state_current() ? get_map_view_rect() : zul::Rect();
    return view.getWidth() > 0 ? view : zul::Rect(0, 0, screen.x, screen.y);
}

// The text laid out in lines within the width: a line that fits stays as it is, a longer one is
// broken at its spaces, and a single word wider than the whole width is cut in its middle, so
// that both its start and its end show (a file's name and its ".sav").
std::string lines_within(const alw::Font& font, const std::string& text, int width) {
    std::vector<std::string> paragraphs;
    zul::split(text, '\n', paragraphs);
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        if (font.getTextWidth(paragraph) <= width) {
            lines.push_back(paragraph);
            continue;
        }
        alw::TextLines wrapped;
        font.wrapText(paragraph, width, wrapped, false);
        for (const alw::TextLine& line : wrapped)
            if (!line.text.empty())
                lines.push_back(font.getTextWidth(line.text) > width ? alw::cut_text_middle(font, line.text, width)
                                                                     : line.text);
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i > 0 ? "\n" : "") + lines[i];
    return joined;
}

// The pop-up texts shown, oldest first (their display event ids). Render thread only.
std::vector<unsigned>& shown_pop_ups() {
    static std::vector<unsigned>& ids = *new std::vector<unsigned>;
    return ids;
}

// A pop-up text under the screen's top, centred, kept inside its area (pop_up_area): a line too
// long for it is broken at its spaces, every word kept (a word wider than the whole area, a long
// file's name, is cut in its middle). Centred it would hide the menus' build text: where that
// shows it stands right of it instead, its lines broken to the room left there. The build text
// may come while the pop-up shows (a network game's save, told on the play screen, is read over
// the main menu that follows it), so the place is looked at on every frame. A pop-up told while
// others show stands below them (a failed load, then a save), their frames apart; where the area
// has no room left below, it takes their place and they go.
class PopUpText : public alw::TextEvent {
public:
    PopUpText(const std::string& text, alw::Font* font)
        : alw::TextEvent(0, kPopUpY, -1, text, font, alw::color_black, alw::color_parchment, kPopUpSeconds,
                         kPopUpMargin, kPopUpFrame, alw::color_dark_gray),
          whole_(text) {
        setOpacity(kPopUpOpacity);
        shown_pop_ups().push_back(getId());
        place();
    }
    ~PopUpText() override {
        std::vector<unsigned>& shown = shown_pop_ups();
        shown.erase(std::remove(shown.begin(), shown.end(), getId()), shown.end());
    }
    void doAction() override {
        place();
        alw::TextEvent::doAction();
    }

private:
    // The lines are laid out anew only when the build text came, went or moved, or the area
    // changed; the top follows the pop-ups above on every frame.
    void place() {
        const zul::Rect build = shown_build_text_box();
        const zul::Rect area = pop_up_area();
        if (!placed_ || !(build == besideBuild_) || !(area == area_))
            layOut(build, area);
        int top = kPopUpY;
        std::vector<PopUpText*> above;
        for (unsigned id : shown_pop_ups()) {
            if (id == getId())
                break;
            if (auto* earlier = dynamic_cast<PopUpText*>(find_display_event(id))) {
                top = std::max(top, static_cast<int>(earlier->getY()) + earlier->getSize().y + 2 * kPopUpFrame +
                                        kPopUpGap);
                above.push_back(earlier);
            }
        }
        if (!above.empty() && top + getSize().y + kPopUpFrame > area.y2 - kPopUpGap) {
            // Ended at once (a pass that has not drawn them yet leaves them out); the manager removes them.
            for (PopUpText* earlier : above)
                earlier->setState(zul::Event::eProcessed);
            top = kPopUpY;
        }
        setPosition(getX(), static_cast<float>(top));
    }
    void layOut(const zul::Rect& build, const zul::Rect& area) {
        placed_ = true;
        besideBuild_ = build;
        area_ = area;
        // The box and its frame keep the gap from the area's sides.
        const int edge = kPopUpGap + kPopUpFrame;
        const auto fitted = [this](int room) {
            return font_ ? lines_within(*font_, whole_, room - 2 * kPopUpMargin) : whole_;
        };
        setText(fitted(area.getWidth() - 2 * edge), -1);
        int x = centre_offset(screen_size().x, getSize().x);
        x = std::max(area.x1 + edge, std::min(x, area.x2 - edge - getSize().x));
        if (build.getWidth() > 0 && x - kPopUpFrame < build.x2 + kPopUpGap &&
            kPopUpY - kPopUpFrame < build.y2 + kPopUpGap) {
            x = build.x2 + kPopUpGap + kPopUpFrame;
            const int room = area.x2 - edge - x;
            if (getSize().x > room)
                setText(fitted(room), -1);
        }
        setPosition(static_cast<float>(x), getY());
    }

    const std::string whole_;
    bool placed_ = false;
    zul::Rect besideBuild_;
    zul::Rect area_;
};

}  // namespace

std::shared_ptr<alw::albitmap> ShellPictureService::loadPicture(const std::string& path) {
    BITMAP* picture = load_bitmap(path.c_str(), nullptr);
    return picture ? std::make_shared<alw::albitmap>(picture) : nullptr;
}

std::shared_ptr<alw::albitmap> ShellPictureService::getResourcePicture(const std::string& resource,
                                                                       const std::string& name) {
    BITMAP* copy = alw::ResourceManager::getInstance()->getBitmapCopy(resource, name);
    return copy ? std::make_shared<alw::albitmap>(copy) : nullptr;
}

int ShellPictureService::resourceObjectIndex(const std::string& resource, const std::string& name) {
    std::list<std::string> names;
    alw::ResourceManager::getInstance()->listObjectNames(resource, names);
    int index = 0;
    for (const std::string& entry : names) {
        if (entry == name)
            return index;
        ++index;
    }
    return -1;
}

qvx::PictureSize ShellPictureService::pictureSize(const std::shared_ptr<alw::albitmap>& picture) {
    if (!picture || picture->empty())
        return {};
    return {picture->getWidth(), picture->getHeight()};
}

std::shared_ptr<alw::albitmap> ShellPictureService::scaledCopy(
    const std::shared_ptr<alw::albitmap>& picture, int width, int height) {
    if (!picture || picture->empty() || width <= 0 || height <= 0)
        return nullptr;
    return std::make_shared<alw::albitmap>(picture->getScaledCopy(width, height));
}

bool ShellDisplayService::isPlayStateCurrent() { return play_state_current(); }

void ShellDisplayService::showPopupText(const std::string& text) {
    if (text.empty())
        return;
    // Told from any thread (a save or a request behind the bar); the text is laid out with the
    // fonts, whose glyph caches the frames fill as they draw, only where the frames run.
    run_scene_work([text] {
        post_overlay_event(new PopUpText(text, get_font_sylfaen15()));
    });
}

bool ShellDisplayService::hasBlockingDialog() {
    if (!application)
        return false;
    std::lock_guard<std::recursive_mutex> guard(get_scene_mutex());
    const std::shared_ptr<alw::UIManager> top = application->getSceneManager().getUIManager();
    return top && top->hasBlockingDialog();
}

void ShellDisplayService::showUserMessage(int message_id) { show_user_message(message_id); }

std::string ShellDisplayService::userMessageText(int message_id) { return get_user_message(message_id); }

void ShellPlayScreenService::setSkinMode(int side) {
    if (!application)
        return;
    if (StatePlayGame* play = application->current_play_state()) {
        play->setSkinMode(side);
        return;
    }
    if (auto skin = std::dynamic_pointer_cast<QVPlayGameSkin>(application->getSceneManager().getSkin()))
        skin->setMode(side);
}

void ShellPlayScreenService::centerCameraOn(int x, int y) { center_map_view_on(zul::Point(x, y)); }

void ShellPlayScreenService::followArmyStep(const zul::Point& from, const zul::Point& to) {
    follow_army_step(from, to);
}

void ShellPlayScreenService::setWaitCursor(bool on) { set_wait_cursor(on); }

void ShellPlayScreenService::doFrame() {
    if (!application)
        return;
    std::lock_guard<std::recursive_mutex> guard(get_scene_mutex());
    run_queued_scene_work();
    application->getSceneManager().doUpdate();
}

void ShellPlayScreenService::dropKeysTypedInComputerTurn() { drop_keys_typed_in_computer_turn(); }

void ShellPlayScreenService::tickPlayState() {
    if (!application)
        return;
    if (StatePlayGame* play = application->current_play_state())
        play->tick();
}

void ShellPlayScreenService::clearPlannedWalk() { stop_army_walk(); }

void ShellPlayScreenService::clearMessageWindow() {
    if (messanger != nullptr)
        messanger->clear();
}

void ShellPlayScreenService::postMessage(const std::string& text) { qvx::Msg::post(text); }

// The panels' and sprites' doors.
int ShellPlayScreenService::postOverlayText(const std::string& text, int x, int y, int colour) {
    return post_overlay_text(text, x, y, colour);
}
void ShellPlayScreenService::deleteOverlay(int eventId) { remove_display_event(static_cast<unsigned>(eventId)); }
void ShellPlayScreenService::deleteDisplayEvent(int id) { remove_display_event(static_cast<unsigned>(id)); }
void ShellPlayScreenService::redrawMinimap() { run_scene_work(&draw_minimap); }
void ShellPlayScreenService::resetInfoPanelIndex() { reset_info_panel_index(); }
bool ShellPlayScreenService::smallYesNoDialog(const std::string& text) {
    return launch_question_dialog(new SmallYesNoDialog(text, alw::DoubleBuffer::getBuffer()));
}
void ShellPlayScreenService::smallOkDialog(const std::string& text) {
    launch_dialog(new SmallOkDialog(text, alw::DoubleBuffer::getBuffer()));
}
qvx::DialogPicture ShellPlayScreenService::dialogPicture(const std::string& datafile, const std::string& object,
                                                         bool alpha) {
    return dialog_picture(datafile, object, alpha);
}
int ShellPlayScreenService::postMapPosGridSprite(const std::string& file, const zul::Point& grid,
                                                 const zul::Point& cell, bool loop, int framesPerSecond,
                                                 double scale) {
    return post_map_pos_grid_sprite_event(file, grid, cell, loop, framesPerSecond, scale);
}
int ShellPlayScreenService::postPulsingIcon(const std::string& file, const zul::Point& cell, int size) {
    return post_pulsing_icon_event(file, cell, size);
}
void ShellPlayScreenService::addDisplayEventViewer(int eventId, int playerId) {
    add_display_event_viewer(eventId, playerId);
}
void ShellPlayScreenService::removeDisplayEventViewer(int eventId, int playerId) {
    remove_display_event_viewer(eventId, playerId);
}
void ShellPlayScreenService::showDisplayEventInComputerTurns(int eventId, bool shown) {
    show_display_event_in_computer_turns(eventId, shown);
}
// ---- Campaigns
int ShellPlayScreenService::postObjectiveMarker(const zul::Point& cell, const std::string& caption, int player) {
    return post_objective_marker_event(cell, caption, player);
}
void ShellPlayScreenService::setMarkerCaption(int id, const std::string& caption) { set_marker_caption(id, caption); }
void ShellPlayScreenService::victoryDialog() { launch_victory_dialog(); }
void ShellPlayScreenService::gameScoreDialog(bool success) { launch_game_score_dialog(success); }
void ShellGameLogicService::gameOver(const std::string& outcome) {
    if (!outcome.empty())
        launch_dialog(new GameOverMessage(outcome));
    goToGameMenu(false);
}
// ---- The game passwords
void ShellPlayScreenService::setupPasswordDialog(Player& player) { launch_setup_password_dialog(&player); }
bool ShellPlayScreenService::enterPasswordDialog(Player& player) { return launch_enter_password_dialog(&player); }
qvx::EquipChoice ShellPlayScreenService::cityEquipDialog(City& city) { return run_city_equip_dialog(city); }

// ---- The web service's dialogs
void ShellPlayScreenService::checkForUpdatesDialog() { launch_check_updates_dialog(false); }

// The army orders' dialogs.
void ShellPlayScreenService::moveArmyDialog(Army& army) { run_move_army_dialog(army); }
void ShellPlayScreenService::changeWeaponDialog(Army& army) { run_change_weapon_dialog(army); }
void ShellPlayScreenService::rebuildDialog(Army& army) { run_rebuild_dialog(army); }
void ShellPlayScreenService::embarkDialog(Army& army, int embark) { run_embark_dialog(army, embark != 0); }
void ShellPlayScreenService::indirectFireDialog(Army& army, int range, int archers) {
    run_indirect_fire_dialog(army, range, archers != 0);
}
bool ShellPlayScreenService::endTurnDialog(bool canBegin) { return run_end_turn_dialog(canBegin); }
void ShellPlayScreenService::battleReportsDialog() { run_battle_reports_dialog(false); }

// ---- Questions and messages

bool ShellPlayScreenService::largeYesNoDialog(const std::string& text) { return show_large_yes_no_dialog(text); }
void ShellPlayScreenService::boardTextDialog(const std::string& title, const std::string& text) {
    show_board_text_dialog(title, text);
}
void ShellPlayScreenService::pictureMessage(const std::string& title, const std::string& text,
                                            const qvx::DialogPicture& picture, int size) {
    show_picture_message(title, text, picture, size);
}
void ShellPlayScreenService::objectiveMessage(const std::string& name, const std::string& description,
                                              const qvx::DialogPicture& picture, int size) {
    show_objective_message(name, description, picture, size);
}
void ShellPlayScreenService::pictureMessageWithImages(const std::string& title, const std::string& text,
                                                      const std::vector<qvx::DialogPicture>& pictures, int size) {
    show_picture_message_with_image(title, text, pictures, size);
}
bool ShellPlayScreenService::sacrificeDialog(int mana) { return ask_sacrifice_for_mana(mana); }
bool ShellPlayScreenService::slaveMarketQuestion(int count, int price, bool selling) {
    return ask_slave_trade(count, price, selling);
}
bool ShellPlayScreenService::buyFoodCartDialog(int price) { return ask_food_cart_price(price); }
int ShellPlayScreenService::askQuestion(const std::string& question, const std::vector<std::string>& answers) {
    return show_question_with_answers(question, answers);
}

// ---- Unit offers and picks

bool ShellPlayScreenService::unitsJoinDialog(const qvx::UnitsJoinQuestion& question) {
    return show_units_join_dialog(question);
}
bool ShellPlayScreenService::attackInnerArmyDialog(StaticMapObj& site, bool large) {
    return show_attack_inner_army_dialog(site, large);
}
bool ShellPlayScreenService::surrenderDialog(const std::string& name, const std::vector<Unit*>& units) {
    return show_surrender_dialog(name, units);
}
bool ShellPlayScreenService::banditsJoinDialog(StaticMapObj& lair, int price, int upkeep) {
    return show_bandits_join_dialog(lair, price, upkeep);
}
void ShellPlayScreenService::offerGrimSteward() { offer_dark_lord(); }
void ShellPlayScreenService::offerHeroAtSite(City* city) {
    if (city != nullptr)
        offer_hero(*city);
}
void ShellPlayScreenService::offerGrimStewardResurrection(City* capital) { offer_resurrected_dark_lord(capital); }
void ShellPlayScreenService::offerEmergingHero(City& city) { offer_hero(city); }
void ShellPlayScreenService::offerMercenaries(City& city) { offer_mercenaries(city); }
void ShellPlayScreenService::offerEmergingUnitAtCity(City& city) { offer_knight_or_unit(city); }
void ShellPlayScreenService::offerCityElder(City& city) { offer_elder(city); }
void ShellPlayScreenService::offerDarkKnight(Portal& portal) { offer_portal_knight(portal); }
void ShellPlayScreenService::offerPortalCreatures(Portal& portal, UnitProduceBaseEvent& event) {
    offer_creatures(portal, event);
}
bool ShellPlayScreenService::offerHalflings(HalflingHome& home, UnitProduceBaseEvent& event) {
    return offer_halflings_for_hire(home, event);
}
int ShellPlayScreenService::listDialog(const std::string& title, const std::vector<std::string>& entries,
                                       bool cancellable, int selected, int* firstVisibleRow) {
    return show_list_control_dialog(title, entries, cancellable, selected, firstVisibleRow);
}
Unit* ShellPlayScreenService::selectUnitInStack(const std::vector<Unit*>& units) {
    return show_select_unit_in_stack_dialog(units);
}
void ShellPlayScreenService::scoutInfoDialog(const ScoutReport& report, const std::string& direction) {
    show_scout_info_dialog(report, direction);
}

// ---- The end of the game
void ShellPlayScreenService::defeatDialog(Player&) { launch_defeat_dialog(); }
void ShellPlayScreenService::afterActionReportDialog(const std::string& file, bool shift) {
    launch_after_action_report_dialog(file, shift);
}

// ---- The game's files
std::string ShellPlayScreenService::saveGameDialog() { return launch_save_game_dialog(); }
std::string ShellPlayScreenService::loadGameDialog(int mode, const std::string& pattern) {
    return launch_load_game_dialog(mode, pattern);
}
std::string ShellPlayScreenService::loadReplayDialog() { return launch_load_replay_dialog(); }

bool ShellGameLogicService::cheatsEnabled() {
    if (!application || isNetworkGame())
        return false;
    const std::shared_ptr<QuorvaneOptions> options = application->getOptions();
    return options && options->cheat;
}

qvx::ProfileInfo ShellGameLogicService::profile() {
    if (!application)
        return qvx::GameLogicService::profile();
    std::lock_guard<std::recursive_mutex> guard(application->getOnlineAccount().mutex());
    const PlayerProfile& current = application->getProfile();
    qvx::ProfileInfo info;
    info.name = current.getName();
    info.title = current.getTitle();
    info.smallAvatar = current.getAvatar().pictureName;
    return info;
}

void ShellGameLogicService::addCompletedMission(const std::string& uuid) {
    if (!application)
        return qvx::GameLogicService::addCompletedMission(uuid);
    std::lock_guard<std::recursive_mutex> guard(application->getOnlineAccount().mutex());
    application->getProfile().addCompletedMission(uuid);
    application->saveProfile();
}

void ShellGameLogicService::goToGameMenu(bool resumable) {
    if (!application)
        return;
    application->setResumable(resumable);
    application->performAction(kStateGameMenu);
}

ShellServices::ShellServices() {
    qvx::install_picture_service(&pictures_);
    qvx::install_display_service(&display_);
    qvx::install_play_screen_service(&playScreen_);
    qvx::install_game_logic_service(&gameLogic_);
    qvx::install_sound_service(&sound_);
    qvx::install_battle_screen_service(&battleScreen_);
    qvx::install_army_order_service(&mover_);
    qvx::install_autosave_service(&autosave_);
    qvx::install_computer_player_service(&computers_);
}

ShellServices::~ShellServices() {
    qvx::install_computer_player_service(nullptr);
    qvx::install_autosave_service(nullptr);
    qvx::install_army_order_service(nullptr);
    qvx::install_battle_screen_service(nullptr);
    qvx::install_sound_service(nullptr);
    qvx::install_game_logic_service(nullptr);
    qvx::install_play_screen_service(nullptr);
    qvx::install_display_service(nullptr);
    qvx::install_picture_service(nullptr);
}

}  // namespace game
