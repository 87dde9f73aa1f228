// A new game without a screen: the info texts of the level settings page, the settings written
// into the running game, the map of a network game found by its Guid, the network's players
// and teams, and the world that "Start!" builds on our maps (armies, Quick Start, teams).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/common/game_logic.h"
#include "app/common/new_game.h"
#include "app/common/xml_util.h"
#include "army/army.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "support/fake_services.h"
#include "support/fake_turn_services.h"
#include "support/rules_data_once.h"
#include "support/temp_dir.h"
#include "world/exceptions.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// Reads a whole file as raw bytes. A missing file leaves the stream failed and gives an empty
// string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds one <info> element in the page2 format, so rows can be assembled by concatenation.
std::string info(const std::string& id, const std::string& text) {
    return "<info><id>" + id + "</id><text>" + text + "</text></info>";
}

// prepareGame and start_new_game_world write into the shared game logic. Clearing its identity and
// game type keeps one test's values from reaching the next.
void reset_logic() {
    game::current_game_logic().identity = game::OnlineIdentity();
    game::current_game_logic().gameType = game::GameType();
}

// A row either reads or throws. If it reads, it must give exactly two texts, with the later
// "Plants" text winning. If it throws, what() must equal the row's message character for
// character. Ids match case-sensitively, so "eNewGameSelId_plants" is refused as a bad value. An
// empty document reports 'gui/new_game_dlg_page2.xml' as not found.
TEST(NewGameInfoTexts, ReadOrRefusedWithTheGamesOwnMessage) {
    struct Case {
        const char* name;
        std::string xml;
        const char* error;  // null: read
    };
    const Case cases[] = {
        {"two texts, the later of one id wins",
         "<newgamedialog><page2>" + info("eNewGameSelId_Plants", "old") + info("eNewGameSelId_DefaultText", "d") +
             info("eNewGameSelId_Plants", "new") + "</page2></newgamedialog>",
         nullptr},
        {"no page2", "<newgamedialog><page3></page3></newgamedialog>", "<page2> not found in <newgamedialog>"},
        {"an id of no setting", "<newgamedialog><page2>" + info("eNewGameSelId_plants", "x") + "</page2></newgamedialog>",
         "Bad Xml value in: <id>"},
        {"an info without text",
         "<newgamedialog><page2><info><id>eNewGameSelId_Capital</id></info></page2></newgamedialog>",
         "<text> not found in <info>"},
        {"nothing at all", "", "'gui/new_game_dlg_page2.xml' not found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const auto texts = game::read_new_game_info_texts(parse_xml_text(c.xml));
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_EQ(c.error, nullptr) << "read";
            EXPECT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts.at(game::eNewGameSelId_Plants), "new");
        } catch (const qvx::QuorvaneExceptionBase& fault) {
            // ASSERT ends the row before EXPECT_STREQ could compare against a null pointer.
            ASSERT_NE(c.error, nullptr) << fault.what();
            EXPECT_STREQ(fault.what(), c.error);
        }
    }
}

// Our file explains all seven settings and says what to do first.
TEST(NewGameInfoTexts, OurFileHasEveryText) {
    load_rules_once();
    game::NewGameSettings settings;
    FakeDisplay display;
    qvx::ScopedDisplayService scoped(display);
    settings.loadInfoTexts();
    // No pop-up means loadInfoTexts hit no fault while reading the real file.
    EXPECT_TRUE(display.popups().empty());
    ASSERT_EQ(settings.infoTexts.size(), 8u);
    for (const auto& [id, text] : settings.infoTexts)
        EXPECT_FALSE(text.empty()) << id;
}

// A broken file costs the explanations only: an Error line and the fault as a pop-up.
TEST(NewGameInfoTexts, ABrokenFileLeavesThePagesWithoutExplanations) {
    // The working directory moves to a temp folder holding a broken page2 file, so loadInfoTexts
    // reads that file through its relative path. The old directory is restored right after the
    // call, before any check runs.
    load_rules_once();
    const TempDir folder;
    folder.write("gui/new_game_dlg_page2.xml", "<newgamedialog><page3></page3></newgamedialog>");
    const std::filesystem::path source = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    game::NewGameSettings settings;
    // A stale entry placed before the call proves that a failed load empties the map instead of
    // keeping old texts.
    settings.infoTexts[game::eNewGameSelId_Plants] = "stale";
    FakeDisplay display;
    qvx::ScopedDisplayService scoped(display);
    LogCapture log(zul::eLogError);
    settings.loadInfoTexts();
    std::filesystem::current_path(source);
    EXPECT_TRUE(settings.infoTexts.empty());
    EXPECT_EQ(display.popups(), std::vector<std::string>{"<page2> not found in <newgamedialog>"});
    EXPECT_TRUE(log.contains("<page2> not found in <newgamedialog>"));
}

// fillGamePlaySettingsObject copies the record's seven level settings and its switches into the
// GamePlaySettings singleton, logging each value at Info level. With a default record the seven
// levels sum to 7, which agrees with the later capital and armyStrength values of 1.
TEST(NewGameSettings, WritesTheLevelsAndSwitchesOfTheGame) {
    qvx::GamePlaySettings& settings = qvx::GamePlaySettings::instance;
    // Resetting the singleton here and again at the end keeps other tests' values out and this
    // test's values from leaking.
    settings = qvx::GamePlaySettings();
    // Setting rewards to 0 beforehand shows that filling leaves fields outside the pages alone.
    settings.rewards = 0;
    game::NewGameSettings record;
    LogCapture log(zul::eLogInfo);
    record.fillGamePlaySettingsObject();
    EXPECT_EQ(settings.capital + settings.creatures + settings.resources + settings.plants +
                  settings.armyStrength + settings.neutralsStrength + settings.neutralsActivity,
              7);
    EXPECT_EQ(settings.rewards, 0) << "not one of the pages' settings";
    EXPECT_TRUE(settings.militaryAdviser);
    EXPECT_FALSE(settings.playerPassword);
    EXPECT_FALSE(settings.globalQuests);
    EXPECT_FALSE(settings.teamVictory) << "the page's default, not the stopped game's";

    // In each row the first element of the pair is the value written: {2, 1} gives plants 2 and
    // {0, 0} gives neutralsActivity 0.
    record.levelSettings[game::eNewGameSelId_Plants] = {2, 1};
    record.levelSettings[game::eNewGameSelId_NeutralsActivity] = {0, 0};
    record.teamVictory = true;
    record.playerPassword = true;
    record.fillGamePlaySettingsObject();
    EXPECT_EQ(settings.plants, 2);
    EXPECT_EQ(settings.neutralsActivity, 0);
    EXPECT_EQ(settings.capital, 1);
    EXPECT_TRUE(settings.teamVictory);
    EXPECT_TRUE(settings.playerPassword);
    EXPECT_TRUE(log.contains("GamePlaySettings::instance.plants: 2"));
    EXPECT_TRUE(log.contains("GamePlaySettings::instance.neutralsActivity: 0"));
    EXPECT_TRUE(log.contains("GamePlaySettings::instance.armyStrength: 1"));
    settings = qvx::GamePlaySettings();
}

// Builds a header in which every known key has a value, so it counts as complete. "Guid" gets
// "{g}" and each key starting with "Player " gets four alternatives, with the computer's first.
// Every other key gets "x". rfind(key, 0) == 0 is the prefix test.
MapHeader four_slot_header() {
    MapHeaderValues values;
    for (const std::string& key : map_header_keys())
        values.emplace_back(key, key == "Guid" ? "{g}" : key.rfind("Player ", 0) == 0 && key != "Players"
                                                           ? "Men [ai]|None|Men|Men"
                                                           : "x");
    return MapHeader(values);
}

// apply_network_teams writes "teamN" names into the header's four slots. Only team ids and slot
// numbers 1 to 4 take effect, so team 5 and slots 7 and 0 are ignored. The teams map iterates in
// ascending id order, so a slot named twice ends with the higher team: slot 3 gets team1, then
// team3. Slots no team names keep their own "team1" to "team4".
TEST(NetworkGame, TeamsAndPlayersOverTheMapHeader) {
    using Teams = std::map<std::int32_t, std::list<std::int32_t>>;
    struct Case {
        const char* name;
        Teams teams;
        std::array<std::string, 4> expected;
    };
    const Case cases[] = {
        {"two teams of two", {{1, {1, 3}}, {2, {2, 4}}}, {"team1", "team2", "team1", "team2"}},
        {"team 5 changes nothing", {{5, {1, 2}}}, {"team1", "team2", "team3", "team4"}},
        {"slot 7 and slot 0 change nothing", {{4, {7, 0, 2}}}, {"team1", "team4", "team3", "team4"}},
        {"a later team wins a slot listed twice", {{1, {3}}, {3, {3}}}, {"team1", "team2", "team3", "team4"}},
        {"no teams: the map page's", {}, {"team1", "team2", "team3", "team4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapHeader header = four_slot_header();
        NetworkGameParams params;
        params.teams = c.teams;
        game::apply_network_teams(header, params);
        EXPECT_EQ(header.teams, c.expected);
    }

    // The named slots become human: the first alternative that plays and is no computer's.
    MapHeader header = four_slot_header();
    // Every slot starts on alternative 1, which is "None" in "Men [ai]|None|Men|Men".
    header.selections = {1, 1, 1, 1};
    NetworkGameParams params;
    params.players = {{1, "anna"}, {3, "bob"}, {9, "nobody"}};
    // Named slots 1 and 3 move to alternative 2. Alternative 0 is the computer's and 1 does not
    // play, so 2 is the first human "Men". Slot 9 does not exist and is ignored. Unnamed slots 2
    // and 4 keep 1.
    game::apply_network_players(header, params);
    EXPECT_EQ(header.selections, (std::array<std::int32_t, 4>{2, 1, 2, 1}));
}

// The identity of a network game and of a hotseat game, and the network's slots and teams.
TEST(NetworkGame, PrepareFillsTheGamesIdentity) {
    // The player name comes from the fake profile, so "Ria" proves identity.playerName is filled
    // from there and not from the network list's "ria".
    FakeTurnServices services;
    services.logic.profileInfo.name = "Ria";
    game::QuorvaneLogic& logic = game::current_game_logic();
    reset_logic();
    game::NewGameSettings record;
    record.mapHeader = four_slot_header();
    record.networkGame.id = "g-17";
    record.networkGame.token = "t-3";
    record.networkParams.players = {{1, "ria"}, {2, "sam"}};
    record.networkParams.teams = {{1, {1}}, {2, {2}}};
    // A record with a game id is prepared as a network game. Its id and token go into the shared
    // identity, and its players and teams are applied to the header.
    record.prepareGame();
    EXPECT_TRUE(logic.gameType.network);
    EXPECT_EQ(logic.identity.gameId, "g-17");
    EXPECT_EQ(logic.identity.token, "t-3");
    EXPECT_EQ(logic.identity.playerName, "Ria");
    const auto slots = record.mapHeader.getPlayerSlots();
    EXPECT_FALSE(slots.at(1).computer);
    EXPECT_FALSE(slots.at(2).computer);
    EXPECT_EQ(slots.at(2).team, "team2");

    game::NewGameSettings hotseat;
    hotseat.networkGame.token = "t-3";
    hotseat.mapHeader = four_slot_header();
    hotseat.networkParams.players = {{1, "ria"}};  // read only in a network game
    // This record sets no game id and comes out as no network game. The token is still copied, and
    // selections stay at 0.
    hotseat.prepareGame();
    EXPECT_FALSE(logic.gameType.network);
    EXPECT_EQ(logic.identity.gameId, "");
    EXPECT_EQ(logic.identity.token, "t-3");
    EXPECT_EQ(hotseat.mapHeader.selections[0], 0);
    // Both the shared logic and the settings singleton are reset so the next test starts from
    // defaults.
    reset_logic();
    qvx::GamePlaySettings::instance = qvx::GamePlaySettings();
}

// A folder of its own with maps/ holding copies of our maps and broken ones.
class MapFolderTest : public ::testing::Test {
protected:
    // The real maps are read from the working directory before any test moves into the temp
    // folder. read_file returns "" for a missing file, so the size check catches a two_fords that
    // was not found.
    void SetUp() override {
        load_rules_once();
        source_ = std::filesystem::current_path();
        twoFords_ = read_file("maps/two_fords.map");
        fourRealms_ = read_file("maps/four_realms.map");
        ASSERT_GT(twoFords_.size(), 1000u);
    }
    // Restoring here also covers tests that an assertion ended early.
    void TearDown() override { std::filesystem::current_path(source_); }
    // Call after writing the files, so that "maps/..." paths resolve inside the temp folder.
    void enter() { std::filesystem::current_path(folder_.path()); }

    std::filesystem::path source_;
    TempDir folder_;
    std::string twoFords_;
    std::string fourRealms_;
};

TEST_F(MapFolderTest, ANetworkGamesMapIsFoundByItsGuidInAnyCase) {
    // The candidates are a bad first byte, a header cut to 20 bytes, a file that is missing,
    // another map, and two copies of two_fords. Unreadable entries must be skipped without failing
    // the search, and the first match in list order wins, so d beats e.
    std::string wrongMagic = twoFords_;
    wrongMagic[0] = 'X';
    folder_.write("maps/a_wrong_magic.map", wrongMagic);
    folder_.write("maps/b_cut_header.map", twoFords_.substr(0, 20));
    folder_.write("maps/c_four_realms.map", fourRealms_);
    folder_.write("maps/d_two_fords.map", twoFords_);
    folder_.write("maps/e_two_fords_again.map", twoFords_);
    enter();
    const std::vector<std::string> files{"a_wrong_magic.map", "b_cut_header.map", "missing.map",
                                         "c_four_realms.map", "d_two_fords.map", "e_two_fords_again.map"};
    MapHeader header;
    std::string path = "unchanged";
    EXPECT_TRUE(game::find_map_by_guid(files, "{6D1F2C9A-4B7E-4F0A-9C35-2A1E8B7D4F01}", header, path));
    EXPECT_EQ(path, "maps/d_two_fords.map") << "the first match in list order";
    EXPECT_EQ(header.getValue(1), "Two Fords");

    MapHeader none;
    path = "unchanged";
    // No file carries this Guid. The search returns false and leaves both the path and the header
    // untouched, so a caller never gets a partial result.
    EXPECT_FALSE(game::find_map_by_guid(files, "{00000000-0000-0000-0000-000000000000}", none, path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_FALSE(none.isComplete());
}

TEST_F(MapFolderTest, AMapCutInsideItsCellsIsRefusedBeforeTheGameIsTouched) {
    // Half of two_fords keeps a full header but loses cells, so the check has to read past the
    // header to refuse it. A missing file is refused as well.
    folder_.write("maps/cut.map", twoFords_.substr(0, twoFords_.size() / 2));
    folder_.write("maps/whole.map", twoFords_);
    enter();
    LogCapture log(zul::eLogError);
    EXPECT_TRUE(game::is_map_file_sound("maps/whole.map"));
    EXPECT_FALSE(game::is_map_file_sound("maps/cut.map"));
    EXPECT_FALSE(game::is_map_file_sound("maps/missing.map"));
    EXPECT_TRUE(log.contains("maps/cut.map refused"));
    // Its header still reads: the map page lists it with its texts.
    std::ifstream in("maps/cut.map", std::ios::binary);
    MapHeaderValues values;
    load_map_header(in, values);
    EXPECT_TRUE(MapHeader(values).isComplete());
}

// "Start!" on our maps.
class NewGameStartTest : public ::testing::Test {
protected:
    // The log is silenced, and stop() starts every test from empty game state with fresh object
    // pools.
    void SetUp() override {
        load_rules_once();
        services_.logic.profileInfo.name = "Ria";
        zul::get_log().enabled = false;
        stop();
    }
    void TearDown() override {
        // The pools go as the program's end lets them go (remade, they would leak).
        qvx::reset_game_state();
        deinit_all_obj_lists();
        // The settings singleton and logic are reset too, since start_new_game_world writes them.
        qvx::GamePlaySettings::instance = qvx::GamePlaySettings();
        reset_logic();
    }
    // Tests that start several maps in a loop call this between maps, so each start_new_game_world
    // begins from empty pools.
    static void stop() {
        qvx::reset_game_state();
        init_all_obj_lists();
    }
    // The map's header with the slots' alternatives as given (the map's first otherwise).
    static game::NewGameSettings on(const std::string& map, std::array<std::int32_t, 4> selections = {}) {
        // selections default to all zeros, meaning each slot takes its first alternative.
        game::NewGameSettings record;
        record.mapFile = "maps/" + map + ".map";
        std::ifstream in(record.mapFile, std::ios::binary);
        MapHeaderValues values;
        load_map_header(in, values);
        record.mapHeader = MapHeader(values);
        record.mapHeader.selections = selections;
        return record;
    }
    static std::vector<Army*> armies_of(int player) {
        const Player* owner = PlayerUtil::getPlayerById(player);
        // An unknown player id gives an empty list, so callers need no null check.
        return owner != nullptr ? PlayerUtil::getPlayerArmies(*owner) : std::vector<Army*>();
    }
    // The units of the player's armies that stand in its capital (a castle's cells may split
    // an army between them).
    static int units_in_capital(int player) {
        const City* capital = PlayerUtil::getPlayerById(player)->getCapital();
        // Only armies whose map-pos object is the capital itself are counted.
        int units = 0;
        for (const Army* army : armies_of(player))
            if (capital != nullptr && army->getMapPosObject() == capital)
                units += army->getUnitCount();
        return units;
    }
    static int owner_at(int x, int y) {
        const StaticMapObj* site = get_static_obj_at(x, y);
        // -2 marks a cell with no site. This keeps it apart from the neutral owner 0 and from
        // player ids.
        return site != nullptr ? site->getOwner() : -2;
    }

    FakeTurnServices services_;
};

// Every active player starts with its army in its capital: a hero (the dark side's orc
// chieftain) and five soldiers.
TEST_F(NewGameStartTest, EveryActivePlayerStartsWithItsArmyInItsCapital) {
    // Each map starts in fresh pools. Every active non-neutral player must have a capital holding
    // 6 units, and each map must have at least two such players.
    for (const std::string map : {"border_clash", "four_realms", "great_expanse", "two_fords"}) {
        SCOPED_TRACE(map);
        stop();
        game::NewGameSettings record = on(map);
        ASSERT_TRUE(game::start_new_game_world(record));
        int players = 0;
        for (const Player* player : Player::list) {
            if (player == nullptr || !player->isActive() || player->isNeutral())
                continue;
            ++players;
            SCOPED_TRACE(player->getId());
            const City* capital = player->getCapital();
            ASSERT_NE(capital, nullptr);
            EXPECT_EQ(units_in_capital(player->getId()), 6);
        }
        EXPECT_GE(players, 2);
    }
}

// A new player who picks any of our maps and presses "Start!" plays its first slot: the map's
// own choice there is the human's, the others computers.
TEST_F(NewGameStartTest, OnEveryMapTheFirstSlotIsTheHumansAndAComputerPlaysAgainstIt) {
    // Map names come from the .txt files in maps/. Sorting keeps the order fixed, and on() then
    // loads "maps/<name>.map". Each map is started with default selections.
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator("maps"))
        if (entry.path().extension() == ".txt")
            maps.push_back(entry.path().stem().string());
    std::sort(maps.begin(), maps.end());
    ASSERT_GE(maps.size(), 4u);
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        stop();
        game::NewGameSettings record = on(map);
        ASSERT_TRUE(game::start_new_game_world(record));
        const Player* first = PlayerUtil::getPlayerById(1);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isActive() && !first->isComputer());
        int computers = 0;
        for (const Player* player : Player::list)
            computers += player != nullptr && player->isActive() && !player->isNeutral() && player->isComputer() ? 1 : 0;
        EXPECT_GE(computers, 1);
    }
}

// four_realms as the map page leaves it: slot 3 "None", slot 4 "Men" in team 1, plants "A lot",
// team victory on.
TEST_F(NewGameStartTest, TheChosenSlotsTeamsAndSettingsMakeTheGame) {
    // The selections leave slots 1 and 2 on their first alternatives. The expected results are:
    // player 3 inactive, player 4 human and allied with player 1 through team1, and player 2 a
    // computer allied with neither. four_realms is 48 by 40 cells.
    game::NewGameSettings record = on("four_realms", {0, 0, 2, 1});
    record.mapHeader.teams[3] = "team1";
    record.levelSettings[game::eNewGameSelId_Plants] = {2, 0};
    record.teamVictory = true;
    ASSERT_TRUE(game::start_new_game_world(record));
    EXPECT_EQ(map_width, 48);
    EXPECT_EQ(map_height, 40);
    const Player* p1 = PlayerUtil::getPlayerById(1);
    const Player* p2 = PlayerUtil::getPlayerById(2);
    const Player* p3 = PlayerUtil::getPlayerById(3);
    const Player* p4 = PlayerUtil::getPlayerById(4);
    EXPECT_TRUE(p1->isActive() && !p1->isComputer());
    EXPECT_TRUE(p2->isActive() && p2->isComputer());
    EXPECT_FALSE(p3->isActive());
    EXPECT_TRUE(p4->isActive() && !p4->isComputer());
    EXPECT_TRUE(p1->isAlliedWith(*p4));
    EXPECT_FALSE(p1->isAlliedWith(*p2));
    EXPECT_FALSE(p2->isAlliedWith(*p4));
    EXPECT_TRUE(qvx::GamePlaySettings::instance.teamVictory);
    EXPECT_EQ(qvx::GamePlaySettings::instance.plants, 2);
    EXPECT_EQ(game::current_game_logic().gameType.mode, 0);
    EXPECT_FALSE(game::current_game_logic().gameType.network);
    EXPECT_EQ(game::current_game_logic().identity.playerName, "Ria");
    // The slot that was left out gets no army, and its castle at (2,34) ends with owner 0.
    EXPECT_TRUE(armies_of(3).empty()) << "no army for the slot left out";
    EXPECT_EQ(owner_at(2, 34), 0) << "its capital went neutral";
}

// Without Quick Start on two_fords: each player keeps its capital, the capital's villages and
// the armies inside it; everything else goes neutral.
TEST_F(NewGameStartTest, WithoutQuickStartEachPlayerKeepsItsCapital) {
    struct Site {
        int x, y;
    };
    // Quick Start is on by default, so player 2 keeps the hut at (22,11).
    game::NewGameSettings quick = on("two_fords");
    ASSERT_TRUE(game::start_new_game_world(quick));
    EXPECT_EQ(owner_at(22, 11), 2) << "Quick Start keeps the hut";
    EXPECT_EQ(owner_at(2, 5), 1);
    const auto units = [](int player) { return PlayerUtil::getPlayerUnits(*PlayerUtil::getPlayerById(player)).size(); };
    EXPECT_EQ(units(1), 6u);
    EXPECT_EQ(units(2), 6u);

    stop();
    game::NewGameSettings slow = on("two_fords");
    slow.quickStart = false;
    // Without Quick Start the expected owners are: (2,1), (2,5) and (5,16) stay player 1's, and
    // (19,13) and (16,12) stay player 2's. The hut goes to 0. Each player still has 6 units, all
    // of them inside the capital.
    ASSERT_TRUE(game::start_new_game_world(slow));
    for (const Site site : {Site{2, 1}, Site{2, 5}, Site{5, 16}})
        EXPECT_EQ(owner_at(site.x, site.y), 1) << site.x << "," << site.y;
    EXPECT_EQ(owner_at(19, 13), 2) << "the dark capital";
    EXPECT_EQ(owner_at(22, 11), 0) << "the dark hut";
    EXPECT_EQ(owner_at(16, 12), 2) << "the dark capital's village";
    for (int player : {1, 2}) {
        EXPECT_EQ(units(player), 6u) << player;
        EXPECT_EQ(units_in_capital(player), 6) << player;
    }
}

// reduce_to_capital itself: an army on a village takes the village with it to the neutral
// player; a player without a capital keeps only its armies on no site.
TEST_F(NewGameStartTest, ArmiesOutsideTheCapitalGoNeutralAndTakeTheirVillage) {
    game::NewGameSettings record = on("two_fords");
    ASSERT_TRUE(game::start_new_game_world(record));
    Player* p1 = PlayerUtil::getPlayerById(1);
    Player* p2 = PlayerUtil::getPlayerById(2);
    // (2,5) is one of player 1's kept sites, so this army stands on an owned village outside the
    // capital.
    Army* onVillage = Army::createItemAt(2, 5, p1);
    ASSERT_NE(onVillage, nullptr);
    // Player 2 loses its capital: the castle is the neutral player's now.
    get_static_obj_at(19, 13)->setOwner(PlayerUtil::getNeutralPlayer());
    ASSERT_EQ(p2->getCapital(), nullptr);
    Army* onHut = Army::createItemAt(22, 11, p2);
    Army* inField = Army::createItemAt(10, 8, p2);
    // An army in the field stands on no site, which is the one case a player without a capital
    // keeps.
    ASSERT_EQ(inField->getMapPosObject(), nullptr);

    // Expected: player 1 keeps (2,1) and (5,16), while (2,5) and the army on it go to owner 0.
    // Player 2 keeps no sites, its army on the hut goes to 0, and its field army stays with it.
    game::reduce_to_capital();
    EXPECT_EQ(owner_at(2, 1), 1);
    EXPECT_EQ(owner_at(2, 5), 0) << "the village with an army on it";
    EXPECT_EQ(onVillage->getOwner(), 0);
    EXPECT_EQ(owner_at(5, 16), 1);
    EXPECT_TRUE(get_static_objs_of_player(*p2).empty());
    EXPECT_EQ(onHut->getOwner(), 0);
    EXPECT_EQ(inField->getOwner(), 2);
    EXPECT_EQ(units_in_capital(1), 6) << "the army in the capital";
}

TEST_F(NewGameStartTest, ARefusedMapStartsNothing) {
    game::NewGameSettings record = on("two_fords");
    record.mapFile = "maps/no_such_map.map";
    // A missing map file makes start_new_game_world return false.
    EXPECT_FALSE(game::start_new_game_world(record));
}

}  // namespace
}  // namespace qvtest
