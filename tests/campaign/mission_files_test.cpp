// The campaign catalogue and mission files: ours as shipped, copies broken one fault at a time
// (each gives its error and changes nothing of the running game), and the readers' details.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "campaign/campaign_meta.h"
#include "campaign/hook_fixture.h"
#include "support/temp_dir.h"
#include "world/exceptions.h"
#include "world/game_play_settings.h"
#include "world/saved_game.h"
#include "world/scenario_setup.h"
#include "world/turn_cycle.h"

namespace qvtest {
namespace {

using qvx::campaign::Campaign;
using qvx::campaign::MissionFile;
using qvx::campaign::MissionHeader;

// The file is read in binary so edit writes it back byte for byte and a restored copy equals the
// original.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of our campaign folder in a folder of its own, which is the working folder while the
// fixture lives.
class MissionFilesTest : public HookTest {
protected:
    // The order matters: the turn world and one human player come first, then an empty campaign,
    // then a copy of the campaign folder into the temporary folder.
    void SetUp() override {
        HookTest::SetUp();
        oneHumanPlayer();
        campaign.clear();
        // The source tree's campaign folder is copied recursively, and the working folder moves to
        // the copy, so every relative "campaign/..." path below names the copy, which the tests
        // may edit or delete.
        std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/campaign", dir_.file("campaign"),
                              std::filesystem::copy_options::recursive);
        // The old working folder is kept so TearDown can return to it before the temporary folder
        // goes away.
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // The working folder is restored first, then the campaign is cleared so the next test starts
    // with none loaded.
    void TearDown() override {
        std::filesystem::current_path(home_);
        campaign.clear();
        HookTest::TearDown();
    }
    // The file with every "from" replaced by "to" (which must be there).
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = read_file(file);
        // If from is missing, the ASSERT reports it, so a case whose text no longer appears in our
        // files shows up instead of testing an unbroken file.
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
        // Each search restarts after the replacement (at + to.size()), so a to that contains from
        // is never rewritten again; "Objectives>" to "Goals>" changes both the opening and the
        // closing tag.
        for (; at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        // The file is truncated and written whole.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    // The reference is the game's own campaign object, so loads here act on the state the running
    // game uses.
    Campaign& campaign = qvx::game_campaign();
    TempDir dir_;
    std::filesystem::path home_;
};

// The shipped catalogue holds two campaigns, Border Wars open and the expanse locked, and one
// tutorial with two missions.
TEST_F(MissionFilesTest, OurCatalogueListsBorderWarsTheLockedExpanseAndFirstSteps) {
    game::QuorvaneCampaignMeta catalogue;
    catalogue.load();
    // The size is asserted before campaigns[1] is indexed below.
    ASSERT_EQ(catalogue.campaigns.size(), 2u);
    const game::CampaignMetaEntry& wars = catalogue.campaigns[0];
    EXPECT_EQ(wars.name, "Border Wars");
    EXPECT_EQ(wars.folder, "campaign/border_wars/");
    EXPECT_EQ(wars.missions, (std::vector<std::string>{"m1.xml", "m2.xml", "m3.xml"}));
    EXPECT_FALSE(wars.locked);
    EXPECT_EQ(catalogue.campaigns[1].folder, "campaign/expanse/");
    EXPECT_TRUE(catalogue.campaigns[1].locked);
    ASSERT_EQ(catalogue.tutorials.size(), 1u);
    EXPECT_EQ(catalogue.tutorials[0].name, "First Steps");
    EXPECT_EQ(catalogue.tutorials[0].missions.size(), 2u);

    // Each mission's header: the first open, the others locked until the one before is won; the
    // last opens the expanse.
    const MissionHeader m1 = qvx::campaign::read_mission_header(wars.folder + wars.missions[0]);
    // The headers chain by uuid: m1 unlocks m2, m2 unlocks m3, and m3 unlocks the expanse campaign
    // through its catalogue uuid.
    const MissionHeader m2 = qvx::campaign::read_mission_header(wars.folder + wars.missions[1]);
    const MissionHeader m3 = qvx::campaign::read_mission_header(wars.folder + wars.missions[2]);
    EXPECT_FALSE(m1.locked);
    EXPECT_TRUE(m2.locked);
    EXPECT_TRUE(m3.locked);
    EXPECT_EQ(m1.map, "maps/two_fords.map");
    EXPECT_EQ(m1.unlockedMissions, (std::vector<std::string>{m2.uuid}));
    EXPECT_EQ(m2.unlockedMissions, (std::vector<std::string>{m3.uuid}));
    EXPECT_EQ(m3.unlockedCampaigns, (std::vector<std::string>{catalogue.campaigns[1].uuid}));

    // The first mission read whole: its player set-up, settings and objectives.
    const MissionFile mission = qvx::campaign::read_mission_file(wars.folder + wars.missions[0]);
    // The full reader and the header reader agree on the mission's uuid.
    EXPECT_EQ(mission.campaign.uuid, m1.uuid);
    EXPECT_EQ(mission.campaign.armies, "campaign/border_wars/m1.wat");
    ASSERT_EQ(mission.players.entries.size(), 5u);
    EXPECT_EQ(mission.players.entries[1].money, 500);
    EXPECT_EQ(mission.players.entries[1].mana, 20);
    EXPECT_EQ(mission.players.entries[2].money, 300);
    EXPECT_TRUE(mission.hasLevels);
    // The marker "5|4|1" is in the form parse_marker_position reads, with a cell and a third
    // number for the centre flag.
    ASSERT_EQ(mission.campaign.objectives.size(), 4u);
    EXPECT_EQ(mission.campaign.objectives[0]->name, "Reach the road");
    EXPECT_EQ(mission.campaign.objectives[0]->marker, "5|4|1");
    // at() throws if the welcomes have no entry for player 1.
    EXPECT_EQ(mission.campaign.welcomes.at(1).title, "The Two Fords");
}

// Each case breaks one thing in one file and runs one reader; it must throw its own message and
// leave the game archive, the capital setting and the EnterSquare listeners as they were.
TEST_F(MissionFilesTest, BrokenCopiesGiveTheirErrorAndChangeNothing) {
    const std::string wars = "campaign/border_wars/border_wars.meta";
    const std::string m1 = "campaign/border_wars/m1.xml";
    // The reader chooses which of the three reads a case runs: the catalogue, one mission header,
    // or a full load into the running campaign.
    enum Reader { kCatalogue, kMission, kHeader };
    struct Case {
        const char* name;
        std::string file;
        const char* from;
        const char* to;
        Reader reader;
        std::string error;
    };
    // The path cases (Folder, Map, Armies, Mission) follow the rules of is_plain_relative_path
    // tested below; removing the computer player text leaves fewer than the five player slots the
    // reader demands, and the lower-case root names the file in its error.
    const Case cases[] = {
        {"no objectives", m1, "Objectives>", "Goals>", kMission, "<Objectives> not found in <Campaign>"},
        {"a hook without its prefix", m1, "eActionHook_EnterSquare", "EnterSquare", kMission,
         "Bad Xml value in: <Hook>"},
        {"a lock of yes", wars, "<Locked>0</Locked>", "<Locked>yes</Locked>", kCatalogue, "Bad Xml value in: <Locked>"},
        {"a header's lock of yes", m1, "<Locked>0</Locked>", "<Locked>yes</Locked>", kHeader,
         "Bad Xml value in: <Locked>"},
        {"a capital level of 7", m1, "<Capital>1</Capital>", "<Capital>7</Capital>", kMission,
         "Bad Xml value in: <Capital>"},
        {"four player slots", m1, "<Player><type>computer</type><side>men</side><money>0</money><mana>0</mana></Player>",
         "", kMission, "5 players supported"},
        {"an objective without its player", m1, "<Player>1</Player>\n<BonusScore>20</BonusScore>",
         "<BonusScore>20</BonusScore>",
         kMission, "<Player> not found in <Objective>"},
        {"a marker of letters", m1, "<Marker>5|4|1</Marker>", "<Marker>a|4</Marker>", kMission,
         "Bad Xml value in: <Marker>"},
        {"a catalogue Uuid with a blank", wars, "<Uuid>{5b0e7c21-8d4a-4f3b-9e6c-1a2b3c4d5e01}</Uuid>",
         "<Uuid>a b</Uuid>", kCatalogue, "Bad Xml value in: <Uuid>"},
        {"a mission Uuid with a blank", m1, "<Uuid>{7a3c1e90-2b4d-4e8f-a1c3-5d7e9f0b2c11}</Uuid>", "<Uuid>a b</Uuid>",
         kMission, "Bad Xml value in: <Uuid>"},
        {"a folder up the tree", "campaign/campaigns.meta", "<Folder>expanse</Folder>", "<Folder>../x</Folder>",
         kCatalogue, "Bad Xml value in: <Folder>"},
        {"a map up the tree", m1, "<Map>maps/two_fords.map</Map>", "<Map>../maps/two_fords.map</Map>", kMission,
         "Bad Xml value in: <Map>"},
        {"armies at an absolute path", m1, "<Armies>campaign/", "<Armies>/campaign/", kMission,
         "Bad Xml value in: <Armies>"},
        {"a mission name up the tree", wars, "<Mission>m2.xml</Mission>", "<Mission>../m2.xml</Mission>", kCatalogue,
         "Bad Xml value in: <Mission>"},
        {"a root in lower case", m1, "Campaign>", "campaign>", kMission, "<Campaign> not found in <" + m1 + ">"},
    };
    // The running game: a mission taken, its objectives listening.
    campaign.load(m1);
    // Starting the mission, marking player 1's new-turn action done and running one tick puts the
    // objectives into listening.
    campaign.start();
    set_new_turn_action_done(player(1), true);
    qvx::campaign::campaign_tick();
    // Exactly one EnterSquare listener of player 1 is the baseline the check inside the loop
    // compares against.
    ASSERT_EQ(hooks.getListeners(qvx::eActionHook_EnterSquare, 1).size(), 1u);
    // The archive text is a snapshot of the whole running game, compared as a string after each
    // failed read.
    const std::string running = write_game_archive();
    // The settings are copied so the capital can be compared after a load that failed partway.
    const qvx::GamePlaySettings settings = qvx::GamePlaySettings::instance;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The original text is restored at the end of each case, so each case breaks only its own
        // fault and later cases find their from text again.
        const std::string original = read_file(c.file);
        edit(c.file, c.from, c.to);
        std::string error;
        try {
            if (c.reader == kCatalogue) {
                game::QuorvaneCampaignMeta catalogue;
                catalogue.load();
            } else if (c.reader == kHeader) {
                qvx::campaign::read_mission_header(m1);
            } else {
                // The load goes into the same campaign that is running, so a failed load must
                // leave it untouched.
                campaign.load(m1);
            }
        } catch (const qvx::QuorvaneExceptionBase& e) {
            // Only QuorvaneExceptionBase is caught; any other exception escapes and fails the
            // test, and a read that throws nothing leaves error empty, which fails the find below.
            error = e.what();
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(write_game_archive(), running);
        EXPECT_EQ(qvx::GamePlaySettings::instance.capital, settings.capital);
        EXPECT_EQ(hooks.getListeners(qvx::eActionHook_EnterSquare, 1).size(), 1u);
        std::ofstream(c.file, std::ios::binary | std::ios::trunc) << original;
    }
}

// Empty Campaign and Tutorial elements give empty lists and no error.
TEST_F(MissionFilesTest, ACatalogueWithoutEntriesOrFilesSaysSo) {
    std::ofstream("campaign/campaigns.meta", std::ios::trunc)
        << "<CampaignMeta><Campaign></Campaign><Tutorial></Tutorial></CampaignMeta>";
    game::QuorvaneCampaignMeta empty;
    empty.load();
    EXPECT_TRUE(empty.campaigns.empty());
    EXPECT_TRUE(empty.tutorials.empty());

    // A folder file that fails keeps the entries read before it.
    std::ofstream("campaign/campaigns.meta", std::ios::trunc)
        << "<CampaignMeta><Campaign><Folder>border_wars</Folder><Folder>none</Folder></Campaign>"
           "<Tutorial></Tutorial></CampaignMeta>";
    // The first folder, border_wars, is read before "none" fails, and that entry stays after the
    // throw.
    game::QuorvaneCampaignMeta partial;
    try {
        partial.load();
        // Reached only if load returns normally.
        ADD_FAILURE() << "a folder without a file was read";
    } catch (const qvx::QuorvaneExceptionBase& e) {
        EXPECT_EQ(std::string(e.what()), "No campaign/none/*.meta files found!");
    }
    EXPECT_EQ(partial.campaigns.size(), 1u);

    // The path is relative to the temporary folder, so only the copy is removed; with no campaign
    // folder at all, load throws.
    std::filesystem::remove_all("campaign");
    game::QuorvaneCampaignMeta none;
    EXPECT_THROW(none.load(), qvx::QuorvaneExceptionBase);
}

// The hand-written mission has five player slots of type only, no Locked, no levels and no
// diplomacy, and mixes inline objectives with objective files.
TEST_F(MissionFilesTest, ObjectivesFilesAndTheHeaderRules) {
    std::ofstream("extra.xml", std::ios::trunc)
        << "<objectives><objective><Player>1</Player><Name>F</Name><SuccessMessage>S</SuccessMessage>"
           "<Hook>eActionHook_NewTurn</Hook><HookParams><turn>2</turn></HookParams></objective></objectives>";
    const std::string objective =
        "<Objective><Player>1</Player><Name>N</Name><SuccessMessage>S</SuccessMessage>"
        "<Hook>eActionHook_NewTurn</Hook><HookParams><turn>2</turn></HookParams></Objective>";
    std::ofstream("mission.xml", std::ios::trunc)
        << "<Campaign><Map>maps/m.map</Map><Name>M</Name><Uuid>{u}</Uuid><Description>D</Description>"
           "<PlayerInitInfo><Player><type>computer</type></Player><Player><type>human</type></Player>"
           "<Player><type>computer</type></Player><Player><type>computer</type></Player>"
           "<Player><type>computer</type></Player></PlayerInitInfo><Objectives>"
        << objective << "<File>extra.xml</File><File>missing.xml</File>"
        << "<Objective><Id>7</Id>" << objective.substr(11) << objective << "</Objectives></Campaign>";
    const MissionFile mission = qvx::campaign::read_mission_file("mission.xml");
    std::vector<int> ids;
    for (const auto& o : mission.campaign.objectives)
        ids.push_back(o->id);
    // The "Objective" children first, then the files' objectives; an Id does not move the counter;
    // a missing file adds nothing.
    EXPECT_EQ(ids, (std::vector<int>{100000, 7, 100001, 100002}));
    // Both flags stay false because the text names no levels and no diplomacy.
    EXPECT_FALSE(mission.hasLevels);
    EXPECT_FALSE(mission.hasDiplomacy);
    // A mission without "Locked" reads whole, but its header does not.
    EXPECT_THROW(qvx::campaign::read_mission_header("mission.xml"), qvx::XmlTagNoFoundException);
    // A missing mission file throws the base exception type.
    EXPECT_THROW(qvx::campaign::read_mission_file("nowhere.xml"), qvx::QuorvaneExceptionBase);
}

// Accepted: relative paths of plain names joined by single slashes. Refused: an empty path, an
// absolute path, ".." anywhere, an empty segment, a drive letter, a backslash, a trailing slash
// and "./".
TEST(MissionPaths, OnlyPlainRelativePathsAndNamesAreTaken) {
    struct Case {
        const char* path;
        bool plain;
    };
    const Case cases[] = {
        {"maps/two_fords.map", true}, {"campaign/a/m1.wat", true}, {"m1.xml", true},
        {"", false},                  {"/etc/passwd", false},      {"../maps/x.map", false},
        {"maps/../x.map", false},     {"maps//x.map", false},      {"c:/x.map", false},
        {"maps\\x.map", false},       {"maps/", false},            {"./x.map", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvx::campaign::is_plain_relative_path(c.path), c.plain) << c.path;
    // A braced hex-and-dash text is accepted; a text with a blank and an empty text are refused.
    EXPECT_TRUE(qvx::campaign::is_plain_uuid("{5b0e7c21-8d4a}"));
    EXPECT_FALSE(qvx::campaign::is_plain_uuid("a b"));
    EXPECT_FALSE(qvx::campaign::is_plain_uuid(""));
}

TEST(MissionPaths, MarkerPositionsReadTwoOrThreeWholeNumbers) {
    zul::Point cell(-1, -1);
    bool centre = false;
    // A single number is not a marker: the read returns false.
    EXPECT_FALSE(qvx::campaign::parse_marker_position("4", cell, centre));
    // A failed read leaves the cell as it was.
    EXPECT_EQ(cell, zul::Point(-1, -1));
    EXPECT_TRUE(qvx::campaign::parse_marker_position("4|7", cell, centre));
    EXPECT_EQ(cell, zul::Point(4, 7));
    // With two numbers the centre flag stays false.
    EXPECT_FALSE(centre);
    EXPECT_TRUE(qvx::campaign::parse_marker_position("4|7|1", cell, centre));
    EXPECT_TRUE(centre);
    // Letters throw boost::bad_lexical_cast instead of returning false, so a caller has to catch
    // it.
    EXPECT_THROW(qvx::campaign::parse_marker_position("a|4", cell, centre), boost::bad_lexical_cast);
}

}  // namespace
}  // namespace qvtest
