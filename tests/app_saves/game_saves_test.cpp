// Saving and loading from the play screen on a new game of two_fords, the dialogs faked: the
// first save asks for a name and later ones do not, a load brings the game back whole (and its
// end-turn dialog), a failed save is an answer and not a throw, the autosave around an attack
// is written by a worker with save_game's bytes (and, on a mission of ours, the autosave of the
// step that won it loads to its victory), and a network game goes to and comes from our
// stand-in web service.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/campaign_states.h"
#include "app/common/army_services.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app/common/new_game.h"
#include "app/game_saves.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_file.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "bserver/requests.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "rules/unit_template.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "support/fake_battle_screen.h"
#include "support/fake_services.h"
#include "support/fake_turn_services.h"
#include "support/saved_game_fixture.h"
#include "support/stand_in_service.h"
#include "support/temp_dir.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/password.h"
#include "world/player.h"
#include "world/saved_game.h"
#include "world/turn_cycle.h"
#include "zul/log.h"
#include "zul/random.h"
#include "../zul/log_capture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSwordsman = 32;

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameSaves : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::load_game_rules_once();
        fs::current_path(QV_SOURCE_DIR);
        qvx::reset_game_state();
        init_all_obj_lists();
        game::NewGameSettings record;
        record.mapFile = "maps/two_fords.map";
        std::ifstream in(record.mapFile, std::ios::binary);
        MapHeaderValues values;
        load_map_header(in, values);
        record.mapHeader = MapHeader(values);
        ASSERT_TRUE(game::start_new_game_world(record));
        // The first human player's turn, in which a game is saved (a load passes a computer's
        // or the neutral player's turn on).
        for (std::size_t i = 0; i < Player::list.size(); ++i) {
            Player* player = Player::list[i];
            if (player != nullptr && player->isActive() && !player->isNeutral() && !player->isComputer()) {
                current_player_index = static_cast<std::int32_t>(i);
                current_player = player;
                break;
            }
        }
        ASSERT_NE(current_player, nullptr);
        ASSERT_FALSE(current_player->isComputer());
        // Saves and replays go into a folder of the test's own.
        fs::current_path(folder_.path());
        fs::create_directories("saves");
        fs::create_directories("replay");
        // The load dialog loads the file picked (mode 0) or the one it is given (mode 1).
        services_.screen.loadAction = [this](int mode, const std::string& pattern) {
            const std::string name = mode == 1 ? pattern : picked_;
            if (!name.empty())
                load_game(name);
            return name;
        };
    }
    void TearDown() override {
        fs::current_path(QV_SOURCE_DIR);
        game::current_game_logic().identity = game::OnlineIdentity();
        game::current_game_logic().gameType = game::GameType();
        // The pools stay empty: SetUp fills them, and pools left full at the end of the
        // program are lost when their lists go, which LeakSanitizer reports as leaks.
        qvx::reset_game_state();
    }
    // The save dialog of the fake writes the game under its name.
    void answerSaveDialogWith(const std::string& name) {
        services_.screen.saveName = name;
        services_.screen.saveAction = [name] { save_game(name); };
    }
    int saveDialogs() const { return services_.journal.count("save dialog"); }
    // Two cells side by side, (x, y) and (x + 1, y), with no site and no army on them or around
    // them; the first such pair after `after` (column by column).
    static zul::Point quietCells(int after = -1) {
        for (int x = after + 1; x + 3 < map_width; ++x)
            for (int y = 1; y + 2 < map_height; ++y) {
                bool quiet = true;
                for (int dx = -1; dx <= 2 && quiet; ++dx)
                    for (int dy = -1; dy <= 1 && quiet; ++dy) {
                        const MapPos* cell = get_map_pos(x + dx, y + dy);
                        quiet = cell != nullptr && cell->getStaticObject() == nullptr && cell->getArmy() == nullptr;
                    }
                if (quiet)
                    return {x, y};
            }
        ADD_FAILURE() << "no quiet cells";
        return {1, 1};
    }
    // Two armies on plains side by side: the current player's strong one at (x, y) and the
    // next player's weak one to its right.
    std::pair<Army*, Army*> armiesFacing(int x, int y) {
        Player* own = current_player;
        Player* other = nullptr;
        for (Player* p : Player::list)
            if (p != nullptr && p != own && p->isActive() && !p->isNeutral()) {
                other = p;
                break;
            }
        EXPECT_NE(other, nullptr);
        Army* armies[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            MapPos* cell = get_map_pos(x + i, y);
            EXPECT_EQ(cell->getStaticObject(), nullptr);
            EXPECT_EQ(cell->getArmy(), nullptr);
            cell->terrain_code = 1;
            Player* owner = i == 0 ? own : other;
            std::vector<Unit*> units;
            for (int n = 0; n < (i == 0 ? 10 : 1); ++n)
                units.push_back(new_unit_from_template(get_unit_template(kSwordsman), owner));
            if (i == 1)
                units[0]->hitPoints = 1;
            armies[i] = Army::createItemAt(x + i, y, owner);
            armies[i]->addUnits(units);
            armies[i]->selectAll();
        }
        return {armies[0], armies[1]};
    }

    qvtest::TempDir folder_;
    std::string picked_;  // what the player picks in the load dialog ("": he leaves it)
    qvtest::FakeTurnServices services_;
    qvtest::FakeDisplay display_;
    qvx::ScopedDisplayService displayInstalled_{display_};
};

TEST_F(GameSaves, TheFirstSaveAsksForANameLaterOnesWriteUnderIt) {
    current_save_name.clear();
    answerSaveDialogWith("saves/first.sav");
    SaveResult result = save_game_command(false);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Game saved as < saves/first.sav >");
    EXPECT_EQ(saveDialogs(), 1);
    EXPECT_EQ(current_save_name, "saves/first.sav");
    ASSERT_TRUE(fs::is_regular_file("saves/first.sav"));

    ++turn_counter;  // the game goes on; the next save writes it without a dialog
    services_.screen.saveAction = nullptr;
    result = save_game_command(false);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Game saved as < saves/first.sav >");
    EXPECT_EQ(saveDialogs(), 1);

    // "Save As" always asks; leaving its dialog saves nothing and says nothing.
    services_.screen.saveName.clear();
    result = save_game_as(false);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(saveDialogs(), 2);
    EXPECT_EQ(current_save_name, "saves/first.sav");

    const std::string second = write_game_archive();
    --turn_counter;
    load_game("saves/first.sav");
    EXPECT_TRUE(write_game_archive() == second) << "the second save holds the game as it went on";
}

TEST_F(GameSaves, ALoadBringsTheGameBackWithItsSideAndItsEndTurnDialog) {
    display_.play_state_current = true;
    const std::string saved = write_game_archive();
    save_game("saves/game.sav");
    const int side = current_player->getSide();
    ++turn_counter;

    picked_ = "saves/game.sav";
    EXPECT_FALSE(load_game_from_menu());
    EXPECT_TRUE(services_.journal.contains("load dialog: 0 *.sav"));
    EXPECT_TRUE(write_game_archive() == saved);
    save_game("saves/again.sav");
    EXPECT_TRUE(bytes_of("saves/again.sav") == bytes_of("saves/game.sav")) << "saved again: the same bytes";
    EXPECT_EQ(services_.screen.skinMode, side);
    EXPECT_FALSE(services_.journal.contains("end turn dialog: 1"));

    // Saved while the end-turn dialog was up: after the load the turn is ended again.
    end_turn_dialog_open = true;
    save_game("saves/ending.sav");
    end_turn_dialog_open = false;
    picked_ = "saves/ending.sav";
    EXPECT_FALSE(load_game_from_menu());
    EXPECT_TRUE(services_.journal.contains("end turn dialog: 1"));

    // The dialog left: nothing loaded, nothing else happens.
    services_.journal.lines.clear();
    picked_.clear();
    EXPECT_TRUE(load_game_from_menu());
    EXPECT_EQ(services_.journal.lines, std::vector<std::string>{"load dialog: 0 *.sav"});
}

// A loaded game goes on in a human player's turn. One saved in a computer's turn (the autosave
// around its attacks) passes that turn on to the next human player, as that turn's end would:
// left there, nobody would play it and the player would find no working menu. One that is over
// is told and left for the menu, and is saved no more.
TEST_F(GameSaves, ALoadedGameGoesOnInAHumansTurnOrEndsWhenItIsOver) {
    display_.play_state_current = true;
    Player* computer = nullptr;
    for (Player* player : Player::list)
        if (player != nullptr && player->isActive() && player->isComputer() && !player->isNeutral())
            computer = player;
    ASSERT_NE(computer, nullptr);
    const auto finishedMission = [](bool won) {
        auto objective = std::make_shared<qvx::campaign::Objective>();
        objective->winning = true;
        objective->finishTurn = 1;
        objective->succeeded = won;
        qvx::game_campaign().objectives.push_back(objective);
    };
    const struct {
        const char* name;
        std::function<void()> make;
        const char* told;  // null: the game goes on
    } cases[] = {
        {"saved in the computer's turn",
         [&] {
             current_player_index = computer->getId();
             current_player = computer;
         },
         nullptr},
        {"its mission won", [&] { finishedMission(true); }, "This game is over: its mission was won."},
        {"its mission lost", [&] { finishedMission(false); }, "This game is over: its mission was lost."},
        {"no human player left",
         [] {
             for (Player* player : Player::list)
                 if (player != nullptr && !player->isComputer() && !player->isNeutral())
                     player->setActive(false);
         },
         "This game is over: no human player is left."},
    };
    save_game("saves/base.sav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_game("saves/base.sav");
        c.make();
        save_game("saves/case.sav");
        load_game("saves/base.sav");
        qvx::game_campaign().objectives.clear();
        services_.journal.lines.clear();

        picked_ = "saves/case.sav";
        EXPECT_FALSE(load_game_from_menu());
        if (c.told) {
            EXPECT_TRUE(game_over);
            EXPECT_TRUE(services_.journal.contains(std::string("ok: ") + c.told))
                << ::testing::PrintToString(services_.journal.lines);
            EXPECT_TRUE(services_.journal.contains("game menu: 0"));
            EXPECT_FALSE(services_.journal.contains("agents: " + std::to_string(computer->getId())));
            // Saved no more: neither by the player nor by the autosave.
            current_save_name = "saves/after.sav";
            const SaveResult saved = save_game_command(false);
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ("The game is over: it is not saved.", saved.message);
            game::ShellAutosaveService autosave("saves/auto.sav");
            autosave.autosave();
            autosave.waitForWrites();
            EXPECT_FALSE(fs::exists("saves/after.sav"));
            EXPECT_FALSE(fs::exists("saves/auto.sav"));
            current_save_name.clear();
        } else {
            EXPECT_FALSE(game_over);
            ASSERT_NE(current_player, nullptr);
            EXPECT_FALSE(current_player->isComputer()) << "the turn passed on to a human player";
            EXPECT_FALSE(current_player->isNeutral());
            EXPECT_TRUE(current_player->isNewTurnActionDone()) << "whose new turn began";
            EXPECT_FALSE(services_.journal.contains("game menu: 0"));
            EXPECT_FALSE(services_.journal.contains("end turn dialog: 1")) << "no board: the turn was not the player's";
        }
    }
    qvx::game_campaign().clear();
}

// --- A game saved at the end-turn board after a defeat -------------------------------------

// The end-turn boards as the player at them sees them, a line each: "Begin, names 1, Turn 3"
// ("no Begin" when it cannot begin), the human named being the one whose turn Begin starts and
// whose password it asks. Like the program's board it holds end_turn_dialog_open up while it
// stands. The board numbered `saveAt` (from 1) is saved by its own Save (through the save
// dialog) and left by Exit; a board that cannot begin (a network game's) uploads the game for
// the next machine and ends, as the program's board does. Every other board is begun, with
// the generator seeded alike, so that a turn handed on from a loaded board draws what the same
// turn handed on at the board itself draws.
class SavingBoards : public qvtest::FakePlayScreen {
public:
    SavingBoards(qvtest::TurnJournal& journal, const qvtest::FakePlayScreen& files) : FakePlayScreen(journal) {
        loadAction = files.loadAction;
        saveName = "saves/board.sav";
        saveAction = [] { save_game("saves/board.sav"); };
    }
    bool endTurnDialog(bool canBegin) override {
        const Player* next = PlayerUtil::getNextHumanPlayer();
        boards.push_back(std::string(canBegin ? "Begin" : "no Begin") + ", names " +
                         (next ? std::to_string(next->getId()) : std::string("nobody")) + ", Turn " +
                         std::to_string(get_next_turn_number()));
        FakePlayScreen::endTurnDialog(canBegin);
        end_turn_dialog_open = true;
        if (!canBegin || static_cast<int>(boards.size()) == saveAt) {
            saved = canBegin ? save_game_as(true) : save_turn_to_server();
            return false;
        }
        zul::srand(7);
        end_turn_dialog_open = false;
        return true;
    }
    std::vector<std::string> boards;
    int saveAt = 0;
    SaveResult saved;
};

// Every castle and portal of the loser goes to the winner, whose turn it is: the loser is
// defeated when his turn comes.
void storm(Player& loser, Player& winner) {
    for (City* city : PlayerUtil::getPlayerCities(&loser))
        city->setOwner(&winner);
    for (StaticMapObj* portal : get_player_portals(&loser))
        portal->setOwner(&winner);
    current_player_index = winner.getId();
    current_player = &winner;
}

// A protected hotseat game of two humans in which one is defeated as his turn comes, saved at
// the board that follows the defeat (its own Save) and loaded again (the play screen's Load):
// the load asks no password and passes nothing on; one board comes, for the next human, and
// its Begin begins his turn once, with the turn that board showed and one income, as Begin at
// the board itself would have; the defeated player has no upkeep. Once the higher-numbered
// human is defeated (the hand-over from him passes the neutral player), once the lower.
TEST_F(GameSaves, LoadAtTheBoardAfterADefeatShowsOneBoardAndBeginsTheNextHumansTurnOnce) {
    Player* men = PlayerUtil::getPlayerById(1);
    Player* dark = PlayerUtil::getPlayerById(2);
    ASSERT_TRUE(men && dark);
    dark->setControl(Player::kHuman);
    qvx::GamePlaySettings::instance.playerPassword = true;
    ASSERT_TRUE(qvx::configure_password(men->getSecurity(), "men"));
    ASSERT_TRUE(qvx::configure_password(dark->getSecurity(), "dark"));
    turn_counter = 4;
    save_game("saves/base.sav");
    const struct {
        const char* name;
        int loser;
        int next;
    } cases[] = {
        {"the dark side defeated: Men next, past the neutral player", 2, 1},
        {"Men defeated: the dark side next", 1, 2},
    };
    for (const auto& order : cases) {
        SCOPED_TRACE(order.name);
        // The players of the game in play (a load makes them anew).
        struct {
            Player* loser = nullptr;
            Player* next = nullptr;
        } c;
        const auto loadBase = [&] {
            load_game("saves/base.sav");
            c.loser = PlayerUtil::getPlayerById(order.loser);
            c.next = PlayerUtil::getPlayerById(order.next);
        };
        // Played on at the board after the defeat: what its Begin gives.
        loadBase();
        storm(*c.loser, *c.next);
        SavingBoards onBoard(services_.journal, services_.screen);
        {
            const qvx::ScopedPlayScreenService scope(onBoard);
            end_turn(true);
        }
        ASSERT_EQ(2u, onBoard.boards.size()) << "the board of the turn's end, the board after the defeat";
        ASSERT_EQ(c.next, current_player);
        ASSERT_FALSE(c.loser->isActive());
        const std::string boardAfterDefeat = onBoard.boards[1];
        const std::int32_t turn = turn_counter;
        const float nextGold = c.next->getGold();
        const float loserGold = c.loser->getGold();
        EXPECT_EQ("Begin, names " + std::to_string(c.next->getId()) + ", Turn " + std::to_string(turn),
                  boardAfterDefeat);

        // Saved at that board by its Save, and left.
        loadBase();
        storm(*c.loser, *c.next);
        SavingBoards saving(services_.journal, services_.screen);
        saving.saveAt = 2;
        {
            const qvx::ScopedPlayScreenService scope(saving);
            end_turn(true);
        }
        ASSERT_TRUE(saving.saved.ok) << saving.saved.message;
        ASSERT_EQ(onBoard.boards, saving.boards);

        // Loaded into another game in play.
        load_game("saves/base.sav");
        services_.journal.lines.clear();
        SavingBoards loaded(services_.journal, services_.screen);
        {
            const qvx::ScopedPlayScreenService scope(loaded);
            picked_ = "saves/board.sav";
            EXPECT_FALSE(load_game_from_menu());
        }
        c.loser = PlayerUtil::getPlayerById(order.loser);
        c.next = PlayerUtil::getPlayerById(order.next);
        EXPECT_EQ(std::vector<std::string>{boardAfterDefeat}, loaded.boards);
        for (const std::string& line : services_.journal.lines)
            EXPECT_NE(0u, line.rfind("enter password", 0)) << "no password at the load: " << line;
        EXPECT_EQ(c.next, current_player);
        EXPECT_TRUE(c.next->isNewTurnActionDone());
        EXPECT_EQ(turn, turn_counter) << "the turn the board showed";
        EXPECT_FLOAT_EQ(nextGold, c.next->getGold()) << "one income";
        EXPECT_FALSE(c.loser->isActive());
        EXPECT_FLOAT_EQ(loserGold, c.loser->getGold()) << "no upkeep for the defeated player";
        EXPECT_FALSE(end_turn_dialog_open);
    }
    qvx::GamePlaySettings::instance.playerPassword = false;
}

TEST_F(GameSaves, ABrokenFileLoadedFromThePlayScreenIsShownAndTheGameStays) {
    std::ofstream("saves/broken.sav") << "not a saved game";
    picked_ = "saves/broken.sav";
    const std::string before = write_game_archive();
    EXPECT_TRUE(load_game_from_menu());
    EXPECT_TRUE(services_.journal.contains("ok: Failed to uncompress archive [saves/broken.sav]"))
        << ::testing::PrintToString(services_.journal.lines);
    EXPECT_TRUE(write_game_archive() == before);
}

TEST_F(GameSaves, AFailedSaveAnswersNotOkWithTheReasonAndPlayGoesOn) {
    current_save_name = "saves/missing/x.sav";
    SaveResult result;
    EXPECT_NO_THROW(result = save_game_command(false));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Failed to save game! Failed to compress archive [saves/missing/x.sav]");
    EXPECT_FALSE(fs::exists("saves/missing"));

    // A save dialog that fails the same way.
    current_save_name.clear();
    services_.screen.saveName = "saves/missing/y.sav";
    services_.screen.saveAction = [] { save_game("saves/missing/y.sav"); };
    EXPECT_NO_THROW(result = save_game_as(false));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Failed to save game! Failed to compress archive [saves/missing/y.sav]");
    EXPECT_EQ(current_save_name, "");
}

TEST_F(GameSaves, AReplayChosenIsFoughtAgainOnTheScreenAndChangesNothing) {
    const auto armies = armiesFacing(quietCells().x, quietCells().y);
    {
        battle::Battle fight;
        fight.run_battle(armies.first, armies.second, nullptr);
        ASSERT_TRUE(fight.replay);
        battle::save_replay("replay/fight.rep", *fight.replay);
    }
    std::ofstream("replay/broken.rep") << "no replay";
    const std::string game = write_game_archive();
    const struct {
        const char* name;
        bool fought;
    } cases[] = {{"", false}, {"replay/fight.rep", true}, {"replay/broken.rep", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::FakeBattleScreen screen;
        qvx::ScopedBattleScreenService installed(screen);
        services_.screen.replayName = c.name;
        EXPECT_EQ(load_replay_from_menu(), 0);
        const bool drawn = std::find(screen.journal.begin(), screen.journal.end(), "background") != screen.journal.end();
        EXPECT_EQ(drawn, c.fought);
        EXPECT_TRUE(write_game_archive() == game);
    }
}

// --- The autosave -------------------------------------------------------------------------

class Autosaves : public GameSaves {
protected:
    void SetUp() override {
        GameSaves::SetUp();
        autosave_enabled = true;
    }
    qvx::ArmyMover mover_;
    qvx::ScopedArmyOrderService moverInstalled_{mover_};
};

TEST_F(Autosaves, AnAttackAutosavesWithSaveGamesBytesUnlessSwitchedOffOrNetworked) {
    struct Case {
        const char* name;
        bool enabled;
        bool network;
        bool written;
    };
    zul::Point at(-4, 0);
    for (const Case& c : {Case{"switched off", false, false, false}, Case{"network game", true, true, false},
                          Case{"on", true, false, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove("saves/autosave.sav");
        game::ShellAutosaveService service;
        qvx::ScopedAutosaveService installed(service);
        autosave_enabled = c.enabled;
        game::current_game_logic().gameType.network = c.network;
        at = quietCells(at.x + 3);
        const auto armies = armiesFacing(at.x, at.y);
        EXPECT_TRUE(move_army(armies.first, armies.second->x, armies.second->y));
        service.waitForWrites();
        EXPECT_EQ(fs::exists("saves/autosave.sav"), c.written);
        if (c.written) {
            // The step's last autosave holds the game after the won battle.
            save_game("saves/by_hand.sav");
            EXPECT_TRUE(bytes_of("saves/autosave.sav") == bytes_of("saves/by_hand.sav"));
            // Before the attack and after the won battle; the first may still have waited when
            // the second replaced it.
            EXPECT_GE(service.saver().writesEnded(), 1);
        }
        game::current_game_logic().gameType.network = false;
    }
}

TEST_F(Autosaves, AnAutosaveIntoAFolderIsOneErrorLineAndOneMessage) {
    fs::create_directories("saves/autosave.sav");
    qvtest::LogCapture log(zul::eLogDebug);
    game::ShellAutosaveService service;
    service.autosave();
    service.waitForWrites();
    service.tick();
    service.tick();
    int errors = 0;
    for (const std::string& line : log.lines())
        errors += line.find("[Error]") != std::string::npos &&
                  line.find("qvx::BackgroundSaver::write") != std::string::npos;
    EXPECT_EQ(errors, 1) << log.text();
    EXPECT_EQ(display_.popups(),
              std::vector<std::string>{"Failed to save game! Failed to compress archive [saves/autosave.sav]"});
    EXPECT_TRUE(fs::is_directory("saves/autosave.sav"));

    // Failing again is logged, not shown again; once a write succeeds a new failure is shown.
    service.autosave();
    service.waitForWrites();
    service.tick();
    EXPECT_EQ(display_.popups().size(), 1u);
    fs::remove("saves/autosave.sav");
    service.autosave();
    service.waitForWrites();
    EXPECT_TRUE(fs::is_regular_file("saves/autosave.sav"));
    fs::remove("saves/autosave.sav");
    fs::create_directories("saves/autosave.sav");
    service.autosave();
    service.waitForWrites();
    service.tick();
    EXPECT_EQ(display_.popups().size(), 2u);
}

// A hook queued with a record that is not of its type's class: the game's archive text cannot
// be made. The autosaves around an attack fail with the reason, shown once and logged, the step
// goes on, and the autosave written before stays whole; the quick save answers the same.
class UnwritableGame : public Autosaves {
protected:
    void SetUp() override {
        Autosaves::SetUp();
        // A castle held at (3, 4), posted with the record of an army selected there.
        qvx::game_hook_tracker().queueAction(qvx::eActionHook_HoldCastle,
                                             std::make_shared<qvx::ActionHookParams_SelectArmy>(3, 4));
    }
    void TearDown() override {
        qvx::game_hook_tracker().clearPostedQueue();
        Autosaves::TearDown();
    }
    static std::string failure() {
        return "Failed to save game! a queued hook of type " + std::to_string(qvx::eActionHook_HoldCastle) +
               " is not of its record's class";
    }
};

TEST_F(UnwritableGame, ItsAutosaveFailsWithTheReasonTheStepGoesOnAndTheLastAutosaveStays) {
    std::string good;
    {
        // The game before the hook was queued, autosaved.
        const auto queued = qvx::game_hook_tracker().getPostedQueue();
        qvx::game_hook_tracker().clearPostedQueue();
        game::ShellAutosaveService first;
        first.autosave();
        first.waitForWrites();
        good = bytes_of("saves/autosave.sav");
        for (const auto& entry : queued)
            qvx::game_hook_tracker().queueAction(entry.first, entry.second);
    }
    ASSERT_FALSE(good.empty());

    game::ShellAutosaveService service;
    qvx::ScopedAutosaveService installed(service);
    qvtest::LogCapture log(zul::eLogDebug);
    const zul::Point at = quietCells();
    const auto armies = armiesFacing(at.x, at.y);
    bool stepped = false;
    EXPECT_NO_THROW(stepped = move_army(armies.first, armies.second->x, armies.second->y));
    EXPECT_TRUE(stepped) << "the attack is fought and the step ends";
    EXPECT_EQ(get_map_pos(at.x + 1, at.y)->getArmy(), armies.first) << "the winner stands on the cell";
    service.waitForWrites();
    service.tick();
    EXPECT_EQ(display_.popups(), std::vector<std::string>{failure()}) << "shown once";
    EXPECT_TRUE(log.contains("[Error]")) << log.text();
    EXPECT_TRUE(log.contains("is not of its record's class")) << log.text();
    EXPECT_TRUE(bytes_of("saves/autosave.sav") == good) << "the last autosave stays whole";
    EXPECT_EQ(service.saver().writesEnded(), 0) << "nothing was written";

    current_save_name = "saves/named.sav";
    SaveResult result;
    EXPECT_NO_THROW(result = save_game_command(false));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, failure());
    EXPECT_FALSE(fs::exists("saves/named.sav"));
}

// An older game still being written when the newer one's text cannot be made: its write ending
// well does not hide the newer failure.
TEST_F(UnwritableGame, AnOlderWriteThatEndsAfterwardsDoesNotHideTheFailure) {
    std::promise<void> gate;
    const std::shared_future<void> open = gate.get_future().share();
    std::atomic<bool> writing{false};
    qvx::BackgroundSaver saver("saves/autosave.sav", [&](const std::string& path, const std::string& text) {
        writing = true;
        open.wait();
        write_game_file(path, text);
    });
    saver.save("an older game");
    while (!writing)
        std::this_thread::yield();
    saver.save();
    gate.set_value();
    saver.wait();
    EXPECT_EQ(saver.takeFailure(), failure());
    EXPECT_EQ(saver.takeFailure(), "");
    EXPECT_EQ(saver.writesEnded(), 1);
}

TEST_F(Autosaves, QuittingRightAfterAnAutosaveLeavesAWholeFile) {
    const std::string text = write_game_archive();
    {
        game::ShellAutosaveService service;
        service.autosave();
    }  // gone at once: the write is waited for
    ASSERT_TRUE(fs::is_regular_file("saves/autosave.sav"));
    ++turn_counter;
    load_game("saves/autosave.sav");
    EXPECT_TRUE(write_game_archive() == text);
}

TEST_F(Autosaves, ALoadWaitsForTheAutosaveBeingWritten) {
    game::ShellAutosaveService service;
    qvx::ScopedAutosaveService installed(service);
    const std::string text = write_game_archive();
    service.autosave();
    picked_ = "saves/autosave.sav";
    ++turn_counter;
    EXPECT_FALSE(load());
    EXPECT_TRUE(write_game_archive() == text);
}

// Border Wars' Stonegate won by taking the dwarves' castle with autosave on: the step's autosave,
// loaded in a new game, ends in the mission's victory as the game it was written in did, and
// never in a castle held by the player under an objective that still waits for it.
TEST_F(Autosaves, TheAutosaveOfAMissionWonByACaptureLoadsToItsVictory) {
    game::ShellAutosaveService service;
    qvx::ScopedAutosaveService installed(service);
    display_.play_state_current = true;
    // Stonegate as the campaign board starts it, then its first turn's tick: phase 0 begins.
    fs::current_path(QV_SOURCE_DIR);
    qvx::reset_game_state();
    init_all_obj_lists();
    ASSERT_TRUE(game::start_mission_world(qvx::campaign::read_mission_file("campaign/border_wars/m2.xml"), 1));
    game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    const std::string uuid = campaign.uuid;
    campaign.start();
    fs::current_path(folder_.path());
    current_player_index = 1;
    current_player = Player::list.at(1);
    set_new_turn_action_done(*current_player, true);
    qvx::campaign::campaign_tick();
    const auto castleObjective = [] {
        for (const qvx::campaign::ObjectivePtr& objective : qvx::game_campaign().objectives)
            if (objective->name == "Take the dwarves' castle")
                return objective;
        return qvx::campaign::ObjectivePtr();
    };
    ASSERT_TRUE(castleObjective());
    ASSERT_TRUE(castleObjective()->started);

    // The castle, its guard made weak, and a company of the player's beside its gate.
    StaticMapObj* castle = get_map_pos(11, 4)->getStaticObject();
    ASSERT_NE(castle, nullptr);
    ASSERT_EQ(castle->owner, 2);
    // The castle's guard stands on its gate.
    const zul::Point gate = castle->getEntryCells().front();
    Army* guard = get_map_pos(gate.x, gate.y)->getArmy();
    ASSERT_NE(guard, nullptr) << "a siege: the gate is held";
    ASSERT_EQ(guard->owner, 2);
    for (Unit* unit : guard->getUnits())
        unit->hitPoints = 1;
    // The company stands on a cell beside the castle's wall and steps onto the wall's cell: the
    // step goes on to the gate.
    Army* company = nullptr;
    zul::Point wall;
    for (int dx = -2; dx <= 2 && company == nullptr; ++dx)
        for (int dy = -2; dy <= 2 && company == nullptr; ++dy) {
            MapPos* cell = get_map_pos(gate.x + dx, gate.y + dy);
            if (cell == nullptr || cell->getStaticObject() != nullptr || cell->getArmy() != nullptr ||
                std::abs(dx) + std::abs(dy) != 2 || (dx != 0 && dy != 0))
                continue;
            wall = zul::Point(gate.x + dx / 2, gate.y + dy / 2);
            ASSERT_EQ(get_map_pos(wall.x, wall.y)->getStaticObject(), castle);
            std::vector<Unit*> units;
            for (int n = 0; n < 12; ++n)
                units.push_back(new_unit_from_template(get_unit_template(kSwordsman), current_player));
            company = Army::createItemAt(cell->x, cell->y, current_player);
            company->addUnits(units);
            company->selectAll();
        }
    ASSERT_NE(company, nullptr);

    fs::remove("saves/autosave.sav");
    ASSERT_TRUE(move_army(company, wall.x, wall.y));
    service.waitForWrites();
    ASSERT_TRUE(fs::is_regular_file("saves/autosave.sav"));
    ASSERT_EQ(castle->owner, 1) << "the castle taken";
    // What the mission's end shows and does.
    const auto ending = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : services_.journal.lines)
            if (line.rfind("objective: ", 0) == 0 || line == "victory" || line.rfind("completed mission: ", 0) == 0 ||
                line.rfind("score: ", 0) == 0 || line.rfind("game menu: ", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> won = {"objective: Take the dwarves' castle succeeded!", "victory",
                                          "completed mission: " + uuid, "score: 1", "game menu: 0"};
    // The game it was written in: the next tick hands the capture on and the mission is won.
    qvx::campaign::campaign_tick();
    EXPECT_TRUE(castleObjective()->hasSucceeded());
    EXPECT_TRUE(game_over);
    EXPECT_EQ(ending(), won);

    // A new game: the autosave loaded from the play screen, then the first tick.
    qvx::reset_game_state();
    init_all_obj_lists();
    services_.journal.lines.clear();
    picked_ = "saves/autosave.sav";
    EXPECT_FALSE(load_game_from_menu());
    ASSERT_EQ(get_map_pos(11, 4)->getStaticObject()->owner, 1);
    ASSERT_TRUE(castleObjective());
    EXPECT_FALSE(castleObjective()->isCompleted());
    const auto& waiting = qvx::game_hook_tracker().getPostedQueue();
    const bool captureWaits = std::any_of(waiting.begin(), waiting.end(), [](const qvx::ActionHookTracker::Entry& e) {
        const auto* capture = dynamic_cast<const qvx::ActionHookParams_CaptureObject*>(e.second.get());
        return capture != nullptr && capture->x == 11 && capture->y == 4;
    });
    EXPECT_TRUE(captureWaits) << "the capture waits to be handed on";
    qvx::campaign::campaign_tick();
    EXPECT_TRUE(castleObjective()->isCompleted()) << "the castle is held and its objective waits";
    EXPECT_TRUE(castleObjective()->hasSucceeded());
    EXPECT_TRUE(game_over);
    EXPECT_EQ(ending(), won);
    qvx::game_campaign().clear();
}

// --- Network games through the stand-in service --------------------------------------------

const std::string kUser = "ria";
const std::string kPassword = "a password";

class NetworkSaves : public GameSaves {
protected:
    void SetUp() override {
        GameSaves::SetUp();
        service_.addUser(kUser, kPassword);
        service_.addUser("bob", "bobs password");
        gameId_ = service_.addGame("Duel", {"--map", "6D1F2C9A-4B7E-4F0A-9C35-2A1E8B7D4F01", "--player",
                                            "1=" + kUser, "--player", "2=bob"});
        service_.start();
        config_ = std::make_unique<qvtest::ClientConfig>(service_);
        std::string token;
        // The files' checksum is taken in the data folder.
        fs::current_path(QV_SOURCE_DIR);
        const bserver::CurlResult login = bserver::login_request(kUser, kPassword, token);
        fs::current_path(folder_.path());
        ASSERT_TRUE(login.isSuccess()) << bserver::login_error_message(login);
        game::current_game_logic().gameType.network = true;
        game::current_game_logic().identity.token = token;
        game::current_game_logic().identity.gameId = gameId_;
    }
    void TearDown() override {
        config_.reset();
        GameSaves::TearDown();
    }
    static std::vector<fs::path> savesLeft() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator("saves"))
            files.push_back(entry.path());
        return files;
    }

    qvtest::StandInService service_;
    std::unique_ptr<qvtest::ClientConfig> config_;
    std::string gameId_;
};

TEST_F(NetworkSaves, ATurnsSecondSaveCountsAsSavedAndTheSaveLoadsBack) {
    const std::string saved = write_game_archive();
    SaveResult result = save_game_command(false);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Game successfully saved to battle server...");
    result = save_game_as(false);
    EXPECT_TRUE(result.ok) << "already saved this turn";
    EXPECT_EQ(result.message, "Game is already saved...");
    EXPECT_EQ(saveDialogs(), 0);
    EXPECT_TRUE(savesLeft().empty()) << "the upload's file is gone";

    ++turn_counter;
    EXPECT_FALSE(load());
    EXPECT_EQ(services_.journal.count("load dialog: 0 *.sav"), 0);
    EXPECT_TRUE(write_game_archive() == saved);
    EXPECT_TRUE(savesLeft().empty()) << "the download's file is gone";
}

// A downloaded game stays the service's game: the end of the turn played on it goes there.
TEST_F(NetworkSaves, ADownloadedGameKeepsItsIdAndUploadsItsTurn) {
    ASSERT_TRUE(save_game_command(false).ok);
    EXPECT_FALSE(load());
    EXPECT_EQ(game::current_game_logic().getGameId(), gameId_);
    EXPECT_TRUE(qvx::game_logic().isNetworkGame());
    const SaveResult result = save_turn_to_server();
    EXPECT_TRUE(result.ok) << result.message;
}

// The same in a network game. Bob's machine, at Begin of the board of the game it downloaded
// after ria ended Men's turn, brings the dark side's turn, which opens with its defeat; the
// board after it cannot begin and uploads the game for the next machine. Ria's machine loads
// that upload as every next machine does: one board, with Begin, for Men, whose Begin begins
// Men's turn once.
TEST_F(NetworkSaves, LoadAtTheBoardAfterADefeatGivesTheNextMachineOneBoardWithBegin) {
    PlayerUtil::getPlayerById(2)->setControl(Player::kHuman);
    storm(*PlayerUtil::getPlayerById(2), *PlayerUtil::getPlayerById(1));
    const std::string turn = std::to_string(turn_counter);
    const std::string nextTurn = std::to_string(turn_counter + 1);
    SavingBoards boards(services_.journal, services_.screen);
    const qvx::ScopedPlayScreenService scope(boards);
    end_turn(true);  // bob's machine
    EXPECT_EQ((std::vector<std::string>{"Begin, names 2, Turn " + turn, "no Begin, names 1, Turn " + nextTurn}),
              boards.boards);
    EXPECT_TRUE(boards.saved.ok) << boards.saved.message;

    boards.boards.clear();
    EXPECT_FALSE(load_game_from_menu());  // ria's
    EXPECT_EQ(std::vector<std::string>{"Begin, names 1, Turn " + nextTurn}, boards.boards);
    const Player* men = PlayerUtil::getPlayerById(1);
    EXPECT_EQ(men, current_player);
    EXPECT_EQ(nextTurn, std::to_string(turn_counter));
    EXPECT_TRUE(men->isNewTurnActionDone());
    EXPECT_FALSE(PlayerUtil::getPlayerById(2)->isActive());
}

TEST_F(NetworkSaves, AFailedDownloadShowsItsErrorAndLoadsNothing) {
    const std::string before = write_game_archive();  // the service has no save of this game yet
    EXPECT_TRUE(load_game_from_menu());
    EXPECT_EQ(display_.popups(),
              std::vector<std::string>{"Failed to load game from Vediru Zevovu! Server responded with HTTP Error 404"});
    EXPECT_TRUE(services_.journal.lines.empty()) << "no load dialog";
    EXPECT_TRUE(write_game_archive() == before);
    EXPECT_TRUE(savesLeft().empty());
}

}  // namespace
