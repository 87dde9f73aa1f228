// The engine's doors to the screen and the game logic, filled by the shell: pictures through
// Allegro and the resource manager, pop-up texts and the state of the screens, the game type
// and the way back to the main menu; the step of an army and the computer players (the army
// AI and the agents).
//
// The services are installed before start-up runs (the pools made then already ask for
// pictures) and answer from the application object once it exists: before it, no state is
// current, no dialog is queued and the game is a free one on this machine.
#ifndef QV_APP_SHELL_SERVICES_H
#define QV_APP_SHELL_SERVICES_H

#include "ai/bridge/computer_players.h"
#include "app/battle_view.h"
#include "app/common/army_move.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/game_saves.h"
#include "sound/game_sounds.h"

namespace game {

class ShellPictureService : public qvx::PictureService {
public:
    std::shared_ptr<alw::albitmap> loadPicture(const std::string& path) override;
    std::shared_ptr<alw::albitmap> getResourcePicture(const std::string& resource,
                                                      const std::string& name) override;
    int resourceObjectIndex(const std::string& resource, const std::string& name) override;
    qvx::PictureSize pictureSize(const std::shared_ptr<alw::albitmap>& picture) override;
    std::shared_ptr<alw::albitmap> scaledCopy(const std::shared_ptr<alw::albitmap>& picture,
                                              int width, int height) override;
};

class ShellDisplayService : public qvx::DisplayService {
public:
    bool isPlayStateCurrent() override;
    // A text over everything, centred near the top of the screen, for five seconds.
    void showPopupText(const std::string& text) override;
    // The top UI manager of the scene holds a blocking dialog (under the scene mutex).
    bool hasBlockingDialog() override;
    // The user messages of the game's file, posted to the in-game message window.
    void showUserMessage(int message_id) override;
    std::string userMessageText(int message_id) override;
};

// The play screen's doors that the shell itself answers; the others keep their quiet defaults
// until their screens fill them.
class ShellPlayScreenService : public qvx::PlayScreenService {
public:
    // The play state's skin (else the play skin, when it is the scene's skin) takes the side's
    // look.
    void setSkinMode(int side) override;
    // The map view: centred on a cell, following a human player's army one cell at a time.
    void centerCameraOn(int x, int y) override;
    void followArmyStep(const zul::Point& from, const zul::Point& to) override;
    void setWaitCursor(bool on) override;
    // One frame of the scene under the scene mutex; one tick of the play state when it is
    // current.
    void doFrame() override;
    void tickPlayState() override;
    // Allegro's key buffer emptied but for the keys of the bar's rows that act in any turn.
    void dropKeysTypedInComputerTurn() override;
    // The walk of the selected army ends and its path is forgotten.
    void clearPlannedWalk() override;
    // The in-game message window: emptied; a line posted.
    void clearMessageWindow() override;
    void postMessage(const std::string& text) override;
    // The panels' and sprites' doors: text over the dialogs (Sylfaen 15 on a box of the colour),
    // deletions, the minimap remade, the small question and message, a datafile picture.
    int postOverlayText(const std::string& text, int x, int y, int colour) override;
    void deleteOverlay(int eventId) override;
    void deleteDisplayEvent(int id) override;
    void redrawMinimap() override;
    // A new selection: the information panel's first page.
    void resetInfoPanelIndex() override;
    bool smallYesNoDialog(const std::string& text) override;
    void smallOkDialog(const std::string& text) override;
    qvx::DialogPicture dialogPicture(const std::string& datafile, const std::string& object, bool alpha) override;
    // Map sprites and who sees them.
    int postMapPosGridSprite(const std::string& file, const zul::Point& grid, const zul::Point& cell, bool loop,
                             int framesPerSecond, double scale) override;
    int postPulsingIcon(const std::string& file, const zul::Point& cell, int size) override;
    void addDisplayEventViewer(int eventId, int playerId) override;
    void removeDisplayEventViewer(int eventId, int playerId) override;
    void showDisplayEventInComputerTurns(int eventId, bool shown) override;
    // ---- Campaigns: the objectives' markers; a mission's end (play/outcome_dialogs.h,
    // play/score_dialogs.h).
    int postObjectiveMarker(const zul::Point& cell, const std::string& caption, int player) override;
    void setMarkerCaption(int id, const std::string& caption) override;
    void victoryDialog() override;
    void gameScoreDialog(bool success) override;

    // The army orders' dialogs (play/near_cell_dialogs.h, play/army_dialogs.h).
    void moveArmyDialog(Army& army) override;
    void changeWeaponDialog(Army& army) override;
    void rebuildDialog(Army& army) override;
    void embarkDialog(Army& army, int embark) override;
    void indirectFireDialog(Army& army, int range, int archers) override;
    // The turn's dialogs (play/turn_dialogs.h).
    bool endTurnDialog(bool canBegin) override;
    // The last turn's action reports (play/report_dialogs.h).
    void battleReportsDialog() override;
    // The game passwords' dialogs (play/password_dialogs.h).
    void setupPasswordDialog(Player& player) override;
    bool enterPasswordDialog(Player& player) override;
    // The castles' equipment dialog (play/city_dialogs.h).
    qvx::EquipChoice cityEquipDialog(City& city) override;

    // Questions and messages over the map view (play/message_launchers.h).
    bool largeYesNoDialog(const std::string& text) override;
    void boardTextDialog(const std::string& title, const std::string& text) override;
    void pictureMessage(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                        int size) override;
    void objectiveMessage(const std::string& name, const std::string& description,
                          const qvx::DialogPicture& picture, int size) override;
    void pictureMessageWithImages(const std::string& title, const std::string& text,
                                  const std::vector<qvx::DialogPicture>& pictures, int size) override;
    bool sacrificeDialog(int mana) override;
    bool slaveMarketQuestion(int count, int price, bool selling) override;
    bool buyFoodCartDialog(int price) override;
    int askQuestion(const std::string& question, const std::vector<std::string>& answers) override;

    // Unit offers and picks (play/offer_launchers.h, play/choice_dialogs.h).
    bool unitsJoinDialog(const qvx::UnitsJoinQuestion& question) override;
    bool attackInnerArmyDialog(StaticMapObj& site, bool large) override;
    bool surrenderDialog(const std::string& name, const std::vector<Unit*>& units) override;
    bool banditsJoinDialog(StaticMapObj& lair, int price, int upkeep) override;
    void offerGrimSteward() override;
    void offerHeroAtSite(City* city) override;
    void offerGrimStewardResurrection(City* capital) override;
    void offerEmergingHero(City& city) override;
    void offerMercenaries(City& city) override;
    void offerEmergingUnitAtCity(City& city) override;
    void offerCityElder(City& city) override;
    void offerDarkKnight(Portal& portal) override;
    void offerPortalCreatures(Portal& portal, UnitProduceBaseEvent& event) override;
    bool offerHalflings(HalflingHome& home, UnitProduceBaseEvent& event) override;
    int listDialog(const std::string& title, const std::vector<std::string>& entries, bool cancellable, int selected,
                   int* firstVisibleRow) override;
    Unit* selectUnitInStack(const std::vector<Unit*>& units) override;
    void scoutInfoDialog(const ScoutReport& report, const std::string& direction) override;

    // The version check's dialog (play/online_dialogs.h).
    void checkForUpdatesDialog() override;
    // The end of the game (play/outcome_dialogs.h) and the screenshot's report
    // (play/score_dialogs.h).
    void defeatDialog(Player& player) override;
    void afterActionReportDialog(const std::string& file, bool shift) override;
    // The game's files (play/file_dialogs.h).
    std::string saveGameDialog() override;
    std::string loadGameDialog(int mode, const std::string& pattern) override;
    std::string loadReplayDialog() override;
};

// The game's mode and network flag are the engine's default answers, from the application's
// per-game data (installed by the application object); the profile is the application's.
class ShellGameLogicService : public qvx::GameLogicService {
public:
    // The application's current profile (the quiet default's before it exists).
    qvx::ProfileInfo profile() override;
    // Saved at once; a failed save is logged and the old file kept.
    void addCompletedMission(const std::string& uuid) override;
    void goToGameMenu(bool resumable) override;
    // The outcome told ("No active human player is left."), then back to the game menu; the
    // game cannot be resumed.
    void gameOver(const std::string& outcome) override;
    // The options' cheat switch, never in a network game.
    bool cheatsEnabled() override;
};

// Every shell service, installed for the lifetime of the object.
class ShellServices {
public:
    ShellServices();
    ~ShellServices();
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    // The autosave, a ticker of the scene (it shows a failed write).
    ShellAutosaveService& autosave() { return autosave_; }

private:
    ShellPictureService pictures_;
    ShellDisplayService display_;
    ShellPlayScreenService playScreen_;
    ShellGameLogicService gameLogic_;
    qvsound::GameSoundService sound_;
    ShellBattleScreenService battleScreen_;
    qvx::ArmyMover mover_;
    // Its worker is waited for when the services go, before the program's shut-down.
    ShellAutosaveService autosave_;
    ai::AgentComputerPlayers computers_;
};

}  // namespace game

#endif
