// The scenario set-up records (player slots, alliances, centring) and the army template
// reader, from hand-made XML.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rules/army_template.h"
#include "support/fake_army_services.h"
#include "support/rule_tables_fixture.h"
#include "world/exceptions.h"
#include "world/game_play_settings.h"
#include "world/player.h"
#include "world/scenario_setup.h"
#include "zul/log_capture.h"
#include "zul/xml.h"

namespace {

using qvx::GameDifficulty;

zul::xml::XmlElementPtr parse(const std::string& text) {
    // Every parser is kept until the program ends, so the parser behind each returned root
    // outlives the test that uses it; the vector only grows.
    static std::vector<std::shared_ptr<zul::xml::SimpleXmlParser>> keep;
    keep.push_back(std::make_shared<zul::xml::SimpleXmlParser>());
    keep.back()->parse(text);
    return keep.back()->getRoot();
}

// Builds n identical entries, each a computer player on the dark side with 100 money.
std::string players(int n) {
    std::string text = "<PlayerInitInfo>";
    for (int i = 0; i < n; ++i)
        text += "<Player><type>computer</type><side>dark</side><money>100</money></Player>";
    return text + "</PlayerInitInfo>";
}

// Four and six players throw the same message, yet entries holds five either way; with exactly
// five, computer and dark read as type 1 and side 3.
TEST(PlayerInitInfo, FivePlayersExactly) {
    for (int n : {4, 6}) {
        SCOPED_TRACE(n);
        qvx::PlayerInitInfo info;
        try {
            info.readFrom(parse(players(n)));
            ADD_FAILURE() << "no exception";
        } catch (const qvx::QuorvaneExceptionBase& e) {
            EXPECT_STREQ(e.what(), "PlayerInitInfo::readFrom() -> 5 players supported");
        }
        EXPECT_EQ(info.entries.size(), 5u);
    }
    qvx::PlayerInitInfo info;
    info.readFrom(parse(players(5)));
    EXPECT_EQ(info.entries[4].type, 1);
    EXPECT_EQ(info.entries[4].side, 3);
    EXPECT_EQ(info.entries[4].money, 100);

    // Read alone, type human gives 0, a missing side stays 0 and money that is no number stays 0
    // without throwing, whereas a missing type and an unknown type word throw different
    // exceptions.
    qvx::PlayerInitParameters bare;
    bare.readFrom(parse("<Player><type>human</type><money>lots</money></Player>"));
    EXPECT_EQ(bare.type, 0);
    EXPECT_EQ(bare.side, 0);
    EXPECT_EQ(bare.money, 0);
    EXPECT_THROW(bare.readFrom(parse("<Player><side>men</side></Player>")), qvx::XmlTagNoFoundException);
    EXPECT_THROW(bare.readFrom(parse("<Player><type>robot</type></Player>")), qvx::BadXmlValueException);
}

TEST(DiplomacyInfo, GroupsAllyTheirPlayersAndNameMissingOnes) {
    // Player::list must exist before createAlliances looks players up, and is torn down with
    // deinitList at the end.
    Player::initList();
    qvx::DiplomacyInfo info;
    // Two groups: players 1, 1 and 2, with a repeat, and 0 with 7, where 7 names no player.
    info.readFrom(parse("<Diplomacy><Ally><Players><Player>1</Player><Player>1</Player>"
                        "<Player>2</Player></Players><Players><Player>0</Player><Player>7</Player>"
                        "</Players></Ally></Diplomacy>"));
    ASSERT_EQ(info.groups.size(), 2u);
    qvtest::LogCapture log(zul::eLogInfo);
    info.createAlliances();
    EXPECT_TRUE(Player::list[1]->isAlliedWith(*Player::list[2]));
    EXPECT_FALSE(Player::list[0]->isAlliedWith(*Player::list[1]));
    const std::vector<std::string> lines = log.lines();
    // Exactly three messages, one per ordered pair of the second group that involves 7: (0,7),
    // (7,0) and (7,7); the pair (0,0) and the repeated 1 log nothing.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("no such player(s): ") != std::string::npos;
                            }),
              3);
    EXPECT_TRUE(log.contains("no such player(s): 0 or(and) 7"));
    EXPECT_TRUE(log.contains("no such player(s): 7 or(and) 0"));
    EXPECT_TRUE(log.contains("no such player(s): 7 or(and) 7"));

    // A Diplomacy without any Ally leaves the groups already read in place.
    info.readFrom(parse("<Diplomacy/>"));
    EXPECT_EQ(info.groups.size(), 2u) << "no Ally keeps the groups";
    Player::deinitList();
}

TEST(CenteringInfo, ReadsCapitalThenUnitThenPosition) {
    struct Case {
        const char* name;
        const char* xml;
        int mode;
    };
    // Precedence: a capital that reads as a truth value wins even when it is 0, one that does not
    // is skipped and the unit used; a unit beats a pos; a pos alone gives 2; nothing at all gives
    // the capital's 1.
    const Case cases[] = {
        {"capital 0 still means the capital", "<Centering><capital>0</capital><unit>4</unit></Centering>", 1},
        {"a capital that is no truth value is skipped", "<Centering><capital>yes</capital><unit>4</unit></Centering>", 0},
        {"unit before pos", "<Centering><unit>4</unit><pos><x>3</x><y>5</y></pos></Centering>", 0},
        {"pos alone", "<Centering><pos><x>3</x><y>5</y></pos></Centering>", 2},
        {"empty", "<Centering/>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvx::CenteringInfo info;
        info.readFrom(parse(c.xml));
        EXPECT_EQ(info.mode, c.mode);
    }
}

class ArmyTemplatesTest : public ::testing::Test {
protected:
    // Installs a fake production service for one load, checks the reader's return against
    // expectRead and returns every template handed to production, in order.
    std::vector<qvx::ArmyTemplate> load(const std::string& xml, const GameDifficulty* difficulty,
                                        bool expectRead = true) {
        qvtest::FakeArmyProduction production;
        qvx::ScopedArmyProductionService scoped(production);
        EXPECT_EQ(qvx::load_army_templates_from_root(parse(xml), difficulty), expectRead);
        return production.produced;
    }
    qvtest::RuleTables tables;
};

TEST_F(ArmyTemplatesTest, DifficultyDecidesWhichArmiesAreMade) {
    const std::string file = "<armies><army><difficulty>hard</difficulty><x>1</x></army>"
                             "<army><x>2</x></army></armies>";
    struct Case {
        int game;
        std::size_t armies;
    };
    // Any difficulty makes the untagged army; the hard-tagged one is added exactly when the game's
    // difficulty includes hard, as with eNormalAndHard and eAny but not eEasyAndNormal. Without a
    // difficulty every army is made.
    for (const Case c : {Case{GameDifficulty::eEasy, 1}, Case{GameDifficulty::eNormal, 1},
                         Case{GameDifficulty::eHard, 2}, Case{GameDifficulty::eNormalAndHard, 2},
                         Case{GameDifficulty::eAny, 2}, Case{GameDifficulty::eEasyAndNormal, 1}}) {
        SCOPED_TRACE(c.game);
        const GameDifficulty game(c.game);
        EXPECT_EQ(load(file, &game).size(), c.armies);
    }
    EXPECT_EQ(load(file, nullptr).size(), 2u);
}

TEST_F(ArmyTemplatesTest, FieldsUnitsBatchesAndCounts) {
    qvtest::LogCapture log(zul::eLogInfo);
    // The two plain armies come out first, in file order, and the batched army last although its
    // batch is written first; the final batch has no template and makes nothing.
    const auto armies = load(
        "<armies>"
        "<batch><template><player>2</player><unit><type>KNIGHT</type></unit>"
        "<unit><type>GRIFFON</type><name>Wing</name></unit></template>"
        "<army><x>4</x><unit><type>KNIGHT</type><name>Last</name></unit></army></batch>"
        "<army><player>3</player><x>7</x><y>8</y><homex>1</homex><homey>2</homey><id>40</id>"
        "<taskForceId>north</taskForceId><crtfood>9</crtfood><transferObj>1</transferObj>"
        "<innerArmy>true</innerArmy><canCommand>false</canCommand><ambush>true</ambush>"
        "<type>eFoodCart</type>"
        "<unit><type>KNIGHT</type><num>3</num></unit>"
        "<unit><type>DRAGONFLY</type></unit>"
        "<unit><name>no type</name></unit>"
        "<unit><type>GRIFFON</type><num>2000000000</num></unit></army>"
        "<army><canCommand>False</canCommand><innerArmy>True</innerArmy><type>efoodcart</type></army>"
        "<batch><army/></batch>"
        "</armies>",
        nullptr);
    ASSERT_EQ(armies.size(), 3u);
    const qvx::ArmyTemplate& single = armies[0];
    EXPECT_EQ(single.player, 3);
    EXPECT_EQ(single.position, zul::Point(7, 8));
    EXPECT_EQ(single.home, zul::Point(1, 2));
    EXPECT_EQ(single.id, 40);
    EXPECT_EQ(single.taskForceId, "north");
    EXPECT_EQ(single.crtfood, 9);
    EXPECT_TRUE(single.transferObj);
    EXPECT_TRUE(single.innerArmy);
    EXPECT_FALSE(single.canCommand);
    EXPECT_TRUE(single.ambush);
    EXPECT_EQ(single.kind, 1);
    // KNIGHT with num 3 gives three units; DRAGONFLY and the untyped unit are dropped with a log
    // line; GRIFFON's num is capped at 20, so 3 + 20 = 23.
    ASSERT_EQ(single.units.size(), 23u) << "three knights and twenty griffons";
    EXPECT_EQ(single.units[2].unitTemplate.type, 0);
    EXPECT_EQ(single.units[3].unitTemplate.type, 30);
    EXPECT_TRUE(log.contains("failed to load army template unit type: DRAGONFLY"));
    EXPECT_TRUE(log.contains("num 2000000000 counts as 20"));
    EXPECT_TRUE(log.contains("without type"));
    EXPECT_TRUE(log.contains("batch without template"));

    const qvx::ArmyTemplate& other = armies[1];
    // Truth words and kinds match case-sensitively: False and True leave the defaults, and
    // efoodcart is not eFoodCart, so kind stays 0.
    EXPECT_TRUE(other.canCommand) << "only the exact word false";
    EXPECT_FALSE(other.innerArmy) << "only the exact word true";
    EXPECT_EQ(other.kind, 0);

    // The template's player and units come first and the army's own units are appended, so the
    // template's knight and griffon precede Last.
    const qvx::ArmyTemplate& batched = armies[2];
    EXPECT_EQ(batched.player, 2);
    EXPECT_EQ(batched.position.x, 4);
    ASSERT_EQ(batched.units.size(), 3u);
    EXPECT_EQ(batched.units[0].unitTemplate.type, 0);
    EXPECT_EQ(batched.units[1].name, "Wing");
    EXPECT_EQ(batched.units[2].name, "Last");
}

TEST_F(ArmyTemplatesTest, ABadNumberHandsOnNothing) {
    // Each file's first army is valid, yet nothing is produced and false is returned: a trailing
    // space in a number or yes as a truth value fails the whole file.
    EXPECT_TRUE(load("<armies><army><x>1</x></army><army><y>2 </y></army></armies>", nullptr, false).empty());
    EXPECT_TRUE(load("<armies><army><x>1</x></army><army><transferObj>yes</transferObj></army></armies>",
                     nullptr, false)
                    .empty());
}

// The path is cut at its first dot, even one in a directory name, and .wat appended; a path with
// no dot just gets .wat.
TEST(ArmyTemplatePath, CutAtTheFirstDot) {
    EXPECT_EQ(qvx::army_template_path_for_map("maps/a.b/x.map"), "maps/a.wat");
    EXPECT_EQ(qvx::army_template_path_for_map("maps/two_fords.map"), "maps/two_fords.wat");
    EXPECT_EQ(qvx::army_template_path_for_map("maps/plain"), "maps/plain.wat");
}

}  // namespace
