// The routines the skill logics share, and the registry's entries for the logics of sensing,
// summoning, infiltration, movement and fighting states.
#include <string>
#include <vector>

#include "abilities/combat_logics.h"
#include "abilities/dummy_logic.h"
#include "abilities/infiltration_logics.h"
#include "abilities/logic_world.h"
#include "abilities/movement_logics.h"
#include "abilities/sensing_logics.h"
#include "abilities/skill_routines.h"
#include "abilities/summoning_logics.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "sites/city.h"
#include "sites/village.h"
#include "world/player.h"
#include "zul/random.h"

namespace qvtest {
namespace {

using SkillRoutines = LogicWorld;

// Each row scripts one draw and a maximum. The level rises by one, and the result's flag is set,
// only when the level is under the maximum and the draw comes out at zero. At level 2 the draw 11
// leaves 1, so it does not rise. The "no maximum" row shows that a maximum of -1 refuses the rise
// rather than lifting the cap.
TEST_F(SkillRoutines, ALevelRisesOnlyBelowItsMaximumWhenTheDrawIsZero) {
    struct Row {
        const char* name;
        int level;
        int maximum;
        int draw;
        bool raised;
    };
    const Row rows[] = {
        {"below 3, draw 0", 2, 3, 10, true},  // 10 % (2 + 8) == 0
        {"below 3, draw 1", 2, 3, 11, false},
        {"at 3", 3, 3, 0, false},
        {"above 3", 4, 3, 0, false},
        {"no maximum", 1, -1, 0, false},
    };
    for (const Row& row : rows) {
        // The trace names the row in any failure, since every row runs the same checks.
        SCOPED_TRACE(row.name);
        qvx::SkillState state;
        state.level = row.level;
        // The routine reports a rise through this result's flag as well as through its return
        // value.
        SkillUseInfo result(0, false, 100);
        // Supplies the row's draw as the next random value the routine takes.
        zul::RandomScript draws({row.draw});
        EXPECT_EQ(qvx::improve_skill_level(state, result, row.maximum), row.raised);
        // A refused rise must leave the level as it was, not merely return false.
        EXPECT_EQ(state.level, row.level + (row.raised ? 1 : 0));
        EXPECT_EQ(result.flag, row.raised);
    }
}

// select_first_units picks, in list order, up to the count of units lacking the effect, and
// returns the units carrying it as the second list. With level -1 any level of eBlessed excludes a
// unit. With level 1 only a level-1 blessing does, so list[2], blessed at 2, becomes the second
// pick and list[3] falls outside the count of 2.
TEST_F(SkillRoutines, TheFirstUnitsWithoutTheEffectAndWoundsThatNeverKill) {
    std::vector<Unit*> list = units(4);
    list[0]->addEffect(eBlessed, 1);
    list[2]->addEffect(eBlessed, 2);
    const UnitListPair anyLevel = qvx::select_first_units(list, 2, eBlessed, -1);
    EXPECT_EQ(anyLevel.first, (std::vector<Unit*>{list[1], list[3]}));
    EXPECT_EQ(anyLevel.second, (std::vector<Unit*>{list[0], list[2]}));
    const UnitListPair levelOne = qvx::select_first_units(list, 2, eBlessed, 1);
    EXPECT_EQ(levelOne.first, (std::vector<Unit*>{list[1], list[2]}));

    // wound_units never leaves a unit below 1 hit point: 10 - 5 leaves 5, 3 - 5 is held at 1, and
    // a unit already at 0 comes out at 1.
    list[0]->hitPoints = 10;
    list[1]->hitPoints = 3;
    list[2]->hitPoints = 0;
    qvx::wound_units({list[0], list[1], list[2]}, 5);
    EXPECT_EQ(list[0]->hitPoints, 5);
    EXPECT_EQ(list[1]->hitPoints, 1);
    EXPECT_EQ(list[2]->hitPoints, 1);
}

// The villages at (3, 3) and (2, 2) lie within 1 of the centre, and the one at (0, 3) is 3 away.
// With the flag false and a null predicate every village in reach is returned, (2, 2) before (3,
// 3). With the flag true the predicate keeps only the dwarven one.
TEST_F(SkillRoutines, TheSettlementsAroundEachOnce) {
    City* castle = City::createItemAt(4, 2, Player::list.at(kDwarves));
    Village* near = Village::createItemAt(3, 3, Player::list.at(kDwarves));
    Village* own = Village::createItemAt(2, 2, Player::list.at(kMen));
    Village::createItemAt(0, 3, Player::list.at(kDwarves));  // out of reach
    const zul::Point centre(3, 3);
    EXPECT_EQ(qvx::find_cities_in_area(centre, 1, false, nullptr), std::vector<City*>{castle})
        << "a castle of several cells once";
    EXPECT_EQ(qvx::find_villages_in_area(centre, 1, false, nullptr), (std::vector<Village*>{own, near}));
    EXPECT_EQ(qvx::find_villages_in_area(centre, 1, true,
                                         [](const Village& v) { return v.getOwner() == kDwarves; }),
              std::vector<Village*>{near});
}

// Only list[1] learns the skill, so it alone is returned. count_army_units_with_skill adds the
// holders to the count passed in: 4 + 1 = 5, and a null army with 0 gives 0. For watchmen_strength
// a null first army leaves only the second army's holder, worth 3; adding the first army's single
// watchman brings it to 6.
TEST_F(SkillRoutines, HoldersOfASkillAndTheWatchmen) {
    std::vector<Unit*> list = units(3);
    learn(list[1], eWatchmanSkill, 1);
    Army* a = armyAt(4, 3, list);
    Army* b = armyAt(5, 3, {holder(eWatchmanSkill, 1, 9, 9)});
    EXPECT_EQ(qvx::army_units_with_skill(a, eWatchmanSkill).first, std::vector<Unit*>{list[1]});
    EXPECT_EQ(qvx::count_army_units_with_skill(a, eWatchmanSkill, 4), 5);
    EXPECT_EQ(qvx::count_army_units_with_skill(nullptr, eWatchmanSkill, 0), 0);
    EXPECT_EQ(qvx::watchmen_strength(a, b), 6);
    EXPECT_EQ(qvx::watchmen_strength(nullptr, b), 3);
}

TEST(SkillLogicRegistry, TheLogicsOfSensingSummoningInfiltrationMovementAndFightingAreTheirOwn) {
    using namespace qvx;
    const struct {
        const char* name;
        SkillLogic* logic;
    } rows[] = {
        {"GoodNoseLogic", &GoodNoseLogic::instance()},
        {"ClairvoyanceLogic", &ClairvoyanceLogic::instance()},
        {"DangerFeelingLogic", &DangerFeelingLogic::instance()},
        {"ScoutLogic", &ScoutLogic::instance()},
        {"SummonLiegemenLogic", &SummonLiegemenLogic::instance()},
        {"SummonWolfLogic", &SummonWolfLogic::instance()},
        {"WatchdogMasterLogic", &WatchdogMasterLogic::instance()},
        {"HawkMasterLogic", &HawkMasterLogic::instance()},
        {"BroodMotherLogic", &BroodMotherLogic::instance()},
        {"RaiseMilitiaLogic", &RaiseMilitiaLogic::instance()},
        {"MilitaryTrainerLogic", &MilitaryTrainerLogic::instance()},
        {"ThievingLogic", &ThievingLogic::instance()},
        {"InfiltratorLogic", &InfiltratorLogic::instance()},
        {"RebelLeaderLogic", &RebelLeaderLogic::instance()},
        {"AssasinationLogic", &AssasinationLogic::instance()},
        {"MarauderLogic", &MarauderLogic::instance()},
        {"LongJumpLogic", &LongJumpLogic::instance()},
        {"FlightLogic", &FlightLogic::instance()},
        {"GriffonRiderLogic", &GriffonRiderLogic::instance()},
        {"PegasusMasterLogic", &PegasusMasterLogic::instance()},
        {"DarkHastePathLogic", &DarkHastePathLogic::instance()},
        {"RunawayLogic", &RunawayLogic::instance()},
        {"SwimmingLogic", &SwimmingLogic::instance()},
        {"BerserkLogic", &BerserkLogic::instance()},
        {"PoisonBladeLogic", &PoisonBladeLogic::instance()},
        {"ParasiteLogic", &ParasiteLogic::instance()},
        {"SoulEaterLogic", &SoulEaterLogic::instance()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Counted first, so a missing or doubled name fails this row by its assertion before at()
        // is reached.
        ASSERT_EQ(skill_logic_registry.count(row.name), 1u);
        EXPECT_EQ(skill_logic_registry.at(row.name), row.logic);
        // Each listed name must map to its own logic, not to the shared DummyLogic.
        EXPECT_NE(skill_logic_registry.at(row.name), &DummyLogic::instance());
    }
    EXPECT_EQ(skill_logic_registry.at("DummyLogic"), &DummyLogic::instance());
    // The table names 27 logics and DummyLogic is one more, so the total of 55 also pins down
    // entries this test does not name; adding or removing any registry entry changes it.
    EXPECT_EQ(skill_logic_registry.size(), 55u);
}

}  // namespace
}  // namespace qvtest
