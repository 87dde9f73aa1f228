// The "New Game" state and its three pages: the map page (the map list with minimaps, the
// header of the selected map, each slot's player and team), the level settings page (seven
// levels of the new world) and the switches page, whose "Start!" makes the new game. A hotseat
// game starts on the map page; a new network game whose map is known starts on the switches
// page. Every page is made anew from the state's record each time it is opened.
#ifndef QV_APP_NEW_GAME_STATE_H
#define QV_APP_NEW_GAME_STATE_H

#include <map>
#include <string>
#include <vector>

#include "app/state_dialogs.h"
#include "app/common/network_game.h"
#include "app/game_states.h"
#include "app/new_game_record.h"

namespace alw {
class BitmapProc;
class ComboBox;
class Label;
class ListProc;
class StaticBoxProc;
class StaticLine;
class StaticText;
template <class T>
class ButtonProc;
}  // namespace alw

namespace game {

class StateNewGame : public GameMenuStateBase {
public:
    StateNewGame(QuorVane* owner, QuorvaneSceneManager* scene, const NetworkGameInfo& info,
                 const NetworkGameParams& params);
    // The map page, or for a new network game the switches page of its map ("Invalid map
    // info!" and the main menu when no listed map has its Guid).
    void setUp() override;

    NewGameSharedData& getRecord() { return record_; }

private:
    NewGameSharedData record_;
    NetworkGameInfo info_;
    NetworkGameParams params_;
};

// "Start!": the map checked whole first (refused: "Invalid map info!", then the main menu, the
// game in progress untouched), then the game in progress stopped, the new world made and
// "Play Game" performed.
void new_game_start(NewGameSharedData& record);

class NewGameDialogCommonBase : public StatesBaseBoardDialog {};

class NewGameDialog : public NewGameDialogCommonBase {
public:
    explicit NewGameDialog(NewGameSharedData* record);

    void onBack() override;
    void onNext() override;

    void selectMap(const std::pair<int, int>& selection);
    void onPlayerSlotChanged(const std::string& name, int index);
    void onTeamClicked(alw::BitmapProc* button);
    void showTeamButton(int slot, bool used);
    void updateNextButton();
    void storeSelection();
    std::string getSelectedMapPath() const;
    const MapHeader& getPageHeader() const { return header_; }
    // How many minimaps this page drew from their files (the others came from the cache).
    int minimapsDrawn() const { return minimapsDrawn_; }
    // The width of a slot's field and of its open list: 100 pixels, wider where a computer's
    // choice of a side ("Dwarves [ai]") would not fit in the slots' font.
    int slotWidth() const { return slotWidth_; }

private:
    void readMapHeader(std::istream& in);
    void buildMapInfo(bool create);

    NewGameSharedData* record_;
    alw::BitmapProc* minimap_ = nullptr;
    MapHeader header_;
    std::vector<std::string> teamNames_;
    int minimapsDrawn_ = 0;
    int slotWidth_ = 100;
};

class NewGameSettingsDialog : public NewGameDialogCommonBase {
public:
    explicit NewGameSettingsDialog(NewGameSharedData* record);

    void onBack() override;
    void onNext() override;

    struct Row {
        alw::StaticBoxProc* frame = nullptr;
        alw::Label* caption = nullptr;
        alw::ListProc* list = nullptr;
        alw::StaticLine* connector = nullptr;
    };
    Row addSettingRow(const std::string& caption, int x, int y, const std::vector<std::string>& choices,
                      const std::pair<int, int>& selection);
    void onRowHover(alw::ListProc* list, bool entered);
    void collectSettings();
    const std::map<int, Row>& getRows() const { return rows_; }
    alw::StaticText* getInfoPanel() const { return info_; }

private:
    NewGameSharedData* record_;
    std::map<int, Row> rows_;
    alw::StaticText* info_ = nullptr;
};

class NewGameSettingsDialog_2 : public NewGameDialogCommonBase {
public:
    explicit NewGameSettingsDialog_2(NewGameSharedData* record);

    void onInitPlayer() override;
    void onBack() override;
    void onNext() override;

    void toggleMilitaryAdviser();
    void togglePlayerPassword();
    void toggleQuickStart();
    void toggleGlobalQuests();
    void toggleTeamVictory();

    static const char* switchCaption(bool on) { return on ? "Disable" : "Enable"; }

    struct Switch {
        alw::ButtonProc<NewGameSettingsDialog_2>* button = nullptr;
        alw::Label* caption = nullptr;
        alw::Label* value = nullptr;
        bool NewGameSharedData::*field = nullptr;
    };
    const std::vector<Switch>& getSwitches() const { return switches_; }

private:
    void toggleSwitch(std::size_t index);

    NewGameSharedData* record_;
    std::vector<Switch> switches_;
};

}  // namespace game

#endif
