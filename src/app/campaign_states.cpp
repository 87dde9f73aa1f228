/*
 * Runs the campaign and tutorial menus. On setUp, each state posts a CampaignDialog or
 * TutorialsDialog to the UI manager. The dialog lists the catalogue's campaigns or tutorials on
 * one page and the chosen campaign's missions on a second page, with lock marks taken from the
 * catalogue and the mission headers and lifted by the missions the current profile has won. Next
 * moves from the campaign page to the mission page and then starts the mission, while Back goes
 * the other way and then on to the game menu. Starting reads the mission file, checks its map,
 * renews the game world and loads the map through start_mission_world before switching to play.
 */
#include "app/campaign_states.h"
#include "campaign/mission_file.h"

#include <allegro.h>

#include <algorithm>
#include <exception>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/resource_manager.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/new_game.h"
#include "app/game_fonts.h"
#include "app/minimap.h"
#include "play/dialog_runner.h"
#include "play/small_dialogs.h"
#include "world/game_play_settings.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "zul/log.h"

namespace game {

namespace {

// Both the Start button's text and the name setStartEnabled looks it up by, so the two must stay
// the same string.
const char* const kStart = "Start!";
// The resource group for the lock picture, the difficulty icons and the campaign previews.
const char* const kPictures = "campaign";

// The cast relies on these callbacks being given only to CampaignDialog's lists, as its
// constructor does.
int on_campaign_chosen(alw::AllegroDialogBase* dialog, alw::ListProc* list) {
    static_cast<CampaignDialog*>(dialog)->onCampaignSelected(list->getSelection());
    return D_O_K;
}

int on_mission_chosen(alw::AllegroDialogBase* dialog, alw::ListProc* list) {
    static_cast<CampaignDialog*>(dialog)->onMissionSelected(list->getSelection());
    return D_O_K;
}

// The Uuids of the missions the current profile has won.
const std::vector<std::string>& won_missions() {
    // Without an application, a static empty list is returned, so no mission counts as won.
    static const std::vector<std::string> none;
    return application ? application->getProfile().getMissions() : none;
}

bool has_won(const std::string& uuid) {
    const std::vector<std::string>& won = won_missions();
    // An empty uuid never counts as won, even if the profile lists an empty entry.
    return !uuid.empty() && std::find(won.begin(), won.end(), uuid) != won.end();
}

// A message over the board; the board stays.
void tell(const std::string& text) {
    // The message is drawn over the current back buffer and centred; launch_dialog runs it while
    // the board stays behind.
    auto* dialog = new SmallOkDialog(text, alw::DoubleBuffer::getBuffer());
    dialog->centerOnScreen();
    launch_dialog(dialog);
}

}  // namespace

// ---- States

StateCampaign::StateCampaign(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameMenuStateBase(kStateCampaign, owner, scene) {
    // The actions this state answers: back to the game menu, quit, and play once a mission has
    // started.
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
    addApplicationAction(kStateQuit, &QuorVane::quit);
    addApplicationAction(kStatePlayGame, &QuorVane::createPlayGameState);
}

void StateCampaign::setUp() {
    ZUL_LOG_INFO("game::StateCampaign::setUp") << "StateCampaign::setUp()";
    GameMenuStateBase::setUp();
    // The dialog opens in campaign mode with the difficulty choice shown.
    if (uiManager_)
        uiManager_->postEvent(new alw::UIEvent(new CampaignDialog(true, true), true));
}

StateTutorials::StateTutorials(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameMenuStateBase(kStateTutorials, owner, scene) {
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
    addApplicationAction(kStateQuit, &QuorVane::quit);
    addApplicationAction(kStatePlayGame, &QuorVane::createPlayGameState);
}

void StateTutorials::setUp() {
    ZUL_LOG_INFO("game::StateTutorials::setUp") << "StateTutorials::setUp()";
    GameMenuStateBase::setUp();
    // The tutorials board is posted the same way as the campaign board.
    if (uiManager_)
        uiManager_->postEvent(new alw::UIEvent(new TutorialsDialog(), true));
}

// ---- Board

CampaignDialog::CampaignDialog(bool campaignMode, bool difficultyShown)
    : campaignMode_(campaignMode), difficultyShown_(difficultyShown) {
    addBackground();
    // A catalogue that throws while loading is logged, and its message is shown later as a red
    // line at (280, 300); the board is still built.
    try {
        catalogue_.load();
    } catch (const std::exception& error) {
        catalogueError_ = error.what();
        ZUL_LOG_ERROR("game::CampaignDialog::CampaignDialog") << "the campaign catalogue: " << catalogueError_;
    }
    // The names and missions are filled before the list widgets are made, since the lists take
    // campaignNames_, missionNames_ and the selections when they are built.
    fillCampaignNames();
    fillMissionList();
    addNavigationButtons(kStart, "Back", "Quit", alw::ButtonBase::ePlain, alw::ButtonBase::ePlain,
                         alw::ButtonBase::ePlain);
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::StaticBoxProc(font, zul::Rect(15, 15, 225, 225), "", alw::color_brown, -1, nullptr));
    preview_ = new alw::BitmapProc("Preview", nullptr, zul::Point(20, 20));
    addComponent(preview_);
    // Both list boxes are ten lines of the global Allegro font high and share one rectangle; the
    // pages show only one at a time.
    const int th = text_height(::font);
    addComponent(
        new alw::StaticBoxProc(font, zul::Rect(15, 245, 225, 10 * th + 255), "", alw::color_brown, -1, nullptr));
    const zul::Rect listRect(20, 250, 220, 10 * th + 250);
    campaignList_ = new alw::ListProc(font, listRect, campaignNames_, campaignSelection_, on_campaign_chosen, nullptr,
                                      alw::WidgetColors(), false);
    campaignList_->setName("CampaignList");
    addComponent(campaignList_);
    missionList_ = new alw::ListProc(font, listRect, missionNames_, missionSelection_, on_mission_chosen, nullptr,
                                     alw::WidgetColors(), false);
    missionList_->setName("MissionList");
    addComponent(missionList_);
    // Placeholder texts stay until showTexts replaces them on the first selection.
    title_ = new alw::StaticText(get_font_philosopher22(), "Can't read map info...", alw::color_brown,
                                 zul::Point(280, 40), 330, 0, nullptr, nullptr);
    title_->setName("Title");
    addComponent(title_);
    description_ = new alw::StaticText(get_font_philosopher14(), "Can't read campaign info...", alw::color_brown,
                                       zul::Point(280, 90), 330, 0, nullptr, nullptr);
    description_->setName("Description");
    addComponent(description_);
    if (!catalogueError_.empty()) {
        auto* error = new alw::StaticText(font, catalogueError_, alw::color_red, zul::Point(280, 300), 330, 0, nullptr,
                                          nullptr);
        error->setName("CatalogueError");
        addComponent(error);
    }
    if (difficultyShown_)
        buildDifficultyChoice(zul::Point(320, 340));
    lock_ = new alw::BitmapProc("Lock", alw::ResourceManager::getInstance()->getBitmapCopy(kPictures, "lock"),
                                zul::Point(350, 150));
    lock_->setAlpha(true);
    addComponent(lock_);
    // After construct, the campaign page is shown and its selection applied. Normal (index 1) is
    // then chosen, which changes nothing when the difficulty choice is not shown.
    construct();
    showCampaignPage();
    onCampaignSelected(campaignSelection_);
    selectDifficulty(1);
}

const std::vector<CampaignMetaEntry>& CampaignDialog::entries() const {
    // Campaign mode lists the catalogue's campaigns, and the other mode lists its tutorials; every
    // list and lock uses this same choice.
    return campaignMode_ ? catalogue_.campaigns : catalogue_.tutorials;
}

void CampaignDialog::buildDifficultyChoice(const zul::Point& corner) {
    static const char* const kNames[3] = {"easy", "normal", "hard"};
    alw::Font* font = get_font_sylfaen15();
    const auto pictures = alw::ResourceManager::getInstance();
    // Three 68-pixel frames, 73 pixels apart from the corner, each holding a button that uses the
    // same picture for all its states; the label sits 70 pixels below the corner and 63 pixels to
    // its right.
    for (int k = 0; k < 3; ++k) {
        const zul::Point frame(corner.x + 73 * k, corner.y);
        auto* box = new alw::StaticBoxProc(font, zul::Rect(frame.x, frame.y, frame.x + 68, frame.y + 68), "", -1,
                                           alw::color_white, nullptr);
        addComponent(box);
        difficultyFrames_.push_back(box);
        // k picks the handler, so button 0 calls chooseEasy, button 1 chooseNormal and button 2
        // chooseHard.
        void (CampaignDialog::*choose)() = k == 0   ? &CampaignDialog::chooseEasy
                                           : k == 1 ? &CampaignDialog::chooseNormal
                                                    : &CampaignDialog::chooseHard;
        auto* button = new Button(font, alw::ButtonBase::ePlain, false, pictures->getBitmapCopy(kPictures, kNames[k]),
                                  pictures->getBitmapCopy(kPictures, kNames[k]),
                                  pictures->getBitmapCopy(kPictures, kNames[k]),
                                  zul::Point(frame.x + 4, frame.y + 4), this, choose, "", kNames[k], -1);
        addComponent(button);
        difficultyButtons_.push_back(button);
    }
    difficultyLabel_ = new alw::Label(font, "", alw::color_green, zul::Point(corner.x + 73 - 10, corner.y + 70));
    difficultyLabel_->setName("Difficulty");
    addComponent(difficultyLabel_);
}

void CampaignDialog::selectDifficulty(int index) {
    // Indices outside 0 to 2, or a choice that is not shown, leave everything unchanged, including
    // difficulty_.
    if (!difficultyShown_ || index < 0 || index > 2)
        return;
    // Only the chosen frame gets the brown outline; the others get -1.
    for (std::size_t k = 0; k < difficultyFrames_.size(); ++k)
        difficultyFrames_[k]->setFgColor(static_cast<int>(k) == index ? alw::color_brown : -1);
    static const char* const kTexts[3] = {"Easy Difficulty", "Normal Difficulty", "Hard Difficulty"};
    // The label's colour follows the index: green for easy, brown for normal, red for hard.
    const int colours[3] = {makecol(0, 160, 0), alw::color_brown, makecol(255, 0, 0)};
    if (difficultyLabel_)
        difficultyLabel_->setText(kTexts[index], colours[index]);
    difficulty_ = index;
}

void CampaignDialog::setDifficultyHidden(bool hidden) {
    if (!difficultyShown_)
        return;
    // Frames, buttons and label are gathered so one loop hides or shows them together; nothing
    // happens when the choice was never built.
    std::vector<alw::DialogComponent*> parts(difficultyFrames_.begin(), difficultyFrames_.end());
    parts.insert(parts.end(), difficultyButtons_.begin(), difficultyButtons_.end());
    parts.push_back(difficultyLabel_);
    for (alw::DialogComponent* part : parts)
        hidden ? alw::hide_component(part) : alw::show_component(part);
}

void CampaignDialog::fillCampaignNames() {
    campaignNames_.clear();
    // Rows are numbered from 1, as "1. <name>", in catalogue order.
    int number = 1;
    for (const CampaignMetaEntry& entry : entries())
        campaignNames_.push_back(std::to_string(number++) + ". " + entry.name);
}

void CampaignDialog::fillMissionList() {
    missionNames_.clear();
    headers_.clear();
    const std::vector<CampaignMetaEntry>& list = entries();
    // Missions follow the current campaignSelection_, and an index out of range leaves both
    // mission lists empty. headers_ and missionNames_ keep the same length and order, which
    // onMissionSelected and updateMissionLocks rely on.
    const int index = campaignSelection_.first;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    const CampaignMetaEntry& entry = list[static_cast<std::size_t>(index)];
    int number = 1;
    for (const std::string& file : entry.missions) {
        qvx::campaign::MissionHeader header;
        try {
            // The path is the entry's folder and file name joined as they stand, with no separator
            // added.
            header = qvx::campaign::read_mission_header(entry.folder + file);
        } catch (const std::exception& error) {
            // A header that does not read is a locked row that says why.
            ZUL_LOG_ERROR("game::CampaignDialog::fillMissionList") << entry.folder << file << ": " << error.what();
            header = qvx::campaign::MissionHeader();
            header.file = entry.folder + file;
            header.name = file;
            header.description = std::string("This mission cannot be read: ") + error.what();
            header.locked = true;
        }
        missionNames_.push_back(std::to_string(number++) + ". " + header.name);
        headers_.push_back(header);
    }
}

// Reads every mission header of every entry, so the won missions of any campaign can unlock
// campaigns anywhere in the list.
void CampaignDialog::updateCampaignLocks() {
    const std::vector<CampaignMetaEntry>& list = entries();
    std::vector<std::string> unlocked;
    for (const CampaignMetaEntry& entry : list)
        for (const std::string& file : entry.missions) {
            try {
                const qvx::campaign::MissionHeader header = qvx::campaign::read_mission_header(entry.folder + file);
                if (has_won(header.uuid))
                    unlocked.insert(unlocked.end(), header.unlockedCampaigns.begin(), header.unlockedCampaigns.end());
            } catch (const std::exception&) {
                // Told when the campaign's missions are listed.
            }
        }
    for (std::size_t i = 0; i < list.size(); ++i)
        campaignList_->setItemEnabled(static_cast<int>(i), list[i].locked);
    // Uuids that name no listed campaign are ignored, and a uuid named twice just unlocks the same
    // row again.
    for (const std::string& uuid : unlocked) {
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&uuid](const CampaignMetaEntry& entry) { return entry.uuid == uuid; });
        if (found != list.end())
            campaignList_->setItemEnabled(static_cast<int>(found - list.begin()), false);
    }
}

void CampaignDialog::updateMissionLocks() {
    // Missions start from their header's lock. A won mission unlocks only the missions it names
    // that are in headers_, which holds the current campaign only.
    for (std::size_t i = 0; i < headers_.size(); ++i)
        missionList_->setItemEnabled(static_cast<int>(i), headers_[i].locked);
    for (const qvx::campaign::MissionHeader& won : headers_) {
        if (!has_won(won.uuid))
            continue;
        for (const std::string& uuid : won.unlockedMissions) {
            const auto found =
                std::find_if(headers_.begin(), headers_.end(),
                             [&uuid](const qvx::campaign::MissionHeader& header) { return header.uuid == uuid; });
            if (found != headers_.end())
                missionList_->setItemEnabled(static_cast<int>(found - headers_.begin()), false);
        }
    }
}

// The campaign page shows the difficulty choice and the campaign list, hands freshly filled names
// to the list, clears the preview and recomputes the locks from the profile.
void CampaignDialog::showCampaignPage() {
    setDifficultyHidden(false);
    alw::hide_component(missionList_);
    alw::show_component(campaignList_);
    missionsShown_ = false;
    fillCampaignNames();
    campaignList_->setItems(campaignNames_, campaignSelection_);
    preview_->setBitmap(nullptr);
    updateCampaignLocks();
}

// The mission page hides the difficulty choice, rebuilds the missions of the selected campaign,
// and resets the selection to the first row.
void CampaignDialog::showMissionPage() {
    setDifficultyHidden(true);
    alw::show_component(missionList_);
    alw::hide_component(campaignList_);
    missionsShown_ = true;
    fillMissionList();
    missionSelection_ = Selection(0, 0);
    missionList_->setItems(missionNames_, missionSelection_);
    updateMissionLocks();
}

void CampaignDialog::setStartEnabled(bool enabled) {
    // findComponent may find nothing, and then the call does nothing.
    if (alw::DialogComponent* start = findComponent(kStart))
        start->setEnabled(enabled);
}

void CampaignDialog::setLockShown(bool shown) { shown ? alw::show_component(lock_) : alw::hide_component(lock_); }

void CampaignDialog::showTexts(const std::string& title, const std::string& description) {
    title_->setText(title, 300, -1);
    description_->setText(description, 300, -1);
}

void CampaignDialog::onCampaignSelected(Selection selection) {
    // An empty campaign list disables Start and hides the lock.
    if (campaignNames_.empty()) {
        setStartEnabled(false);
        setLockShown(false);
        return;
    }
    const std::vector<CampaignMetaEntry>& list = entries();
    // A selection out of range falls back to the first row.
    if (selection.first < 0 || selection.first >= static_cast<int>(list.size()))
        selection = Selection(0, 0);
    campaignSelection_ = selection;
    const CampaignMetaEntry& entry = list[static_cast<std::size_t>(selection.first)];
    showTexts(entry.name, entry.description);
    // An entry without an image leaves the preview empty.
    preview_->setBitmap(entry.image.empty() ? nullptr
                                            : alw::ResourceManager::getInstance()->getBitmapCopy(kPictures, entry.image));
    // This reads the lock flag set by updateCampaignLocks. A locked campaign shows the lock and
    // disables Start, while an open one refills its missions and enables Start.
    if (campaignList_->isSelectedItemEnabled()) {
        setLockShown(true);
        setStartEnabled(false);
    } else {
        fillMissionList();
        setLockShown(false);
        setStartEnabled(true);
    }
}

void CampaignDialog::onMissionSelected(Selection selection) {
    if (missionNames_.empty()) {
        setStartEnabled(false);
        return;
    }
    // As with campaigns, an out-of-range selection falls back to the first mission.
    if (selection.first < 0 || selection.first >= static_cast<int>(headers_.size()))
        selection = Selection(0, 0);
    missionSelection_ = selection;
    // selectedMission_ is a copy, so startMission keeps its file path even after the lists are
    // refilled.
    selectedMission_ = headers_[static_cast<std::size_t>(selection.first)];
    // The same lock flag as updateMissionLocks sets: a locked mission shows the lock and keeps
    // Start disabled.
    const bool locked = missionList_->isSelectedItemEnabled();
    setLockShown(locked);
    setStartEnabled(!locked);
    showTexts(selectedMission_.name, selectedMission_.description);
    // The preview is the mission's minimap at twice its size. An empty map path or a minimap that
    // fails to load clears the preview.
    const alw::albitmap map = selectedMission_.map.empty() ? alw::albitmap() : load_minimap_bitmap(selectedMission_.map);
    preview_->setBitmap(map.empty() ? nullptr : map.getScaledCopy(map.getWidth() * 2, map.getHeight() * 2));
}

void CampaignDialog::chooseEasy() { selectDifficulty(0); }
void CampaignDialog::chooseNormal() { selectDifficulty(1); }
void CampaignDialog::chooseHard() { selectDifficulty(2); }

void CampaignDialog::onBack() {
    // From the mission page, Back returns to the campaign page and reapplies its selection; from
    // the campaign page, it leaves for the game menu.
    if (missionsShown_) {
        showCampaignPage();
        onCampaignSelected(campaignSelection_);
        return;
    }
    perform_application_action(kStateGameMenu);
}

void CampaignDialog::onNext() {
    // On the campaign page, Start only turns to the mission page and selects its first mission; a
    // second Start there launches it.
    if (!missionsShown_) {
        showMissionPage();
        onMissionSelected(Selection(0, 0));
        return;
    }
    startMission();
}

void CampaignDialog::startMission() {
    const std::string path = selectedMission_.file;
    const char* const where = "game::CampaignDialog::startMission";
    qvx::campaign::MissionFile mission;
    // A mission file that throws is logged and told, and the board stays as it was.
    try {
        mission = qvx::campaign::read_mission_file(path);
    } catch (const std::exception& error) {
        ZUL_LOG_ERROR(where) << "the mission " << path << " cannot be started: " << error.what();
        tell("The mission " + path + " cannot be started: " + error.what());
        return;
    }
    // The map is checked before the game world is renewed, so a bad map leaves the current world
    // untouched.
    if (!is_map_file_sound(mission.campaign.map)) {
        ZUL_LOG_ERROR(where) << "the mission " << path << " names a map that cannot be read: " << mission.campaign.map;
        // What went wrong first: a long path may leave the end of the message to the tooltip.
        tell("Cannot read the map " + mission.campaign.map + " of the mission " + path + ".");
        return;
    }
    application->freshGameWorld();
    // Tutorials always start at difficulty 1, and campaigns use the chosen difficulty_.
    if (!start_mission_world(std::move(mission), campaignMode_ ? difficulty_ : 1)) {
        tell("The map of the mission " + path + " was refused.");
        // After a refused map, the renewed world is left as it is and the board gives way to the
        // game menu.
        perform_application_action(kStateGameMenu);
        return;
    }
    perform_application_action(kStatePlayGame);
}

// Hands the mission to the game campaign and loads its map with a default MapHeader. The play
// difficulty is set only on success, so a false result leaves it unchanged.
bool start_mission_world(qvx::campaign::MissionFile&& mission, int difficulty) {
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    campaign.take(std::move(mission));
    if (!load_map(campaign.map, MapHeader())) {
        ZUL_LOG_ERROR("game::start_mission_world") << "the map " << campaign.map << " was refused";
        return false;
    }
    qvx::GamePlaySettings::instance.difficulty.difficulty = difficulty;
    return true;
}

}  // namespace game
