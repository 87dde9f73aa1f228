/*
 * Implements the engine's turn services and the free launch functions the game code calls. The
 * world-turn service does real work by handing each call to the site register, the deployer, the
 * production events, the battle report manager, the units, the armies or the campaign. The
 * computer-player, play-screen and game-logic services are quiet defaults that log at Debug level
 * and answer a neutral value; the exceptions are the game mode and the network flag, which are
 * read from the current game logic. The install functions swap the services in force, and the
 * launch functions check for null and forward to play_screen().
 */
#include "app/common/turn_services.h"

#include <algorithm>
#include <cctype>

#include "ai/army_moves.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/battle/battle_report_manager.h"
#include "app/common/game_logic.h"
#include "sites/static_map_obj.h"
#include "sites/static_map_object_register.h"
#include "sites/static_object_deployer.h"
#include "sites/unit_produce_manager.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvx {

namespace {

// The quiet default of a service call: nothing happens, and the Debug log says so.
void nothing_done(const char* function) {
    if (zul::get_log().threshold > zul::eLogDebug)
        return;  // the turn asks some of these per unit: no time stamps for dropped lines
    ZUL_LOG_DEBUG(function) << "no service installed - nothing done";
}

}  // namespace

// The player argument is not used: the site register moves its sites to the next turn whoever's
// turn it is.
void WorldTurnService::sitesNextTurn(Player&) { StaticMapObjectRegister::instance().nextTurn(); }

void WorldTurnService::sitesEvolveTurn() { StaticMapObjectRegister::instance().evolveTurn(); }

void WorldTurnService::deploySitesPerTurn() { stobj::algo::StaticObjectDeployer::deployPerTurn(); }

// The player argument is ignored, because process_production_events takes none.
void WorldTurnService::processProductionEvents(Player&) { process_production_events(); }

void WorldTurnService::dropOldBattleReports() { battle::BattleReportManager::instance().dropOldReports(); }

// Fills a fresh list with the manager's reports for the player and tells only whether any came
// back. The list is dropped afterwards.
bool WorldTurnService::hasBattleReports(Player& player) {
    std::vector<GenericActionReport*> reports;
    battle::BattleReportManager::instance().getReportsFor(player, reports);
    return !reports.empty();
}

void WorldTurnService::recalculateUnit(Unit& unit) { unit.recalculate(false); }

// The skill handler ran the army's new-turn skills in Player::onNewTurn, and renewed the
// pictures of the ordinary armies it went through; this renews every army's.
void WorldTurnService::updateArmyForNewTurn(Army& army) { army.updateMapPicture(); }

// The player index is ignored; each call switches the campaign's precondition check on again.
void WorldTurnService::postNewTurnHooks(int) { game_campaign().setPreconditionCheck(true); }

// When the campaign has no welcome for the player id, this answers false and leaves welcome
// untouched. Otherwise it copies the title and text and turns the text picture into a dialog
// picture. It marks the welcome large only when dialogConfig is exactly "eLarge"; "eSmall" or
// "elarge" give a small one.
bool WorldTurnService::findWelcome(int playerId, PlayerWelcome& welcome) {
    const campaign::PlayerWelcome* found = game_campaign().getPlayerWelcome(playerId);
    if (found == nullptr)
        return false;
    welcome.title = found->title;
    welcome.text = found->text;
    welcome.picture = campaign::parse_dialog_picture(found->textPic);
    welcome.large = found->dialogConfig == "eLarge";
    return true;
}

// The computer-player defaults run no computer moves. isAiTurnRunning answers false, so no
// computer turn is ever reported as running.
void ComputerPlayerService::executeCommandsForPlayer(Player&) {
    nothing_done("qvx::ComputerPlayerService::executeCommandsForPlayer");
}

void ComputerPlayerService::runPatternsAndCommands(Player&) {
    nothing_done("qvx::ComputerPlayerService::runPatternsAndCommands");
}

void ComputerPlayerService::startAgentThread(int) {
    nothing_done("qvx::ComputerPlayerService::startAgentThread");
}

bool ComputerPlayerService::isAiTurnRunning() {
    nothing_done("qvx::ComputerPlayerService::isAiTurnRunning");
    return false;
}

void ComputerPlayerService::runNextAiOrder() {
    nothing_done("qvx::ComputerPlayerService::runNextAiOrder");
}

// Answers true without showing anything.
bool PlayScreenService::endTurnDialog(bool) {
    nothing_done("qvx::PlayScreenService::endTurnDialog");
    return true;
}

void PlayScreenService::defeatDialog(Player&) {
    nothing_done("qvx::PlayScreenService::defeatDialog");
}

void PlayScreenService::pictureMessage(const std::string&, const std::string&,
                                       const DialogPicture&, int) {
    nothing_done("qvx::PlayScreenService::pictureMessage");
}

void PlayScreenService::setupPasswordDialog(Player&) {
    nothing_done("qvx::PlayScreenService::setupPasswordDialog");
}

// Answers true without asking for any password.
bool PlayScreenService::enterPasswordDialog(Player&) {
    nothing_done("qvx::PlayScreenService::enterPasswordDialog");
    return true;
}

void PlayScreenService::battleReportsDialog() {
    nothing_done("qvx::PlayScreenService::battleReportsDialog");
}

void PlayScreenService::offerGrimSteward() {
    nothing_done("qvx::PlayScreenService::offerGrimSteward");
}

void PlayScreenService::offerHeroAtSite(City*) {
    nothing_done("qvx::PlayScreenService::offerHeroAtSite");
}

void PlayScreenService::offerGrimStewardResurrection(City*) {
    nothing_done("qvx::PlayScreenService::offerGrimStewardResurrection");
}

void PlayScreenService::offerEmergingHero(City&) {
    nothing_done("qvx::PlayScreenService::offerEmergingHero");
}

void PlayScreenService::offerMercenaries(City&) {
    nothing_done("qvx::PlayScreenService::offerMercenaries");
}

void PlayScreenService::centerCameraOn(int, int) {
    nothing_done("qvx::PlayScreenService::centerCameraOn");
}

void PlayScreenService::setWaitCursor(bool) {
    nothing_done("qvx::PlayScreenService::setWaitCursor");
}

// The default overlay id is 0, while the sprite, icon and marker defaults below answer -1.
int PlayScreenService::postOverlayText(const std::string&, int, int, int) {
    nothing_done("qvx::PlayScreenService::postOverlayText");
    return 0;
}

void PlayScreenService::deleteOverlay(int) {
    nothing_done("qvx::PlayScreenService::deleteOverlay");
}

void PlayScreenService::doFrame() {
    nothing_done("qvx::PlayScreenService::doFrame");
}

void PlayScreenService::dropKeysTypedInComputerTurn() {
    nothing_done("qvx::PlayScreenService::dropKeysTypedInComputerTurn");
}

void PlayScreenService::tickPlayState() {
    nothing_done("qvx::PlayScreenService::tickPlayState");
}

void PlayScreenService::setSkinMode(int) {
    nothing_done("qvx::PlayScreenService::setSkinMode");
}

void PlayScreenService::clearMessageWindow() {
    nothing_done("qvx::PlayScreenService::clearMessageWindow");
}

void PlayScreenService::redrawMinimap() {
    nothing_done("qvx::PlayScreenService::redrawMinimap");
}

void PlayScreenService::postMessage(const std::string&) {
    nothing_done("qvx::PlayScreenService::postMessage");
}

Unit* PlayScreenService::selectUnitInStack(const std::vector<Unit*>&) {
    nothing_done("qvx::PlayScreenService::selectUnitInStack");
    return nullptr;
}

// -1 is the id that delete_display_event skips, so deleting a sprite the default never posted does
// not reach the screen.
int PlayScreenService::postMapPosGridSprite(const std::string&, const zul::Point&,
                                            const zul::Point&, bool, int, double) {
    nothing_done("qvx::PlayScreenService::postMapPosGridSprite");
    return -1;
}

int PlayScreenService::postPulsingIcon(const std::string&, const zul::Point&, int) {
    nothing_done("qvx::PlayScreenService::postPulsingIcon");
    return -1;
}

void PlayScreenService::deleteDisplayEvent(int) {
    nothing_done("qvx::PlayScreenService::deleteDisplayEvent");
}

void PlayScreenService::moveArmyDialog(Army&) {
    nothing_done("qvx::PlayScreenService::moveArmyDialog");
}

void PlayScreenService::changeWeaponDialog(Army&) {
    nothing_done("qvx::PlayScreenService::changeWeaponDialog");
}

void PlayScreenService::rebuildDialog(Army&) {
    nothing_done("qvx::PlayScreenService::rebuildDialog");
}

void PlayScreenService::indirectFireDialog(Army&, int, int) {
    nothing_done("qvx::PlayScreenService::indirectFireDialog");
}

void PlayScreenService::embarkDialog(Army&, int) {
    nothing_done("qvx::PlayScreenService::embarkDialog");
}

// Most yes/no defaults answer false; endTurnDialog and enterPasswordDialog above answer true.
bool PlayScreenService::sacrificeDialog(int) {
    nothing_done("qvx::PlayScreenService::sacrificeDialog");
    return false;
}

// Returns a default-built EquipChoice, the same value launch_city_equip_dialog gives for a null
// city.
EquipChoice PlayScreenService::cityEquipDialog(City&) {
    nothing_done("qvx::PlayScreenService::cityEquipDialog");
    return EquipChoice();
}

// -1 means no choice; launch_list_control_dialog also turns any answer outside the entries into
// -1.
int PlayScreenService::listDialog(const std::string&, const std::vector<std::string>&, bool, int, int*) {
    nothing_done("qvx::PlayScreenService::listDialog");
    return -1;
}

// The save, load and replay defaults all give an empty file name.
std::string PlayScreenService::saveGameDialog() {
    nothing_done("qvx::PlayScreenService::saveGameDialog");
    return std::string();
}

std::string PlayScreenService::loadGameDialog(int, const std::string&) {
    nothing_done("qvx::PlayScreenService::loadGameDialog");
    return std::string();
}

std::string PlayScreenService::loadReplayDialog() {
    nothing_done("qvx::PlayScreenService::loadReplayDialog");
    return std::string();
}

void PlayScreenService::checkForUpdatesDialog() { nothing_done("qvx::PlayScreenService::checkForUpdatesDialog"); }

void PlayScreenService::afterActionReportDialog(const std::string&, bool) {
    nothing_done("qvx::PlayScreenService::afterActionReportDialog");
}

void PlayScreenService::pictureMessageWithImages(const std::string&, const std::string&,
                                                 const std::vector<DialogPicture>&, int) {
    nothing_done("qvx::PlayScreenService::pictureMessageWithImages");
}

void PlayScreenService::resetInfoPanelIndex() { nothing_done("qvx::PlayScreenService::resetInfoPanelIndex"); }

void PlayScreenService::followArmyStep(const zul::Point&, const zul::Point&) {
    nothing_done("qvx::PlayScreenService::followArmyStep");
}

bool PlayScreenService::unitsJoinDialog(const UnitsJoinQuestion&) {
    nothing_done("qvx::PlayScreenService::unitsJoinDialog");
    return false;
}

void PlayScreenService::scoutInfoDialog(const ScoutReport&, const std::string&) {
    nothing_done("qvx::PlayScreenService::scoutInfoDialog");
}

void PlayScreenService::clearPlannedWalk() {
    nothing_done("qvx::PlayScreenService::clearPlannedWalk");
}

bool PlayScreenService::largeYesNoDialog(const std::string&) {
    nothing_done("qvx::PlayScreenService::largeYesNoDialog");
    return false;
}

bool PlayScreenService::attackInnerArmyDialog(StaticMapObj&, bool) {
    nothing_done("qvx::PlayScreenService::attackInnerArmyDialog");
    return false;
}

void PlayScreenService::offerEmergingUnitAtCity(City&) {
    nothing_done("qvx::PlayScreenService::offerEmergingUnitAtCity");
}

void PlayScreenService::offerCityElder(City&) {
    nothing_done("qvx::PlayScreenService::offerCityElder");
}

bool PlayScreenService::smallYesNoDialog(const std::string&) {
    nothing_done("qvx::PlayScreenService::smallYesNoDialog");
    return false;
}

void PlayScreenService::smallOkDialog(const std::string&) {
    nothing_done("qvx::PlayScreenService::smallOkDialog");
}

bool PlayScreenService::surrenderDialog(const std::string&, const std::vector<Unit*>&) {
    nothing_done("qvx::PlayScreenService::surrenderDialog");
    return false;
}

bool PlayScreenService::banditsJoinDialog(StaticMapObj&, int, int) {
    nothing_done("qvx::PlayScreenService::banditsJoinDialog");
    return false;
}

// Picks the first answer without asking, or -1 when there is none: with answers {"Yes", "No"} it
// gives 0.
int PlayScreenService::askQuestion(const std::string&, const std::vector<std::string>& answers) {
    nothing_done("qvx::PlayScreenService::askQuestion");
    return answers.empty() ? -1 : 0;
}

bool PlayScreenService::buyFoodCartDialog(int) {
    nothing_done("qvx::PlayScreenService::buyFoodCartDialog");
    return false;
}

bool PlayScreenService::offerHalflings(HalflingHome&, UnitProduceBaseEvent&) {
    nothing_done("qvx::PlayScreenService::offerHalflings");
    return false;
}

void PlayScreenService::boardTextDialog(const std::string&, const std::string&) {
    nothing_done("qvx::PlayScreenService::boardTextDialog");
}

void PlayScreenService::objectiveMessage(const std::string&, const std::string&, const DialogPicture&, int) {
    nothing_done("qvx::PlayScreenService::objectiveMessage");
}

void PlayScreenService::victoryDialog() { nothing_done("qvx::PlayScreenService::victoryDialog"); }

void PlayScreenService::gameScoreDialog(bool) { nothing_done("qvx::PlayScreenService::gameScoreDialog"); }

int PlayScreenService::postObjectiveMarker(const zul::Point&, const std::string&, int) {
    nothing_done("qvx::PlayScreenService::postObjectiveMarker");
    return -1;
}

void PlayScreenService::setMarkerCaption(int, const std::string&) {
    nothing_done("qvx::PlayScreenService::setMarkerCaption");
}

// Logs nothing and loads nothing: the picture holds no bitmap, only the given alpha flag.
DialogPicture PlayScreenService::dialogPicture(const std::string&, const std::string&, bool alpha) {
    return DialogPicture(nullptr, alpha);
}

bool PlayScreenService::slaveMarketQuestion(int, int, bool) {
    nothing_done("qvx::PlayScreenService::slaveMarketQuestion");
    return false;
}

void PlayScreenService::offerDarkKnight(Portal&) {
    nothing_done("qvx::PlayScreenService::offerDarkKnight");
}

void PlayScreenService::offerPortalCreatures(Portal&, UnitProduceBaseEvent&) {
    nothing_done("qvx::PlayScreenService::offerPortalCreatures");
}

void PlayScreenService::addDisplayEventViewer(int, int) {
    nothing_done("qvx::PlayScreenService::addDisplayEventViewer");
}

void PlayScreenService::removeDisplayEventViewer(int, int) {
    nothing_done("qvx::PlayScreenService::removeDisplayEventViewer");
}

void PlayScreenService::showDisplayEventInComputerTurns(int, bool) {
    nothing_done("qvx::PlayScreenService::showDisplayEventInComputerTurns");
}

// Unlike the other game-logic defaults, the mode and the network flag are read from the current
// game logic's game type.
int GameLogicService::gameMode() { return game::current_game_logic().gameType.mode; }

bool GameLogicService::isNetworkGame() { return game::current_game_logic().gameType.network; }

ProfileInfo GameLogicService::profile() {
    nothing_done("qvx::GameLogicService::profile");
    return ProfileInfo();
}

void GameLogicService::addCompletedMission(const std::string&) {
    nothing_done("qvx::GameLogicService::addCompletedMission");
}

void GameLogicService::goToGameMenu(bool) {
    nothing_done("qvx::GameLogicService::goToGameMenu");
}

void GameLogicService::gameOver(const std::string&) {
    nothing_done("qvx::GameLogicService::gameOver");
}

bool GameLogicService::cheatsEnabled() {
    nothing_done("qvx::GameLogicService::cheatsEnabled");
    return false;
}

// Compares without regard to case: "Guest", "GUEST" and "guest" are guests, while "Guest2" and "
// guest" are not.
bool ProfileInfo::isGuest() const {
    std::string lower = name;
    // Each char is cast to unsigned char before tolower, which keeps bytes above 127 in the range
    // tolower accepts.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "guest";
}

namespace {
// The defaults live for the whole run, so the pointers below always have an object to fall back
// on.
WorldTurnService g_default_world_turn;
ComputerPlayerService g_default_computer_players;
PlayScreenService g_default_play_screen;
GameLogicService g_default_game_logic;
WorldTurnService* g_world_turn = &g_default_world_turn;
ComputerPlayerService* g_computer_players = &g_default_computer_players;
PlayScreenService* g_play_screen = &g_default_play_screen;
GameLogicService* g_game_logic = &g_default_game_logic;
}  // namespace

// Each function reads its pointer at the time of the call. A reference kept by a caller goes on
// naming the old service after an install.
WorldTurnService& world_turn() { return *g_world_turn; }
ComputerPlayerService& computer_players() { return *g_computer_players; }
PlayScreenService& play_screen() { return *g_play_screen; }
GameLogicService& game_logic() { return *g_game_logic; }

// Centres the camera only for a human's turn: not while ai_busy is set, and not when the current
// player is a computer or the neutral one. With no current player it centres unless ai_busy is
// set.
void centre_view_for_board(int x, int y) {
    const bool computers =
        ai_busy || (current_player != nullptr && (current_player->isComputer() || current_player->isNeutral()));
    if (!computers)
        play_screen().centerCameraOn(x, y);
}

// As with the other services, null puts the quiet default back, and the caller keeps the installed
// object alive.
void install_world_turn_service(WorldTurnService* service) {
    g_world_turn = service ? service : &g_default_world_turn;
}
void install_computer_player_service(ComputerPlayerService* service) {
    g_computer_players = service ? service : &g_default_computer_players;
}
void install_play_screen_service(PlayScreenService* service) {
    g_play_screen = service ? service : &g_default_play_screen;
}
void install_game_logic_service(GameLogicService* service) {
    g_game_logic = service ? service : &g_default_game_logic;
}

}  // namespace qvx

// The launch functions below are the game code's entry points. Those taking a pointer skip the
// call for null; the others forward their arguments as they are.
Unit* launch_select_unit_in_stack_dialog(const std::vector<Unit*>& units) {
    return qvx::play_screen().selectUnitInStack(units);
}

int post_map_pos_grid_sprite(const std::string& file, const zul::Point& grid,
                             const zul::Point& cell, bool loop, int framesPerSecond, double scale) {
    return qvx::play_screen().postMapPosGridSprite(file, grid, cell, loop, framesPerSecond, scale);
}

int post_pulsing_icon(const std::string& file, const zul::Point& cell, int size) {
    return qvx::play_screen().postPulsingIcon(file, cell, size);
}

// Skips -1, the id the post defaults answer, so deleting the result of a failed post never reaches
// the screen.
void delete_display_event(int id) {
    if (id != -1)
        qvx::play_screen().deleteDisplayEvent(id);
}

void launch_move_army_dialog(Army* army) {
    if (army != nullptr)
        qvx::play_screen().moveArmyDialog(*army);
}

void launch_change_weapon_dialog(Army* army) {
    if (army != nullptr)
        qvx::play_screen().changeWeaponDialog(*army);
}

void launch_rebuild_dialog(Army* army) {
    if (army != nullptr)
        qvx::play_screen().rebuildDialog(*army);
}

void launch_indirect_fire_dialog(Army* army, int range, int archers) {
    if (army != nullptr)
        qvx::play_screen().indirectFireDialog(*army, range, archers);
}

void launch_embark_dialog(Army* army, int embark) {
    if (army != nullptr)
        qvx::play_screen().embarkDialog(*army, embark);
}

// Forwarded with no checks; the answer is the service's own.
bool launch_sacrifice_dialog(int mana) { return qvx::play_screen().sacrificeDialog(mana); }

// For a null city this gives a default EquipChoice without asking.
qvx::EquipChoice launch_city_equip_dialog(City* city) {
    return city != nullptr ? qvx::play_screen().cityEquipDialog(*city) : qvx::EquipChoice();
}

// An empty list answers -1 without showing a dialog. Any answer outside the entries also becomes
// -1: with three entries, an answer of 3 or -2 gives -1, while an answer of 2 is kept.
int launch_list_control_dialog(const std::string& title, const std::vector<std::string>& entries,
                               bool cancellable, int selected, int* firstVisibleRow) {
    if (entries.empty())
        return -1;
    const int chosen = qvx::play_screen().listDialog(title, entries, cancellable, selected, firstVisibleRow);
    return chosen >= 0 && chosen < static_cast<int>(entries.size()) ? chosen : -1;
}

bool launch_question_dialog(const qvx::UnitsJoinQuestion& question) {
    return qvx::play_screen().unitsJoinDialog(question);
}

void launch_scout_info_dialog(const ScoutReport& report, const std::string& direction) {
    qvx::play_screen().scoutInfoDialog(report, direction);
}

void clear_planned_walk() { qvx::play_screen().clearPlannedWalk(); }

bool launch_large_yes_no_dialog(const std::string& text) { return qvx::play_screen().largeYesNoDialog(text); }

// A null site answers false without asking.
bool launch_attack_inner_army_dialog(StaticMapObj* site) {
    if (site == nullptr)
        return false;
    // The computer's moves ask nobody: a computer player attacking the site has decided.
    if (ai_busy)
        return true;
    const Army* inner = site->getArmy();
    // Seven units or more make the dialog large. An inner army of 6 gets the small one, one of 7
    // gets the large one, and a site with no army gets the small one.
    const bool large = inner != nullptr && inner->getUnitCount() >= 7;
    return qvx::play_screen().attackInnerArmyDialog(*site, large);
}

void offer_emerging_unit_at_city(City* city) {
    if (city != nullptr)
        qvx::play_screen().offerEmergingUnitAtCity(*city);
}

void offer_city_elder(City* city) {
    if (city != nullptr)
        qvx::play_screen().offerCityElder(*city);
}

bool launch_small_yes_no_dialog(const std::string& text) { return qvx::play_screen().smallYesNoDialog(text); }

void launch_small_ok_dialog(const std::string& text) { qvx::play_screen().smallOkDialog(text); }

void launch_board_text_dialog(const std::string& title, const std::string& text) {
    qvx::play_screen().boardTextDialog(title, text);
}

// The text comes first here but second in pictureMessage, which takes the title first. The picture
// is empty and the size is 0.
void launch_picture_message(const std::string& text, const std::string& title) {
    qvx::play_screen().pictureMessage(title, text, qvx::DialogPicture(), 0);
}

void launch_objective_message(const std::string& name, const std::string& description,
                              const qvx::DialogPicture& picture, int size) {
    qvx::play_screen().objectiveMessage(name, description, picture, size);
}

bool slave_market_question(int count, int price, bool selling) {
    return qvx::play_screen().slaveMarketQuestion(count, price, selling);
}

void offer_dark_knight(Portal* portal) {
    if (portal != nullptr)
        qvx::play_screen().offerDarkKnight(*portal);
}

// The event passes through by reference unchanged; nothing is called for a null portal.
void offer_portal_creatures(Portal* portal, UnitProduceBaseEvent& event) {
    if (portal != nullptr)
        qvx::play_screen().offerPortalCreatures(*portal, event);
}

// Forwarded with no checks, like slave_market_question above; the answer is the service's own.
bool ask_buy_food_cart(int price) { return qvx::play_screen().buyFoodCartDialog(price); }
