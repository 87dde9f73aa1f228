// The campaign and tutorial screens ("Campaign", "Tutorials"): one board with two pages. The
// campaign page lists the catalogue's campaigns (or tutorials) with the picture and text of the
// one selected and, for campaigns, the difficulty; "Start!" turns to the mission page, which
// lists the chosen campaign's missions with their map's preview. A locked campaign or mission
// is hatched and shows the lock; a mission the current profile has won unlocks the missions and
// campaigns it names. "Start!" on the mission page reads the mission whole and checks its map
// first: a file that fails is told in a message and the game in progress stays; otherwise
// that game ends, the mission's world is made and "Play Game" begins it.
#ifndef QV_APP_CAMPAIGN_STATES_H
#define QV_APP_CAMPAIGN_STATES_H

#include <string>
#include <utility>
#include <vector>

#include "app/game_states.h"
#include "app/state_dialogs.h"
#include "campaign/campaign.h"
#include "campaign/campaign_meta.h"

namespace alw {
class BitmapProc;
class Label;
class ListProc;
class StaticBoxProc;
class StaticText;
template <class T>
class ButtonProc;
}  // namespace alw

namespace game {

class StateCampaign : public GameMenuStateBase {
public:
    StateCampaign(QuorVane* owner, QuorvaneSceneManager* scene);
    // The menu skin, then the board of the campaigns with the difficulty.
    void setUp() override;
};

class StateTutorials : public GameMenuStateBase {
public:
    StateTutorials(QuorVane* owner, QuorvaneSceneManager* scene);
    // The menu skin, then the board of the tutorials, without a difficulty.
    void setUp() override;
};

class CampaignDialog : public StatesBaseBoardDialog {
public:
    typedef alw::ButtonProc<CampaignDialog> Button;
    typedef std::pair<int, int> Selection;

    // campaignMode: the catalogue's campaigns (else its tutorials); difficultyShown: the choice
    // of Easy, Normal (the first choice) and Hard. The catalogue is read now; a catalogue that
    // fails keeps what was read and its error is shown in place of the description.
    CampaignDialog(bool campaignMode, bool difficultyShown);

    // "Start!": the mission page (its first mission selected), or on it the mission started.
    void onNext() override;
    // "Back": the campaign page again (its selection kept), or from it the main menu.
    void onBack() override;

    void showCampaignPage();
    void showMissionPage();
    void onCampaignSelected(Selection selection);
    void onMissionSelected(Selection selection);
    void selectDifficulty(int index);
    // The three difficulty buttons.
    void chooseEasy();
    void chooseNormal();
    void chooseHard();

    // For the tests and the screen: what is shown.
    bool isMissionPageShown() const { return missionsShown_; }
    int getDifficulty() const { return difficulty_; }
    const std::vector<std::string>& getCampaignNames() const { return campaignNames_; }
    const std::vector<std::string>& getMissionNames() const { return missionNames_; }
    const std::vector<qvx::campaign::MissionHeader>& getMissionHeaders() const { return headers_; }
    const std::string& getCatalogueError() const { return catalogueError_; }

private:
    const std::vector<CampaignMetaEntry>& entries() const;
    void fillCampaignNames();
    void fillMissionList();
    void updateCampaignLocks();
    void updateMissionLocks();
    void setDifficultyHidden(bool hidden);
    void buildDifficultyChoice(const zul::Point& corner);
    void setStartEnabled(bool enabled);
    void setLockShown(bool shown);
    void showTexts(const std::string& title, const std::string& description);
    // Reads the mission file and its map, ends the game in progress and starts the mission; a
    // file that fails is told in a message and nothing else happens.
    void startMission();

    Selection campaignSelection_{0, 0};
    Selection missionSelection_{0, 0};
    bool campaignMode_;
    bool difficultyShown_;
    bool missionsShown_ = false;
    alw::ListProc* campaignList_ = nullptr;
    alw::ListProc* missionList_ = nullptr;
    alw::StaticText* title_ = nullptr;
    alw::StaticText* description_ = nullptr;
    alw::Label* difficultyLabel_ = nullptr;
    std::vector<alw::StaticBoxProc*> difficultyFrames_;
    std::vector<Button*> difficultyButtons_;
    int difficulty_ = 1;
    std::vector<std::string> campaignNames_;
    std::vector<std::string> missionNames_;
    std::vector<qvx::campaign::MissionHeader> headers_;
    alw::BitmapProc* preview_ = nullptr;
    alw::BitmapProc* lock_ = nullptr;
    qvx::campaign::MissionHeader selectedMission_;
    QuorvaneCampaignMeta catalogue_;
    std::string catalogueError_;
};

// The tutorials' board: the campaign board over the catalogue's tutorials, without difficulty.
class TutorialsDialog : public CampaignDialog {
public:
    TutorialsDialog() : CampaignDialog(false, false) {}
};

// The mission's world on a stopped game's emptied pools: the mission becomes the running one,
// its map is loaded (not the map's own armies: the mission places its own when the play state
// starts it) and the game takes the difficulty (0 easy, 1 normal, 2 hard). False, with an
// Error line, when the map is refused.
bool start_mission_world(qvx::campaign::MissionFile&& mission, int difficulty);

}  // namespace game

#endif
