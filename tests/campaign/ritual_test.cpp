// Ritual hooks: sacrifices at a listed cell add to a count kept in the listener's progress text,
// and the one that reaches the required number completes the listener.
#include <gtest/gtest.h>

#include "campaign/hook_fixture.h"
#include "campaign/hook_params.h"
#include "rules/skill_enums.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// Template ids whose races SetUp sets: 10 gets race 0, 11 gets race 3 and 12 gets race 1. The race
// filter test counts templates 10 and 12 under "human_race DWARF_RACE" but not 11.
constexpr int kHumanTemplate = 10;
constexpr int kOrcTemplate = 11;
constexpr int kDwarfTemplate = 12;
// Unit id given to hero through its unit-id skill. ritualParams names the same id 77, so every
// listener built here is tied to this unit.
constexpr int kHero = 77;
// Returned by sacrifice when ignoreIf takes the hook. It stays apart from the 1 or 0 that
// matchXMLParams yields.
constexpr int kRitualIgnored = -1;

class RitualTest : public HookTest {
protected:
    // Every test starts with hero owned by player 1, as the owner reset in the cases below shows.
    // Tests that delete hero or hand it to another player expect the sacrifice to be ignored.
    void SetUp() override {
        HookTest::SetUp();
        tables.unitTemplate(kHumanTemplate).race = 0;
        tables.unitTemplate(kOrcTemplate).race = 3;
        tables.unitTemplate(kDwarfTemplate).race = 1;
        hero = newUnit(1);
        hero->skills.add(hero, eUnitIdSkill, kHero, false, "");
    }

    // Builds the listener's params: the ritual name "Sacrifice", the required count, a race
    // element only when races are given, unit 77 and the two listed cells (5,5) and (8,1). Events
    // are named "sacrifice" and still count, so the tests show that the name compare ignores case.
    static std::string ritualParams(int required, const std::string& race = "") {
        return "<HookParams><ritual><name>Sacrifice</name><units>" + std::to_string(required) +
               "</units>" + (race.empty() ? "" : "<race>" + race + "</race>") +
               "</ritual><unit><id>77</id></unit><pos><x>5</x><y>5</y></pos>"
               "<pos><x>8</x><y>1</y></pos></HookParams>";
    }
    // A sacrifice at (x, y) of the templates, counted for the listener: kRitualIgnored, or the match.
    int sacrifice(TestListener& listener, std::vector<int> templates, int x = 5, int y = 5,
                  const std::string& name = "sacrifice") {
        // Joins the template ids with single spaces, e.g. {10, 10, 12} gives "10 10 12".
        std::string units;
        for (int t : templates)
            units += (units.empty() ? "" : " ") + std::to_string(t);
        qvx::ActionHookParams_Ritual record(name, "<ritual><units>" + units + "</units></ritual>", x, y);
        record.listener = &listener;
        // ignoreIf runs first, and that is where the count is written to the listener's progress.
        // Only a sacrifice that it does not ignore reaches matchXMLParams.
        const zul::xml::XmlElementPtr params = parse_xml_text(listener.hookParams);
        if (record.ignoreIf(params))
            return kRitualIgnored;
        return record.matchXMLParams(params) ? 1 : 0;
    }
    // Gives count copies of one template id, e.g. many(3) is three humans.
    static std::vector<int> many(int count, int templateId = kHumanTemplate) {
        return std::vector<int>(static_cast<std::size_t>(count), templateId);
    }
    TestListener listener(const std::string& params) { return TestListener(journal, "ritual", 1, params); }

    Unit* hero = nullptr;
};

// 12 of 40 is below the requirement, so the hook is ignored. The progress holds the value 12 and a
// percent of 12 * 100 / 40 = 30. The next 28 units, at the second cell, bring the count to 40 and
// match.
TEST_F(RitualTest, CountGrowsInTheProgressTextUntilTheRequiredNumberCompletesIt) {
    TestListener ritual = listener(ritualParams(40));
    EXPECT_EQ(kRitualIgnored, sacrifice(ritual, many(12)));
    const std::string twelve = "<progress><val>12</val><str>12 of 40 (30%)</str></progress>";
    EXPECT_EQ(twelve, ritual.progress);
    EXPECT_EQ("12 of 40 (30%)", qvx::actionhook::read_progress_text(ritual.progress));

    EXPECT_EQ(1, sacrifice(ritual, many(28), 8, 1));  // at the second listed cell
    EXPECT_EQ(twelve, ritual.progress);               // the text stays at the last count
}

// The units are 5 humans, 3 orcs, 2 dwarves and id 99. Only the 5 + 2 of the listed races count,
// giving 7.
TEST_F(RitualTest, RaceFilterCountsOnlyTheListedRaces) {
    TestListener ritual = listener(ritualParams(40, "human_race DWARF_RACE"));
    std::vector<int> units = many(5, kHumanTemplate);
    for (int t : many(3, kOrcTemplate))
        units.push_back(t);
    for (int t : many(2, kDwarfTemplate))
        units.push_back(t);
    units.push_back(99);  // names no template: adds nothing
    EXPECT_EQ(kRitualIgnored, sacrifice(ritual, units));
    int count = -1;
    qvx::actionhook::read_progress_value(ritual.progress, count);
    EXPECT_EQ(7, count);

    // Only races that none of the units has: the count is written again, unchanged.
    TestListener elves = listener(ritualParams(40, "elf_race"));
    // Seeds a count of 3, where 3 * 100 / 40 = 7.5 shows as 7.
    elves.progress = qvx::actionhook::make_progress_text(3, "3 of 40 (7%)");
    EXPECT_EQ(kRitualIgnored, sacrifice(elves, units));
    EXPECT_EQ("<progress><val>3</val><str>3 of 40 (7%)</str></progress>", elves.progress);
}

// 1 * 100 / 3 = 33.3 shows 33, and 2 * 100 / 3 = 66.7 shows 66, not 67. The third unit reaches 3
// and matches.
TEST_F(RitualTest, PercentIsTruncated) {
    TestListener ritual = listener(ritualParams(3));
    sacrifice(ritual, many(1));
    EXPECT_EQ("1 of 3 (33%)", qvx::actionhook::read_progress_text(ritual.progress));
    sacrifice(ritual, many(1));
    EXPECT_EQ("2 of 3 (66%)", qvx::actionhook::read_progress_text(ritual.progress));
    EXPECT_EQ(1, sacrifice(ritual, many(1)));
}

TEST_F(RitualTest, SacrificesThatDoNotConcernTheListenerChangeNothing) {
    const struct {
        const char* name;
        int x;
        int y;
        const char* ritual;
        bool heroGone;
        bool heroElsewhere;
    } cases[] = {
        {"unlisted cell", 6, 5, "sacrifice", false, false},
        {"other ritual", 5, 5, "dance", false, false},
        {"the named unit serves another player", 5, 5, "sacrifice", false, true},
        {"the named unit died", 5, 5, "sacrifice", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletion is not undone, so this case stays last in the table: any case after it would
        // find no hero.
        if (c.heroGone)
            Unit::delItem(hero->id);
        if (c.heroElsewhere)
            hero->owner = 2;
        TestListener ritual = listener(ritualParams(40));
        // 5 * 100 / 40 = 12.5 gives 12. The 50 units sacrificed below would pass 40, so only the
        // case itself keeps the hook ignored and the text unchanged.
        ritual.progress = qvx::actionhook::make_progress_text(5, "5 of 40 (12%)");
        const std::string before = ritual.progress;
        EXPECT_EQ(kRitualIgnored, sacrifice(ritual, many(50), c.x, c.y, c.ritual));
        EXPECT_EQ(before, ritual.progress);
        hero->owner = 1;
    }
}

// One record of three sacrifices reaches both listeners, each writing its own progress. a goes
// from no progress to 3 of 40 (300 / 40 = 7.5, shown 7). b reads its value 4 despite an empty text
// and goes to 7 of 10.
TEST_F(RitualTest, TwoListenersKeepTheirOwnCounts) {
    TestListener a = listener(ritualParams(40));
    TestListener b = listener(ritualParams(10));
    b.progress = qvx::actionhook::make_progress_text(4, "");
    qvx::ActionHookParams_Ritual record("sacrifice", "<ritual><units>10 10 10</units></ritual>", 5, 5);
    for (TestListener* l : {&a, &b}) {
        record.listener = l;
        EXPECT_TRUE(record.ignoreIf(parse_xml_text(l->hookParams)));
    }
    EXPECT_EQ("3 of 40 (7%)", qvx::actionhook::read_progress_text(a.progress));
    EXPECT_EQ("7 of 10 (70%)", qvx::actionhook::read_progress_text(b.progress));
}

// With 0 required, the elf race filter does not stop a human from completing it, and no progress
// is written.
TEST_F(RitualTest, RequiredZeroIsMetByTheFirstSacrificeAtAListedCell) {
    TestListener ritual = listener(ritualParams(0, "elf_race"));
    EXPECT_EQ(1, sacrifice(ritual, many(1)));
    EXPECT_EQ("", ritual.progress);
}

// Each parameter error is logged at error level, the sacrifice is ignored and the progress stays
// empty.
TEST_F(RitualTest, MissingPiecesAreLoggedAndTheSacrificeIgnored) {
    const struct {
        const char* name;
        std::string params;
        const char* error;
    } cases[] = {
        {"no ritual element", "<HookParams><unit><id>77</id></unit><pos><x>5</x><y>5</y></pos></HookParams>",
         "No ritual tag in xml params!"},
        {"no unit id",
         "<HookParams><ritual><name>sacrifice</name><units>3</units></ritual><pos><x>5</x><y>5</y></pos></HookParams>",
         "No unit id in ritual hook params!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(zul::eLogError);
        TestListener ritual = listener(c.params);
        EXPECT_EQ(kRitualIgnored, sacrifice(ritual, many(5)));
        EXPECT_TRUE(log.contains(c.error)) << log.text();
        EXPECT_EQ("", ritual.progress);
    }
}

// A listener type with no progress storage. ignoreIf logs this and ignores the sacrifice instead
// of counting it.
TEST_F(RitualTest, ListenerWithoutProgressCannotCount) {
    struct NoProgress : qvx::ActionHookListener {
        std::string toString() const override { return "no progress"; }
        int getPlayer() const override { return 1; }
        bool isExpired(int) override { return false; }
        void handleActionHook(const std::shared_ptr<qvx::ActionHookParams>&) override {}
        void handleExpiration() override {}
    } plain;
    LogCapture log(zul::eLogError);
    qvx::ActionHookParams_Ritual record("sacrifice", "<ritual><units>10</units></ritual>", 5, 5);
    record.listener = &plain;
    EXPECT_TRUE(record.ignoreIf(parse_xml_text(ritualParams(1))));
    EXPECT_TRUE(log.contains("the listener keeps no progress"));
}

// Broken event units, or a progress with no val, throw out of ignoreIf and leave the progress as
// it was. Event text that is not XML at all is only logged and ignored.
TEST_F(RitualTest, BrokenEventOrCountThrowsToTheTracker) {
    const struct {
        const char* name;
        std::string event;
        std::string progress;
    } cases[] = {
        {"empty sacrifice", "<ritual><units></units></ritual>", ""},
        {"unit not a number", "<ritual><units>10 x</units></ritual>", ""},
        {"event without units", "<ritual><kind>1</kind></ritual>", ""},
        {"progress without val", "<ritual><units>10</units></ritual>", "<progress><str>1</str></progress>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestListener ritual = listener(ritualParams(40));
        ritual.progress = c.progress;
        qvx::ActionHookParams_Ritual record("sacrifice", c.event, 5, 5);
        record.listener = &ritual;
        EXPECT_ANY_THROW(record.ignoreIf(parse_xml_text(ritual.hookParams)));
        EXPECT_EQ(c.progress, ritual.progress);
    }
    LogCapture log(zul::eLogError);
    TestListener ritual = listener(ritualParams(40));
    qvx::ActionHookParams_Ritual unparsable("sacrifice", "no xml here", 5, 5);
    unparsable.listener = &ritual;
    EXPECT_TRUE(unparsable.ignoreIf(parse_xml_text(ritual.hookParams)));
    EXPECT_TRUE(log.contains("could not parse ritual params: no xml here"));
}

}  // namespace
}  // namespace qvtest
