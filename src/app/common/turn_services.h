// The turn engine's doors to the parts of the game that are not the world model: the sites'
// turn, the unit production events, the computer players, the play screen (dialogs, camera,
// cursor, overlay text, frames) and the application object. The engine calls these while it
// hands the turn on; the program installs the real ones, tests install recording fakes
// (tests/support/fake_turn_services.h). Until something is installed a quiet default answers
// and says at Debug level that it did nothing.
//
// The default computer player has no agents: its turn ends at once.
#ifndef QV_APP_COMMON_TURN_SERVICES_H
#define QV_APP_COMMON_TURN_SERVICES_H

#include <memory>
#include <string>
#include <vector>

#include "app/common/services.h"
#include "zul/point.h"

class Army;
class City;
class HalflingHome;
class Player;
class Portal;
class StaticMapObj;
class Unit;
class UnitProduceBaseEvent;
struct ScoutReport;

namespace qvx {

// A picture for a dialog: a counted copy of the bitmap and its alpha flag.
struct DialogPicture {
    DialogPicture() = default;
    DialogPicture(std::shared_ptr<alw::albitmap> bitmap_, bool alpha_)
        : bitmap(std::move(bitmap_)), alpha(alpha_) {}
    std::shared_ptr<alw::albitmap> bitmap;
    bool alpha = false;
};

// What the city's equipment dialog leaves chosen: a shield and the three armour pieces by their
// record ids (0: none, nothing bought for that slot).
struct EquipChoice {
    int shield = 0;
    int helmet = 0;
    int mail = 0;
    int boots = 0;
};

// Units that want to join the player ("Militia!", "Lieges!"): the units already made, or the
// unit types an event is to make; grouped by kind or one by one; who they are ("Militia", "a
// liege") and the unit that inspired them (null: none).
struct UnitsJoinQuestion {
    std::string title;
    std::vector<Unit*> units;
    std::vector<int> unitTypes;
    bool grouped = false;
    std::string who;
    Unit* inspirer = nullptr;
};

// A campaign's welcome of a player on the first turn.
struct PlayerWelcome {
    std::string title;
    std::string text;
    DialogPicture picture;
    bool large = false;  // DialogConfig "eLarge"
};

// The world's turn steps that other subsystems own: the sites and their register, the unit
// production events, the battle reports, the units and armies and the campaign. The sites',
// units' and armies' steps and the production pass run the real passes by default.
class WorldTurnService {
public:
    virtual ~WorldTurnService() = default;
    // Upkeep, production, growth and emerge events of the current player's sites, and the
    // castle hooks (StaticMapObjectRegister::nextTurn).
    virtual void sitesNextTurn(Player& player);
    // Every site evolves (once per cycle, at the neutral turn).
    virtual void sitesEvolveTurn();
    // The per-turn top-up of wild sites (StaticObjectDeployer::deployPerTurn).
    virtual void deploySitesPerTurn();
    // The production events posted so far run for the current player (one pass of the
    // production queue with a new UnitFactory).
    virtual void processProductionEvents(Player& player);
    // The report list drops the reports that no player will be shown again
    // (BattleReportManager::dropOldReports).
    virtual void dropOldBattleReports();
    // True when reports new to the player wait in the report list.
    virtual bool hasBattleReports(Player& player);
    // Recalculation of a unit at the new turn without refilling (Unit::recalculate(false)).
    virtual void recalculateUnit(Unit& unit);
    // The army's map picture renewed (its new-turn skills ran once in Player::onNewTurn).
    virtual void updateArmyForNewTurn(Army& army);
    // The campaign's precondition check after the end of a turn, when a human player's turn
    // (turn) has begun; end_turn posts the new-turn hooks itself.
    virtual void postNewTurnHooks(int turn);
    // The campaign's welcome of the player; false when it has none.
    virtual bool findWelcome(int playerId, PlayerWelcome& welcome);
};

// The computer players: scripted army commands, the army AI and the agents.
class ComputerPlayerService {
public:
    virtual ~ComputerPlayerService() = default;
    // The campaign's scripted army commands of the player.
    virtual void executeCommandsForPlayer(Player& player);
    // The army AI's turn: the pattern registry built, patterns and commands run, registry gone.
    virtual void runPatternsAndCommands(Player& player);
    // Starts (or restarts) the player's agents, which set the running flag until they end
    // the turn.
    virtual void startAgentThread(int playerId);
    // True while the agents of the computer player still play.
    virtual bool isAiTurnRunning();
    // Carries out at most one queued order of the agents.
    virtual void runNextAiOrder();
};

// The play screen: its dialogs, the camera, the wait cursor, overlay text and frames.
class PlayScreenService {
public:
    virtual ~PlayScreenService() = default;
    // The end-of-turn dialog; false when the player chose to leave for the game menu.
    virtual bool endTurnDialog(bool canBegin);
    // The defeat dialog of a player who is out.
    virtual void defeatDialog(Player& player);
    // A modal notice: size 0 the normal dialog, 1 the large one.
    virtual void pictureMessage(const std::string& title, const std::string& text,
                                const DialogPicture& picture, int size);
    // A protected game's passwords: the player sets one (a turn of theirs begins unconfigured;
    // a cancelled dialog leaves the player unconfigured), or enters it before a turn of theirs
    // may begin (true: admitted). The quiet defaults set nothing and admit.
    virtual void setupPasswordDialog(Player& player);
    virtual bool enterPasswordDialog(Player& player);
    virtual void battleReportsDialog();
    // The hire offers: "Grim Steward emerges!", "A Hero emerges!" at a city (null: none),
    // "Grim Steward has been resurrected!", and the emerging hero and mercenaries of a new turn.
    virtual void offerGrimSteward();
    virtual void offerHeroAtSite(City* city);
    virtual void offerGrimStewardResurrection(City* capital);
    virtual void offerEmergingHero(City& city);
    virtual void offerMercenaries(City& city);
    // The view centred on a cell.
    virtual void centerCameraOn(int x, int y);
    virtual void setWaitCursor(bool on);
    // Text drawn above the dialogs at (x, y) on a box of the colour (0xRRGGBB); returns its event
    // id (0 when nothing is shown).
    virtual int postOverlayText(const std::string& text, int x, int y, int colour);
    virtual void deleteOverlay(int eventId);
    // One frame of the scene; one tick of the play state (when it is current).
    virtual void doFrame();
    // A computer player's turn has ended: the keys typed meanwhile are dropped (those that
    // act in any turn kept).
    virtual void dropKeysTypedInComputerTurn();
    virtual void tickPlayState();
    // The play skin takes the side's look.
    virtual void setSkinMode(int side);
    // The in-game message window emptied; the minimap redrawn.
    virtual void clearMessageWindow();
    virtual void redrawMinimap();
    // A console message of the play screen.
    virtual void postMessage(const std::string& text);
    // "Select unit": the player picks one of the units (those of one army); null when the
    // dialog is cancelled. The quiet default picks nothing.
    virtual Unit* selectUnitInStack(const std::vector<Unit*>& units);
    // An animation on a map cell: the picture file cut into grid.x columns and grid.y rows of
    // frames, shown centred on the cell, played once (it then ends itself) or looping, at
    // framesPerSecond (0: the sprite's own pace), the picture drawn at scale times its size
    // (0.5: half its width and height). Map sprites are drawn below the dialogs (priority
    // 200000). Returns the display event's id, -1 when nothing is shown.
    virtual int postMapPosGridSprite(const std::string& file, const zul::Point& grid,
                                     const zul::Point& cell, bool loop, int framesPerSecond,
                                     double scale);
    // A small icon pulsing over a map cell (a watch tower's orders, an ambush): the picture
    // scaled to size x size pixels, pulsing by 20, a map sprite below the dialogs. Returns the
    // display event's id, -1 when nothing is shown.
    virtual int postPulsingIcon(const std::string& file, const zul::Point& cell, int size);
    // The display event leaves the screen; -1 (the invalid id) is ignored.
    virtual void deleteDisplayEvent(int id);

    // The army orders' dialogs. Each centres the view on the army first. The move,
    // change-weapon and rebuild dialogs take the army alone; the indirect-fire dialog offers
    // the target cells within range (archers 1: volleys, 0: siege shots); the embark dialog
    // boards a neighbouring transport (embark 1) or lands the transport's cargo (0).
    virtual void moveArmyDialog(Army& army);
    virtual void changeWeaponDialog(Army& army);
    virtual void rebuildDialog(Army& army);
    virtual void indirectFireDialog(Army& army, int range, int archers);
    virtual void embarkDialog(Army& army, int embark);
    // "Sacrifice for <mana> mana?" in a yes/no dialog titled "Sacrifice" with the skull pile;
    // true for yes. The quiet default answers no.
    virtual bool sacrificeDialog(int mana);
    // The city's equipment dialog; what the player chose (the quiet default: nothing).
    virtual EquipChoice cityEquipDialog(City& city);
    // The shared list dialog: the player picks one of the entries (selected: the entry shown
    // chosen at first, -1 none); a cancellable one may be closed without a choice. The index
    // chosen, -1 for none (the quiet default). With firstVisibleRow the list opens scrolled to
    // that row and the row the player left at the top is written back.
    virtual int listDialog(const std::string& title, const std::vector<std::string>& entries,
                           bool cancellable, int selected, int* firstVisibleRow = nullptr);
    // The offer of units that want to join ("... want(s) to join!", "Accept?"); true when
    // accepted. The quiet default answers no.
    virtual bool unitsJoinDialog(const UnitsJoinQuestion& question);
    // The scout's report of an army's make-up, seen in the direction given ("East", "North
    // city").
    virtual void scoutInfoDialog(const ScoutReport& report, const std::string& direction);
    // The selected army's planned path is no longer shown and it stops walking it.
    virtual void clearPlannedWalk();

    // The sites' questions and offers. The large yes/no question (true for yes; the quiet
    // default answers no). Whether to attack the army kept inside the site, asked in its large
    // form for an army of 7 or more units (the quiet default answers no). The hire offers of a
    // castle: the unit emerging at a men's castle, the elder elected in a dwarven one.
    virtual bool largeYesNoDialog(const std::string& text);
    virtual bool attackInnerArmyDialog(StaticMapObj& site, bool large);
    virtual void offerEmergingUnitAtCity(City& city);
    virtual void offerCityElder(City& city);
    // The small yes/no question (true for yes; the quiet default answers no); the small notice
    // with an OK button; the larger text dialog under a title.
    virtual bool smallYesNoDialog(const std::string& text);
    virtual void smallOkDialog(const std::string& text);
    virtual void boardTextDialog(const std::string& title, const std::string& text);
    // A campaign objective announced: its name and description with the picture; size 0 the
    // normal dialog, 1 the large one.
    virtual void objectiveMessage(const std::string& name, const std::string& description,
                                  const DialogPicture& picture, int size = 0);
    // The end of a mission: the victory dialog, and the game's score (success: the mission
    // was won).
    virtual void victoryDialog();
    virtual void gameScoreDialog(bool success);
    // An objective's marker on a map cell with its caption, shown to the player only: the
    // display event's id, -1 when nothing is shown (the quiet default). Its caption rewritten.
    virtual int postObjectiveMarker(const zul::Point& cell, const std::string& caption, int player);
    virtual void setMarkerCaption(int id, const std::string& caption);
    // The picture of a datafile's object, as a message dialog shows it (the quiet default has
    // no bitmap).
    virtual DialogPicture dialogPicture(const std::string& datafile, const std::string& object,
                                        bool alpha);
    // "Sell " (selling) or "Buy " + count + " slaves for " + price + " gold?", titled "Slave
    // Market" with the prisoner's portrait; true for yes (the quiet default answers no).
    virtual bool slaveMarketQuestion(int count, int price, bool selling);
    // The portal's hire offers: "Dark Knight emerges!" (paid in gold; the dialog makes the
    // knight's event for the portal) and "Creatures emerge!" (the event made by the portal,
    // paid in mana). On acceptance the dialog runs the event for the current player at once
    // (execute(false)); the quiet default declines.
    virtual void offerDarkKnight(Portal& portal);
    virtual void offerPortalCreatures(Portal& portal, UnitProduceBaseEvent& event);
    // The wild sites' questions; the quiet defaults answer no.
    // "Surrender!": "Overwhelmed by your power" and the name followed by " wish(es) to
    // surrender to your command!", with the units; true when accepted.
    virtual bool surrenderDialog(const std::string& name, const std::vector<Unit*>& units);
    // "Bandits!": the lair's band and "Bandits wish to join for <price> gold + <upkeep>
    // upkeep."; true when accepted.
    virtual bool banditsJoinDialog(StaticMapObj& lair, int price, int upkeep);
    // "Halfling merchant": "Halflings merchants are greedy. They ask <price> gold for a food
    // cart."; true when bought.
    virtual bool buyFoodCartDialog(int price);
    // A question with its answers in a list and "Confirm": the index of the answer chosen (the
    // first unless the player picks another; the quiet default takes the first), -1 without
    // answers.
    virtual int askQuestion(const std::string& question, const std::vector<std::string>& answers);
    // "Halflings!": the home's halflings that the event would make, with their cost, offered
    // for hire (the view centred on the home); true when the player hires them.
    virtual bool offerHalflings(HalflingHome& home, UnitProduceBaseEvent& event);
    // The game's files. The save dialog writes the game under the name the player gives and
    // answers it; the load dialog (mode 0: pick one of the files matching the pattern in the
    // save folder; 1: the pattern is the one file to load) loads the game and answers its
    // name; the replay dialog answers the replay file picked. "" when the player leaves (the
    // quiet defaults).
    virtual std::string saveGameDialog();
    virtual std::string loadGameDialog(int mode, const std::string& pattern);
    virtual std::string loadReplayDialog();
    // The update check of the web service, run modally.
    virtual void checkForUpdatesDialog();
    // "After Action Report": offers to send the picture file to the battle server; shift is
    // passed on with the upload.
    virtual void afterActionReportDialog(const std::string& file, bool shift);
    // The picture message with a page per picture (help pages): size 0 the normal dialog.
    virtual void pictureMessageWithImages(const std::string& title, const std::string& text,
                                          const std::vector<DialogPicture>& pictures, int size);
    // The information panel shows its first page again.
    virtual void resetInfoPanelIndex();
    // A human player's army has stepped from one cell to the next: the map view follows it.
    virtual void followArmyStep(const zul::Point& from, const zul::Point& to);

    // Who sees a display event: every event starts shown to everyone (no viewer listed) and in
    // computer players' turns too; once viewers are listed only they see it.
    virtual void addDisplayEventViewer(int eventId, int playerId);
    virtual void removeDisplayEventViewer(int eventId, int playerId);
    virtual void showDisplayEventInComputerTurns(int eventId, bool shown);
};

// The player profile of the application as the turn reads it.
struct ProfileInfo {
    std::string name = "guest";
    std::string title;
    std::string smallAvatar;
    // The guest profile: the name "guest" in any letter case.
    bool isGuest() const;
};

// The application object's game logic and settings.
class GameLogicService {
public:
    virtual ~GameLogicService() = default;
    // 0 a free game, 1 a campaign mission, 2 a tutorial mission; and whether the game is one
    // of the web service. Both from the running game's type (game::current_game_logic), which
    // a new game sets and a load restores.
    virtual int gameMode();
    virtual bool isNetworkGame();
    virtual ProfileInfo profile();
    // A campaign mission completed under the current profile: its Uuid joins the profile's
    // missions (once) and the profile is saved.
    virtual void addCompletedMission(const std::string& uuid);
    // Back to the game menu; resumable is the application's resumable flag.
    virtual void goToGameMenu(bool resumable);
    // No active human player is left (or no active player at all): the game is over.
    virtual void gameOver(const std::string& outcome);
    // The options allow cheats (never in a network game). The quiet default: no.
    virtual bool cheatsEnabled();
};

WorldTurnService& world_turn();
ComputerPlayerService& computer_players();
PlayScreenService& play_screen();
GameLogicService& game_logic();
// The view brought to the cell of a board about to show (an offer, a warning of a site). A
// board of a computer's or the neutral player's turn (or move) is theirs: the view stays where
// it is.
void centre_view_for_board(int x, int y);
void install_world_turn_service(WorldTurnService* service);
void install_computer_player_service(ComputerPlayerService* service);
void install_play_screen_service(PlayScreenService* service);
void install_game_logic_service(GameLogicService* service);

using ScopedWorldTurnService =
    ScopedService<WorldTurnService, world_turn, install_world_turn_service>;
using ScopedComputerPlayerService =
    ScopedService<ComputerPlayerService, computer_players, install_computer_player_service>;
using ScopedPlayScreenService =
    ScopedService<PlayScreenService, play_screen, install_play_screen_service>;
using ScopedGameLogicService =
    ScopedService<GameLogicService, game_logic, install_game_logic_service>;

}  // namespace qvx

// The play screen's doors as the engine calls them.
Unit* launch_select_unit_in_stack_dialog(const std::vector<Unit*>& units);
int post_map_pos_grid_sprite(const std::string& file, const zul::Point& grid,
                             const zul::Point& cell, bool loop, int framesPerSecond = 0,
                             double scale = 1.0);
int post_pulsing_icon(const std::string& file, const zul::Point& cell, int size);
void delete_display_event(int id);

// The play screen's dialogs as the engine calls them. The army dialogs do nothing for a null
// army; the equipment dialog chooses nothing for a null city. The list dialog answers -1
// without asking for an empty list, and -1 for an answer that is no index of the list.
void launch_move_army_dialog(Army* army);
void launch_change_weapon_dialog(Army* army);
void launch_rebuild_dialog(Army* army);
void launch_indirect_fire_dialog(Army* army, int range, int archers);
void launch_embark_dialog(Army* army, int embark);
bool launch_sacrifice_dialog(int mana);
qvx::EquipChoice launch_city_equip_dialog(City* city);
int launch_list_control_dialog(const std::string& title, const std::vector<std::string>& entries,
                               bool cancellable = true, int selected = -1,
                               int* firstVisibleRow = nullptr);
bool launch_question_dialog(const qvx::UnitsJoinQuestion& question);
void launch_scout_info_dialog(const ScoutReport& report, const std::string& direction);
// The play screen's walk state (the planned path shown, the army walking it) cleared.
void clear_planned_walk();
// The sites' questions and offers. The attack question is asked about the site's inner army
// (no question, false, for a null site; none, true, while the computer moves an army); the
// offers do nothing for a null castle.
bool launch_large_yes_no_dialog(const std::string& text);
bool launch_attack_inner_army_dialog(StaticMapObj* site);
void offer_emerging_unit_at_city(City* city);
void offer_city_elder(City* city);
bool launch_small_yes_no_dialog(const std::string& text);
void launch_small_ok_dialog(const std::string& text);
void launch_board_text_dialog(const std::string& title, const std::string& text);
// The picture message of the sites: the normal dialog without a picture.
void launch_picture_message(const std::string& text, const std::string& title);
void launch_objective_message(const std::string& name, const std::string& description,
                              const qvx::DialogPicture& picture, int size = 0);
bool slave_market_question(int count, int price, bool selling);
// The portal's offers do nothing for a null portal.
void offer_dark_knight(Portal* portal);
void offer_portal_creatures(Portal* portal, UnitProduceBaseEvent& event);
// "Halfling merchant"'s food cart (see PlayScreenService).
bool ask_buy_food_cart(int price);

#endif
