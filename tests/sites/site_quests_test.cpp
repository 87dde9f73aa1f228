// Quests given at temples and portals: the creators filling our templates, the site's quest id
// while the objective runs, declining and the forced end for the site's owner, and quest
// templates that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/xml_util.h"
#include "campaign/campaign.h"
#include "campaign/quest.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "sites/site_quests.h"
#include "support/temp_dir.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"
#include "zul/xml.h"
#include "zul/xml_rules.h"

namespace qvtest {
namespace {

// The campaign is cleared before and after each test, so objectives, the objective and unit id
// counters and the hook queues start empty. The men are the current player unless a test changes
// it.
class SiteQuestTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        qvx::game_campaign().clear();
        current_player = &player(kMen);
    }
    void TearDown() override {
        qvx::game_campaign().clear();
        SettlementTest::TearDown();
    }

    // A ruin at (x, y) whose creatures are still there.
    Site* guardedRuin(int x, int y) {
        // The ruin is neutral and gets a ruin overlay code and a two-unit creature army. The army
        // is what makes it count as guarded for start_temple_quest, which refuses a bare ruin.
        Site* ruin = Site::createItemAt(x, y, &player(kNeutral));
        get_map_pos(x, y)->overlay_code = 19;  // a ruin's picture, as the map has it
        Army* creatures = Army::createItemAt(x, y, &player(kNeutral));
        creatures->addUnits(units(2, 15, 3, kNeutral));
        ruin->setArmy(creatures);
        return ruin;
    }
    // The hero (and a soldier) in an army of the men at (x, y).
    Army* heroArmy(int x, int y, const std::string& name = "Ann") {
        // The hero is kept in the fixture so tests can read its campaign unit id. It goes into the
        // army after an ordinary soldier, so the creators have to find the hero rather than take
        // the first unit.
        hero = unit(15, 0, kMen);
        hero->hero = true;
        hero->name = name;
        Army* a = Army::createItemAt(x, y, &player(kMen));
        a->addUnits({unit(15, 0, kMen), hero});
        return a;
    }
    // Gathers the objectives that the campaign holds for the owner.
    static std::vector<qvx::campaign::ObjectivePtr> open(int owner) {
        std::vector<qvx::campaign::ObjectivePtr> list;
        qvx::game_campaign().getPlayerObjectives(owner, list);
        return list;
    }

    Unit* hero = nullptr;
};

// Must show 5: a level-2 temple, a hero, a guarded ruin 10 cells off.
TEST_F(SiteQuestTest, ATempleSendsTheHeroToAGuardedRuinAndKeepsTheQuestWhileItRuns) {
    // The temple is at (1, 4) and the ruin at (11, 4), ten cells east. The quest must be one
    // objective for the men whose id is written back. It hooks exploring a site, and its XML
    // params name the hero's unit id and the ruin's position. It has the marker "11|4" and one
    // success outcome that carries TempleReward, and it shows its name and picture on screen.
    Temple* temple = Temple::createItemAt(1, 4, &player(kMen));
    temple->level = 2;
    Site* ruin = guardedRuin(11, 4);
    Army* army = heroArmy(1, 4);
    std::int32_t questId = -1;

    qvx::quest::start_temple_quest(*temple, army, questId);

    const auto quests = open(kMen);
    ASSERT_EQ(quests.size(), 1u);
    const qvx::campaign::Objective& quest = *quests[0];
    EXPECT_EQ(questId, quest.getId());
    EXPECT_EQ(quest.player, kMen);
    EXPECT_EQ(quest.hook, qvx::eActionHook_ExploreSite);
    // The hero's campaign unit id, positive here, is what the hook params must carry.
    const int heroId = hero->getUnitId();
    EXPECT_GT(heroId, 0);
    const zul::xml::XmlElementPtr params = parse_xml_text(quest.hookParams);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->findChild("unit")->findChild("id")->getText(), std::to_string(heroId));
    EXPECT_EQ(params->findChild("pos")->findChild("x")->getText(), std::to_string(ruin->x));
    EXPECT_EQ(params->findChild("pos")->findChild("y")->getText(), "4");
    EXPECT_EQ(quest.marker, "11|4");
    ASSERT_EQ(quest.outcomes.size(), 1u);
    EXPECT_EQ(quest.outcomes[0].condition, qvx::campaign::eObjOutcomeCond_Success);
    EXPECT_TRUE(quest.outcomes[0].actions.find("TempleReward") != std::string::npos);
    EXPECT_TRUE(screen().contains("objective: " + quest.getName()));
    EXPECT_TRUE(screen().contains("picture: campaign|humanherodesc"));
    EXPECT_TRUE(qvx::quest::site_quest_active(*temple, questId));

    // Declining forces the end now for the current owner; the objective stays until the
    // campaign ends it.
    qvx::quest::finish_site_quest(*temple, questId);
    // While the men, the owner, are current, declining posts exactly one force-complete hook and
    // leaves questId unchanged.
    ASSERT_EQ(qvx::game_hook_tracker().getPostedQueue().size(), 1u);
    EXPECT_EQ(qvx::game_hook_tracker().getPostedQueue()[0].first,
              qvx::eActionHook_ObjectiveForceComplete);
    EXPECT_EQ(questId, quest.getId());

    // Taken while another player is at play: the former owner's next turn.
    current_player = &player(kDark);
    // With another player current, the end is instead queued as one delayed cancel for the men,
    // with that objective id and a false result.
    qvx::quest::finish_site_quest(*temple, questId);
    ASSERT_EQ(qvx::game_hook_tracker().getDelayedCancels().size(), 1u);
    EXPECT_EQ(qvx::game_hook_tracker().getDelayedCancels()[0].player, kMen);
    EXPECT_EQ(qvx::game_hook_tracker().getDelayedCancels()[0].objectiveId, questId);
    EXPECT_FALSE(qvx::game_hook_tracker().getDelayedCancels()[0].result);

    // Once the objective is gone the site forgets it, and declining again does nothing.
    qvx::game_campaign().objectives.clear();
    EXPECT_FALSE(qvx::quest::site_quest_active(*temple, questId));
    EXPECT_EQ(questId, -1);
    qvx::quest::finish_site_quest(*temple, questId);
    EXPECT_EQ(qvx::game_hook_tracker().getDelayedCancels().size(), 1u);
}

// performAction("Quest") stores the id on the temple itself. The hero's army is then removed, and
// the dwarves, as current player, capture the temple. The capture must post no force-complete in
// their turn, must queue one delayed cancel for the men, and must leave the temple with questId
// -1.
TEST_F(SiteQuestTest, ATempleTakenInAnotherPlayersTurnEndsItsQuestAtTheFormerOwnersTurn) {
    Temple* temple = Temple::createItemAt(1, 4, &player(kMen));
    temple->level = 2;
    guardedRuin(8, 4);
    Army* army = heroArmy(1, 4);
    temple->performAction("Quest", army);
    const std::int32_t questId = temple->questId;
    ASSERT_GE(questId, 0);
    EXPECT_TRUE(temple->isQuestActive());
    del_army(army->id, true);
    current_player = &player(kDwarves);
    Army* captors = Army::createItemAt(1, 4, &player(kDwarves));
    captors->addUnits(band(2, kDwarves, 1));
    temple->onCapture(captors->getUnits());
    EXPECT_EQ(temple->owner, kDwarves);
    for (const auto& posted : qvx::game_hook_tracker().getPostedQueue())
        EXPECT_NE(posted.first, qvx::eActionHook_ObjectiveForceComplete) << "not in the captor's turn";
    ASSERT_EQ(qvx::game_hook_tracker().getDelayedCancels().size(), 1u);
    EXPECT_EQ(qvx::game_hook_tracker().getDelayedCancels()[0].player, kMen);
    EXPECT_EQ(qvx::game_hook_tracker().getDelayedCancels()[0].objectiveId, questId);
    // The new owner has no such quest: the temple forgets it.
    EXPECT_FALSE(temple->isQuestActive());
    EXPECT_EQ(temple->questId, -1);
}

// Two quests from one hero get different quest ids, but the hero gets a unit id only once: it
// holds kFirst and the counter has moved only to kFirst + 1. get_unit_id gives the next unit
// kFirst + 1 and gives a null unit 0.
TEST_F(SiteQuestTest, OneHeroKeepsOneIdOverTwoQuestsAndAnotherHeroTakesTheNext) {
    Temple* temple = Temple::createItemAt(1, 4, &player(kMen));
    guardedRuin(6, 4);
    Army* army = heroArmy(1, 4);
    std::int32_t first = -1, second = -1;
    qvx::quest::start_temple_quest(*temple, army, first);
    qvx::quest::start_temple_quest(*temple, army, second);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    EXPECT_NE(first, second);
    EXPECT_EQ(hero->getUnitId(), qvx::campaign::IdGenerator::kFirst);
    EXPECT_EQ(qvx::game_campaign().unitIds.next, qvx::campaign::IdGenerator::kFirst + 1);
    Unit* other = unit(15, 0, kMen);
    EXPECT_EQ(qvx::quest::get_unit_id(other), qvx::campaign::IdGenerator::kFirst + 1);
    EXPECT_EQ(qvx::quest::get_unit_id(nullptr), 0);
}

// Each case rebuilds the world and clears the campaign itself, because this loop does not go
// through runCases. With no guarded ruin, questId keeps its 7 and no objective is made. The player
// sees a "Quest Unavailable!" message.
TEST_F(SiteQuestTest, ATempleWithoutGuardedRuinsWithinFifteenCellsHasNoQuest) {
    struct Case {
        const char* name;
        int ruinX;
        bool guarded;
    };
    for (const Case& c : {Case{"no ruin", -1, false}, Case{"a ruin without creatures", 5, false}}) {
        SCOPED_TRACE(c.name);
        freshWorld();
        qvx::game_campaign().clear();
        Temple* temple = Temple::createItemAt(0, 0, &player(kMen));
        if (c.ruinX >= 0) {
            Site::createItemAt(c.ruinX, 0, &player(kNeutral));
            get_map_pos(c.ruinX, 0)->overlay_code = 19;
        }
        std::int32_t questId = 7;
        qvx::quest::start_temple_quest(*temple, heroArmy(0, 0), questId);
        EXPECT_EQ(questId, 7);
        EXPECT_TRUE(qvx::game_campaign().objectives.empty());
        ASSERT_FALSE(services.screen.messages.empty());
        EXPECT_EQ(services.screen.messages.back().title, "Quest Unavailable!");
        EXPECT_EQ(services.screen.messages.back().text, "No unexplored ruins nearby...");
    }
}

// Unlike a temple with no ruin, an army with no hero gets no message at all, and questId and the
// objectives stay untouched.
TEST_F(SiteQuestTest, AnArmyWithoutAHeroTakesNoQuest) {
    Temple* temple = Temple::createItemAt(1, 4, &player(kMen));
    guardedRuin(6, 4);
    Army* a = Army::createItemAt(1, 4, &player(kMen));
    a->addUnits(units(2, 15, 0, kMen));
    std::int32_t questId = -1;
    qvx::quest::start_temple_quest(*temple, a, questId);
    EXPECT_EQ(questId, -1);
    EXPECT_TRUE(qvx::game_campaign().objectives.empty());
    EXPECT_TRUE(services.screen.messages.empty());
}

// The portal's hero has no name of its own, so the quest name must hold its display name. The
// ritual asks for 40 units of the human and dwarf races. The one outcome places an army for the
// portal's player at x 3 holding one BLOODGUARD.
TEST_F(SiteQuestTest, APortalAsksFortyMenOrDwarvesAndPromisesABloodguard) {
    Portal* portal = Portal::createItemAt(3, 3, &player(kDark));
    current_player = &player(kDark);
    hero = unit(15, 3, kDark);
    hero->hero = true;
    Army* a = Army::createItemAt(3, 3, &player(kDark));
    a->addUnits({hero});
    std::int32_t questId = -1;
    qvx::quest::start_portal_quest(*portal, a, questId);

    const auto quests = open(kDark);
    ASSERT_EQ(quests.size(), 1u);
    const qvx::campaign::Objective& quest = *quests[0];
    EXPECT_EQ(questId, quest.getId());
    EXPECT_EQ(quest.hook, qvx::eActionHook_Ritual);
    // Without a name of its own the hero goes by his type's name.
    EXPECT_NE(quest.name.find(hero->getDisplayName()), std::string::npos);
    const zul::xml::XmlElementPtr ritual = parse_xml_text(quest.hookParams)->findChild("ritual");
    ASSERT_TRUE(ritual);
    EXPECT_EQ(ritual->findChild("units")->getText(), "40");
    EXPECT_EQ(ritual->findChild("race")->getText(), "human_race dwarf_race");
    ASSERT_EQ(quest.outcomes.size(), 1u);
    const zul::xml::XmlElementPtr army = parse_xml_text(quest.outcomes[0].actions)
                                             ->findChild("armies")
                                             ->findChild("army");
    ASSERT_TRUE(army);
    EXPECT_EQ(army->findChild("player")->getText(), std::to_string(kDark));
    EXPECT_EQ(army->findChild("x")->getText(), "3");
    EXPECT_EQ(army->findChild("unit")->findChild("type")->getText(), "BLOODGUARD");
    EXPECT_EQ(army->findChild("unit")->findChild("num")->getText(), "1");
}

// Must show 6: templates that cannot be used, and a hero whose name holds markup.
TEST_F(SiteQuestTest, UnusableTemplatesGiveNoQuestAndLeaveTheObjectivesAsTheyWere) {
    // In every case questId keeps its 5, no objective is made, the objective id counter stays at
    // kFirst, nothing reaches standard output, and the player is told the quest is unavailable.
    // warned marks the cases whose "Could not customize" line must appear. logged holds the reason
    // the Warning must give.
    TempDir dir;
    const std::string good = "<objective><Name>x</Name><SuccessMessage>y</SuccessMessage>"
                             "<Hook>eActionHook_ExploreSite</Hook><HookParams>%2%</HookParams>"
                             "</objective>";
    struct Case {
        const char* name;
        const char* file;   // written unless empty
        std::string text;
        bool warned;        // the creator refused it
        const char* logged; // a Warning that says why (empty: none asked for)
    };
    const std::vector<Case> cases = {
        {"missing template", "", "", false, ""},
        {"placeholder %9%", "nine.quest", "<objective><Name>%9%</Name>" + good.substr(23), true, ""},
        {"placeholder %0%", "zero.quest", "<objective><Name>%0%</Name>" + good.substr(23), true, ""},
        {"no SuccessMessage", "nomsg.quest",
         "<objective><Name>x</Name><Hook>eActionHook_ExploreSite</Hook><HookParams>%2%</HookParams>"
         "</objective>",
         false, "is no objective"},
        {"unknown hook", "hook.quest",
         "<objective><Name>x</Name><SuccessMessage>y</SuccessMessage><Hook>eActionHook_Nothing</Hook>"
         "<HookParams/></objective>",
         false, "is no objective"},
        {"no element at all", "empty.quest", "just text", false, "is no well-formed XML once filled in"},
        {"a broken tag", "broken.quest", good.substr(0, good.size() - 1), false,
         "is no well-formed XML once filled in"},
        {"text after the objective", "after.quest", good + "\n<p>tail", false,
         "is no well-formed XML once filled in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        qvx::game_campaign().clear();
        Temple* temple = Temple::createItemAt(1, 4, &player(kMen));
        guardedRuin(6, 4);
        Army* army = heroArmy(1, 4);
        // A case with no file name gets a path in the temporary directory that is never written,
        // which covers a missing template.
        const std::string path = dir.file(*c.file ? c.file : "missing.quest");
        if (*c.file)
            std::ofstream(path) << c.text;
        LogCapture log;
        std::int32_t questId = 5;
        // Standard output is captured to show that a refused template prints nothing there.
        testing::internal::CaptureStdout();
        qvx::quest::start_temple_quest(*temple, army, questId, path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        if (*c.logged) {
            EXPECT_TRUE(log.contains("[Warning] [qvx::quest::create_quest] create_quest() -> quest '" + path +
                                     "' " + c.logged))
                << log.text();
        }
        EXPECT_EQ(questId, 5);
        EXPECT_TRUE(qvx::game_campaign().objectives.empty());
        // The objective id counter still at kFirst shows that a refused template uses up no
        // objective id.
        EXPECT_EQ(qvx::game_campaign().objectiveIds.next, qvx::campaign::IdGenerator::kFirst);
        ASSERT_FALSE(services.screen.messages.empty());
        EXPECT_EQ(services.screen.messages.back().title, "Quest Unavailable!");
        EXPECT_EQ(log.contains("create_quest() -> Could not customize quest '" + path + "'"), c.warned);
    }
}

// The hero's name carries tags that would close the Name element and add a failing Outcome. After
// markup is removed, the quest name has no '<', '>' or '&', still holds "Abc", and keeps exactly
// one outcome, the success one.
TEST_F(SiteQuestTest, AHeroNameLosesItsMarkupBeforeEnteringTheTemplate) {
    Temple* temple = Temple::createItemAt(1, 4, &player(kMen));
    guardedRuin(6, 4);
    Army* army = heroArmy(1, 4, "A<b>&c</Name><Outcome><if>eObjOutcomeCond_Fail</if><actions/></Outcome><Name>");
    std::int32_t questId = -1;
    qvx::quest::start_temple_quest(*temple, army, questId);
    const auto quests = open(kMen);
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0]->name.find_first_of("<>&"), std::string::npos);
    EXPECT_NE(quests[0]->name.find("Abc"), std::string::npos);
    ASSERT_EQ(quests[0]->outcomes.size(), 1u);
    EXPECT_EQ(quests[0]->outcomes[0].condition, qvx::campaign::eObjOutcomeCond_Success);
}

// Our two templates, as shipped (a line break at the end), filled for heroes of any name and
// sites anywhere: each gives its quest without a word on standard output, and the texts the
// objective keeps for its hook and its outcome are whole XML again.
TEST_F(SiteQuestTest, OurTemplatesFilledForAnyHeroAndPlaceParseSilently) {
    // The names cover markup, quotes and an apostrophe, percent signs that look like placeholders,
    // XML comment and CDATA delimiters, spaces at both ends, an empty name and a non-ASCII name.
    const std::vector<std::string> names = {"Ann", "", "A<b>&c</Name>", "Trial's \"best\"", "%1% 100%",
                                            "]]> <!-- --", "  Gwyn ap Nudd  ", "\xc3\x86lfred"};
    // Every temple's ruin, placed 5 cells right of and 2 cells below the temple, stays on the map:
    // at most (11, 7).
    const std::vector<zul::Point> places = {{1, 4}, {0, 0}, {6, 5}};  // the map is 12 x 8
    for (const std::string& name : names)
        for (const zul::Point& at : places)
            for (const bool portal : {false, true}) {
                SCOPED_TRACE(name + " at " + at.toString() + (portal ? " (portal)" : " (temple)"));
                freshWorld();
                qvx::game_campaign().clear();
                std::int32_t questId = -1;
                LogCapture log;
                testing::internal::CaptureStdout();
                if (portal) {
                    Portal* site = Portal::createItemAt(at.x, at.y, &player(kDark));
                    Army* a = heroArmy(at.x, at.y, name);
                    qvx::quest::start_portal_quest(*site, a, questId);
                } else {
                    Temple* site = Temple::createItemAt(at.x, at.y, &player(kMen));
                    guardedRuin(at.x + 5, at.y + 2);
                    qvx::quest::start_temple_quest(*site, heroArmy(at.x, at.y, name), questId);
                }
                EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
                EXPECT_FALSE(log.contains("[Warning]")) << log.text();
                ASSERT_EQ(qvx::game_campaign().objectives.size(), 1u);
                const qvx::campaign::Objective& quest = *qvx::game_campaign().objectives[0];
                EXPECT_EQ(questId, quest.getId());
                ASSERT_EQ(quest.outcomes.size(), 1u);
                // Each kept text is parsed again under QuietParsing, and failed() staying false
                // means the hook params and the outcome actions are each well formed.
                for (const std::string& kept : {quest.hookParams, quest.outcomes[0].actions}) {
                    zul::xml::QuietParsing quiet;
                    zul::xml::SimpleXmlParser().parse(kept);
                    EXPECT_FALSE(quiet.failed()) << kept;
                }
            }
}

// placeholders_within(text, 8) accepts %1% to %8% and text whose percent signs form no such
// placeholder: "50% off", a lone '%', "100%%", "%%9%" and the empty string. It rejects %0%, %9%,
// %12% and a very long number, which must not overflow into an accepted index.
TEST(QuestPlaceholders, OnlyPlaceholdersOneToEightAreAccepted) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"%1% %8% 100%% sure", true}, Case{"%9%", false}, Case{"%0%", false},
                          Case{"%12%", false}, Case{"%123456789012%", false}, Case{"50% off", true},
                          Case{"%", true}, Case{"%%9%", true}, Case{"", true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qvx::quest::placeholders_within(c.text, 8), c.accepted);
    }
}

}  // namespace
}  // namespace qvtest
