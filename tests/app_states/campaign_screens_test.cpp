// The campaign and tutorial screens by clicks in the program's window, with our catalogue: a
// campaign mission chosen at Hard and won (its marker on the road, its army walked there by
// clicks, the victory's picture and the score closed by the player), the profile keeping the
// mission and the next one opening; a damaged mission told while the game in progress stays; a
// tutorial played at Normal. The objectives' messages are written down instead of shown.
#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/list_box.h"
#include "built_dialogs.h"
#include "app/campaign_states.h"
#include "app/common/game_logic.h"
#include "app/common/game_mutex.h"
#include "app/game_fonts.h"
#include "app/shell_services.h"
#include "army/army.h"
#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "play/board_dialogs.h"
#include "play/outcome_dialogs.h"
#include "play/small_dialogs.h"
#include "play/unit_offer_dialogs.h"
#include "play/score_dialogs.h"
#include "play/map_view.h"
#include "play_world.h"
#include "running_application.h"
#include "world/game_play_settings.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace {

namespace fs = std::filesystem;

const char* const kRoadUuid = "{7a3c1e90-2b4d-4e8f-a1c3-5d7e9f0b2c11}";

// The turns begin without the end-of-turn board; the objectives' messages are written down.
// With openings set, the boxes of a turn's start (the welcome) are shown, and with offers set the
// offers too (the hero, the Grim Steward).
class MissionScreen : public qvtest::BeginningPlayScreen {
public:
    void objectiveMessage(const std::string& title, const std::string&, const qvx::DialogPicture&, int) override {
        add("objective: " + title);
    }
    void pictureMessage(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                        int size) override {
        if (openings)
            game::ShellPlayScreenService::pictureMessage(title, text, picture, size);
    }
    void offerHeroAtSite(City* city) override {
        if (offers)
            game::ShellPlayScreenService::offerHeroAtSite(city);
    }
    void offerGrimSteward() override {
        if (offers)
            game::ShellPlayScreenService::offerGrimSteward();
    }
    bool openings = false;
    bool offers = false;

    bool saw(const std::string& line) {
        std::lock_guard<std::mutex> guard(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

private:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.push_back(line);
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class CampaignClicks : public qvtest::RunningApplication {
protected:
    using Board = game::CampaignDialog;

    void SetUp() override {
        qvtest::RunningApplication::SetUp();
        screenScope_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        if (loop_.joinable()) {
            app_->setFinished();
            loop_.join();
        }
        screenScope_.reset();
        qvtest::RunningApplication::TearDown();
    }
    // Our campaign folder (a copy: a test may damage it) and, with a name, that profile with the
    // missions it has won.
    void prepare() override {
        fs::copy(std::string(QV_SOURCE_DIR) + "/campaign", "campaign", fs::copy_options::recursive);
        if (profile_.empty())
            return;
        std::ofstream("config/options.xml")
            << "<options><sounds><music><on>0</on><volume>100</volume></music>"
               "<sound><on>0</on><volume>100</volume></sound></sounds>"
               "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen><resolution>1</resolution></video>"
               "<game><profile>" << profile_ << "</profile><cheat>0</cheat><logging>1</logging>"
               "<log_level>0</log_level></game></options>";
        fs::create_directories("profile");
        std::ofstream("profile/" + profile_ + ".qvp")
            << "<Profile><Version>1</Version><Personal><SmallAvatar>human_small_female_a_0</SmallAvatar><Name>"
            << profile_ << "</Name><Title>Lady</Title><Motto></Motto><Password></Password></Personal>"
            << "<Campaign><Missions>" << won_ << "</Missions></Campaign><MP></MP></Profile>";
    }

    // Runs f on the board when the state is up; false otherwise.
    bool onBoard(const std::string& state, const std::function<bool(Board&)>& f) {
        bool result = false;
        onDialog<Board>(state, [&](Board& board) { result = f(board); });
        return result;
    }
    alw::ListProc* list(Board& board, const char* name) {
        return static_cast<alw::ListProc*>(board.findComponent(name));
    }
    bool startEnabled(Board& board) { return board.findComponent("Start!")->isEnabled(); }
    // Clicks row of the board's list until the board says it is selected.
    void clickRow(const std::string& state, const char* name, int row) {
        zul::Rect rect;
        ASSERT_TRUE(waitFor([&] {
            return onBoard(state, [&](Board& board) {
                rect = list(board, name)->getRect();
                return !list(board, name)->isHidden();
            });
        }));
        const int height = get_font_sylfaen15()->getHeight();
        ASSERT_TRUE(clickUntil(rect.x1 + 20, rect.y1 + row * height + height / 2, [&] {
            return onBoard(state, [&](Board& board) { return list(board, name)->getSelectedIndex() == row; });
        }, false)) << name << " row " << row;
    }
    // The menu's button of the row (Campaign 0, Tutorials 2).
    void menuButton(int row, const std::string& state) {
        ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
        ASSERT_TRUE(clickUntil(512, 215 + 50 * row, [&] { return onBoard(state, [](Board&) { return true; }); },
                               false));
    }
    // Start! on the campaign page: the mission page up.
    void toMissions(const std::string& state) {
        ASSERT_TRUE(clickUntil(575, 445, [&] { return onBoard(state, [](Board& b) { return b.isMissionPageShown(); }); }));
    }
    // The screen point of a map cell.
    static zul::Point cellPoint(int column, int row) {
        const zul::Rect view = get_map_view_rect();
        return zul::Point(view.x1 + (column - map_view_x) * 40 + 20, view.y1 + (row - map_view_y) * 40 + 20);
    }
    template <class Condition>
    bool clickCellUntil(int column, int row, Condition condition) {
        zul::Point at;
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            at = cellPoint(column, row);
        }
        return clickUntil(at.x, at.y, condition, false);
    }
    // Watches the in-game dialogs built from now on (made between two frames).
    void watchDialogs() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        dialogs_ = std::make_unique<qvtest::BuiltDialogs>();
    }
    // The modal dialog of the type built after `after` others, checked while it is up, then
    // closed by the player's hand (again while it stays). A dialog that does not come or does
    // not go ends the program: the test would wait behind it for ever (it holds the scene).
    template <class T>
    bool answer(std::size_t after, const std::function<void()>& hand,
                const std::function<bool(T&)>& check = nullptr) {
        T* dialog = dialogs_->wait<T>(after, 60);
        if (dialog && check) {
            EXPECT_TRUE(qvtest::BuiltDialogs::holds<T>(dialog, check, 2)) << "what the dialog shows";
        }
        for (int attempt = 0; dialog && attempt < 4 && qvtest::BuiltDialogs::alive(dialog); ++attempt) {
            hand();
            qvtest::BuiltDialogs::gone(dialog, 5);
        }
        if (dialog && !qvtest::BuiltDialogs::alive(dialog))
            return true;
        app_->setFinished();
        return false;
    }
    void pressReturn() { qvtest::xdo("windowfocus --sync " + window_ + " key Return"); }
    // The screen where a marker's caption stands: a third of a cell right of the cell's corner
    // and up, the view at (0, 0).
    std::vector<int> captionBox(int column, int row) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        std::vector<int> pixels;
        for (int y = row * 40 - 18; y < row * 40; ++y)
            for (int x = column * 40 + 13; x < column * 40 + 130; ++x)
                pixels.push_back(getpixel(screen, x, y));
        return pixels;
    }
    static int changed(const std::vector<int>& a, const std::vector<int>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
    // Under the game mutex, as the play state's tick takes it.
    template <class F>
    auto inGame(F f) {
        std::lock_guard<std::recursive_mutex> scene(game::get_scene_mutex());
        std::lock_guard<std::recursive_mutex> guard(game::get_game_mutex());
        return f();
    }

    // Waits until the frames have drawn the screen anew at least twice from now (what changed
    // before the call is on it then).
    bool framesDrawn() {
        const int from = frames_.frames;
        return waitFor([&] { return frames_.frames >= from + 3; });
    }

    std::string profile_;
    std::string won_;
    std::unique_ptr<qvtest::BuiltDialogs> dialogs_;
    MissionScreen screen_;
    std::unique_ptr<qvx::ScopedPlayScreenService> screenScope_;
};

class AnnsCampaign : public CampaignClicks {
protected:
    void SetUp() override {
        profile_ = "Ann";
        CampaignClicks::SetUp();
    }
};

TEST_F(AnnsCampaign, TheFirstMissionWonAtHardOpensTheNext) {
    qvtest::LogCapture log(zul::eLogInfo);
    menuButton(0, "Campaign");
    EXPECT_TRUE(onBoard("Campaign", [](Board& b) {
        return b.getCampaignNames() == std::vector<std::string>{"1. Border Wars", "2. The Great Expanse"};
    }));
    // The expanse is locked: the lock, no Start!.
    clickRow("Campaign", "CampaignList", 1);
    EXPECT_TRUE(onBoard("Campaign", [this](Board& b) { return !startEnabled(b) && !b.findComponent("Lock")->isHidden(); }));
    clickRow("Campaign", "CampaignList", 0);
    ASSERT_TRUE(onBoard("Campaign", [this](Board& b) { return startEnabled(b); }));
    // Hard.
    ASSERT_TRUE(clickUntil(500, 374, [&] { return onBoard("Campaign", [](Board& b) { return b.getDifficulty() == 2; }); }));
    toMissions("Campaign");
    EXPECT_TRUE(onBoard("Campaign", [](Board& b) {
        return b.getMissionNames() == std::vector<std::string>{"1. The Two Fords", "2. Stonegate", "3. The Northern Realm"};
    }));
    // The second mission is hatched and cannot be started.
    clickRow("Campaign", "MissionList", 1);
    EXPECT_TRUE(onBoard("Campaign", [this](Board& b) {
        return list(b, "MissionList")->isSelectedItemEnabled() && !startEnabled(b);
    }));
    clickRow("Campaign", "MissionList", 0);
    ASSERT_TRUE(onBoard("Campaign", [this](Board& b) { return startEnabled(b); }));
    ASSERT_TRUE(framesDrawn());
    {
        // The map's preview, twice its 24 x 18 cells, at the board's (20, 20).
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        int lit = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 48; ++x)
                lit += (getpixel(screen, kBoardX + 20 + x, kBoardY + 20 + y) & 0xffffff) != 0;
        EXPECT_GT(lit, 48 * 36 / 2) << "the minimap on screen";
    }
    ASSERT_TRUE(clickUntil(575, 445, [this] { return stateName() == "Play Game"; }));

    // The mission's world: its players, its armies, Hard, the road's objective open.
    ASSERT_TRUE(waitFor([this] {
        return inGame([] { return current_player != nullptr && current_player->getId() == 1 &&
                                  current_player->isNewTurnActionDone() &&
                                  qvx::game_campaign().phases.at(1) == 0; });
    }));
    Army* army = nullptr;
    inGame([&] {
        EXPECT_EQ(qvx::GamePlaySettings::instance.difficulty.difficulty, 2);
        EXPECT_EQ(game::current_game_logic().gameType.mode, game::GameType::kCampaignMission);
        EXPECT_EQ(qvx::game_campaign().objectives.size(), 3u) << "Muster is for easy and normal games";
        EXPECT_EQ(PlayerUtil::getPlayerById(1)->getMana(), 20.0f);
        army = Army::getItemAt(4, 4);
        map_view_x = 0;
        map_view_y = 0;
        map_view_pixel_x = 0;
        map_view_pixel_y = 0;
        return 0;
    });
    ASSERT_NE(army, nullptr);
    // The road's marker with its caption, drawn over the map until the road is reached.
    ASSERT_TRUE(framesDrawn());
    const std::vector<int> marked = captionBox(5, 4);
    // The army selected and walked to the road, the next cell (a farther one would plan a path
    // first).
    const int gold = inGame([] { return static_cast<int>(PlayerUtil::getPlayerById(1)->getGold()); });
    ASSERT_TRUE(clickCellUntil(4, 4, [&] { return inGame([&] { return selected_army == army; }); }));
    ASSERT_TRUE(clickCellUntil(5, 4, [&] { return screen_.saw("objective: Reach the road succeeded!"); }));
    EXPECT_EQ(inGame([&] { return zul::Point(army->x, army->y); }), zul::Point(5, 4));
    ASSERT_TRUE(waitFor([&] { return inGame([] { return qvx::game_campaign().phases.at(1) == 1; }); }));
    EXPECT_EQ(inGame([] { return static_cast<int>(PlayerUtil::getPlayerById(1)->getGold()); }), gold + 250);
    EXPECT_TRUE(waitFor([&] { return changed(marked, captionBox(5, 4)) > 300; }, 20))
        << "the road's caption went with its objective";
    // Phase 1 met: the army on the meadow beyond the river. The victory's picture, then the score, each closed by
    // the player; then the menu.
    watchDialogs();
    inGame([&] {
        qvx::actionhook::post_enter_square(14, 9, army);
        return 0;
    });
    ASSERT_TRUE(answer<VictoryDialog>(0, [this] { click(kBoardX + 575, kBoardY + 445, false); }))
        << "the victory's picture, closed by its Ok";
    ASSERT_TRUE(answer<GameScoreDialog>(
        0, [this] { pressReturn(); },
        [gold](GameScoreDialog& d) { return d.getScore().gold == gold + 250 && d.getScore().mana == 20; }))
        << "the score, closed by Enter";
    ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    EXPECT_FALSE(app_->isResumable());
    EXPECT_NE(qvtest::TempDir::read("profile/Ann.qvp").find(kRoadUuid), std::string::npos);

    // The second mission is open now.
    menuButton(0, "Campaign");
    toMissions("Campaign");
    clickRow("Campaign", "MissionList", 1);
    EXPECT_TRUE(onBoard("Campaign", [this](Board& b) {
        return !list(b, "MissionList")->isSelectedItemEnabled() && startEnabled(b);
    }));
}

TEST_F(AnnsCampaign, ADamagedMissionIsToldAndTheGameInProgressStays) {
    {
        std::string text = qvtest::TempDir::read("campaign/border_wars/m1.xml");
        text.replace(text.find("<Marker>5|4|1</Marker>"), 22, "<Marker>a|4</Marker>");
        std::ofstream("campaign/border_wars/m1.xml", std::ios::trunc) << text;
    }
    app_->setResumable(true);
    qvtest::LogCapture log(zul::eLogInfo);
    menuButton(0, "Campaign");
    toMissions("Campaign");
    ASSERT_TRUE(onBoard("Campaign", [this](Board& b) { return startEnabled(b); }));
    // The error over the board, until its Ok (Enter).
    watchDialogs();
    click(575, 445);
    ASSERT_TRUE(answer<SmallOkDialog>(0, [this] { pressReturn(); }, [](SmallOkDialog& d) {
        return d.getName().rfind("The mission campaign/border_wars/m1.xml cannot be started: Bad Xml value in: <Marker>",
                                 0) == 0;
    })) << "the mission's error told";
    EXPECT_EQ(stateName(), "Campaign");
    EXPECT_TRUE(app_->isResumable());
    std::lock_guard<std::recursive_mutex> guard(zul::log_mutex());
    EXPECT_TRUE(log.contains("[Error] [game::CampaignDialog::startMission] the mission campaign/border_wars/m1.xml "
                             "cannot be started: Bad Xml value in: <Marker>"));
}

TEST_F(CampaignClicks, AGuestPlaysATutorialAtNormal) {
    menuButton(2, "Tutorials");
    EXPECT_TRUE(onBoard("Tutorials", [](Board& b) {
        return b.getCampaignNames() == std::vector<std::string>{"1. First Steps"} && !b.findComponent("Difficulty");
    }));
    toMissions("Tutorials");
    EXPECT_TRUE(onBoard("Tutorials", [](Board& b) {
        return b.getMissionNames() == std::vector<std::string>{"1. Marching Orders", "2. Taking a Castle"};
    }));
    ASSERT_TRUE(clickUntil(575, 445, [this] { return stateName() == "Play Game"; }));
    ASSERT_TRUE(waitFor([this] {
        return inGame([] { return qvx::game_campaign().phases.at(1) == 0; });
    }));
    inGame([] {
        EXPECT_EQ(game::current_game_logic().gameType.mode, game::GameType::kTutorialMission);
        EXPECT_EQ(qvx::GamePlaySettings::instance.difficulty.difficulty, 1);
        EXPECT_EQ(qvx::game_campaign().name, "Marching Orders");
        EXPECT_NE(Army::getItemAt(4, 4), nullptr);
        return 0;
    });
}

// A catalogue without entries: no rows, and Start! stays disabled (a click does nothing).
class EmptyCatalogue : public CampaignClicks {
protected:
    void prepare() override {
        CampaignClicks::prepare();
        std::ofstream("campaign/campaigns.meta", std::ios::trunc)
            << "<CampaignMeta><Campaign></Campaign><Tutorial></Tutorial></CampaignMeta>";
    }
};

TEST_F(EmptyCatalogue, ListsNothingAndCannotStart) {
    menuButton(2, "Tutorials");
    EXPECT_TRUE(onBoard("Tutorials", [this](Board& b) { return b.getCampaignNames().empty() && !startEnabled(b); }));
    click(575, 445);
    ASSERT_TRUE(framesDrawn());
    EXPECT_TRUE(onBoard("Tutorials", [](Board& b) { return !b.isMissionPageShown(); }));
}

// A mission's or lesson's first turn opens with its own titled box before any other; a lesson
// offers no hero. Ann has won what opens them.
struct Opening {
    const char* name;
    const char* board;
    int menuRow;
    int missionRow;
    const char* title;
    bool lesson;
};

void PrintTo(const Opening& c, std::ostream* out) { *out << c.name; }

class Openings : public AnnsCampaign, public ::testing::WithParamInterface<Opening> {
protected:
    void SetUp() override {
        won_ = "{7a3c1e90-2b4d-4e8f-a1c3-5d7e9f0b2c11} {7a3c1e90-2b4d-4e8f-a1c3-5d7e9f0b2c12} "
               "{7a3c1e90-2b4d-4e8f-a1c3-5d7e9f0b2c31}";
        screen_.openings = true;
        screen_.offers = GetParam().lesson;
        AnnsCampaign::SetUp();
    }
};

TEST_P(Openings, TheFirstTurnOpensWithTheMissionsTitledBox) {
    const Opening& c = GetParam();
    menuButton(c.menuRow, c.board);
    toMissions(c.board);
    clickRow(c.board, "MissionList", c.missionRow);
    ASSERT_TRUE(onBoard(c.board, [this](Board& b) { return startEnabled(b); }));
    // A box holds the scene while it waits for the player: from Start! on, nothing here waits
    // for the scene.
    watchDialogs();
    qvtest::LogCapture log(zul::eLogInfo);
    ASSERT_TRUE(clickUntil(575, 445, [&log] { return log.contains("performAction() -> Play Game"); }));
    ASSERT_TRUE(answer<SmartInfoDialogEx>(
        0, [this] { pressReturn(); },
        std::function<bool(SmartInfoDialogEx&)>([&c](SmartInfoDialogEx& box) {
            return box.getName() == c.title && !box.getTextComponent()->getText().empty();
        })))
        << "the welcome, the first box";
    // The player's turn under way: no box after it (a lesson offers no hero).
    const auto anotherBox = [] {
        return qvtest::BuiltDialogs::find<SmartInfoDialogEx>() != nullptr ||
               qvtest::BuiltDialogs::find<HireUnitsDialog>() != nullptr;
    };
    ASSERT_TRUE(waitFor([&anotherBox] {
        if (anotherBox())
            return true;
        std::unique_lock<std::recursive_mutex> scene(game::get_scene_mutex(), std::try_to_lock);
        std::unique_lock<std::recursive_mutex> world(game::get_game_mutex(), std::defer_lock);
        return scene.owns_lock() && world.try_lock() && current_player != nullptr &&
               current_player->getId() == 1 && current_player->isNewTurnActionDone();
    }, 60));
    if (anotherBox()) {
        ADD_FAILURE() << "a box after the welcome";
        app_->setFinished();
    }
}

INSTANTIATE_TEST_SUITE_P(OurMissions, Openings,
                         ::testing::Values(Opening{"MarchingOrders", "Tutorials", 2, 0, "Marching Orders", true},
                                           Opening{"TakingACastle", "Tutorials", 2, 1, "Taking a Castle", true},
                                           Opening{"TheNorthernRealm", "Campaign", 0, 2, "The Northern Realm", false}),
                         [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace
