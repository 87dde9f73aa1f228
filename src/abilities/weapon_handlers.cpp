/*
 * Provides the battle hooks for weapon magic and slayer skills. Two handlers may change a blow's
 * damage and say a line, and a lookup maps a handler name to one of them. The rest covers the
 * slayer bonus, learning a slayer skill and targeting. is_slayer_foe is the shared test of which
 * unit a slayer skill hunts; slayer_bonus and is_favoured_target build on it, while
 * learn_slayer_skill uses the race table from slayer_skill_by_race. Lines go to the battle's
 * message area and are dropped when there is no battle.
 */
#include "abilities/weapon_handlers.h"

#include "army/battle/battle.h"
#include "army/battle/battle_unit.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/equipment_data.h"
#include "rules/rules_enums.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "zul/log.h"
#include "zul/random.h"

namespace yb {

namespace {

using namespace unit_kinds;

constexpr int kGrimStewardRace = 12;
constexpr int kElfRace = 2;
// The demon slayer's races.
constexpr int kDemonRaces[] = {kGargoyle, 10};
constexpr int kLearnChance = 5;
constexpr int kMaxLearntLevel = 3;

// A null battle just drops the line, so the handlers can run without one.
void say(battle::Battle* battle, const char* line) {
    if (battle != nullptr)
        battle->messages.print(line);
}

// The target the slayer skill hunts in a strike.
bool is_slayer_foe(int skillId, const Unit& unit) {
    // Any other skill id hunts nobody.
    switch (skillId) {
    case eDwarfSlayerSkill:
        return unit.race == kDwarf;
    case eUndeadSlayerSkill:
        // Every undead but the Grim Steward himself.
        return unit.isUndead() && unit.type != kDarkHero;
    case eDemonSlayerSkill:
        return is_demon_race(&unit);
    case eElfSlayerSkill:
        return unit.race == kElfRace;
    case eOrcSlayerSkill:
        return unit.race == kOrc || unit.race == kUruk;
    case eHumanSlayerSkill:
        return unit.race == kHuman;
    default:
        return false;
    }
}

// Level 1 gives 6, level 2 gives 8, and level 3 and above give 10; a level of 0 or below gives
// nothing.
int slayer_value(int level) {
    if (level == 1)
        return 6;
    if (level == 2)
        return 8;
    return level > 2 ? 10 : 0;
}

}  // namespace

// A target that is not undead returns false before anything is said; for the listed race, damage
// is halved with integer division, so 7 becomes 3.
bool white_hand_power(Unit* struck, Unit*, battle::Battle* battle, int& damage) {
    if (!struck->isUndead())
        return false;
    if (struck->race == kGrimStewardRace) {
        say(battle, "Says: \"Arggh!! Grim Steward, I've been waiting for you!\" ");
        damage /= 2;
    }
    say(battle, "Says: \"Be gone undead! You'll be banished!\" ");
    return true;
}

bool dark_hand_power(Unit* struck, Unit*, battle::Battle* battle, int&) {
    // A target that is not natural still returns true, only without the drain and its line.
    if (!struck->isNatural())
        return true;
    say(battle, "Says: \"You are mine! I'll drain you to death!\" ");
    struck->energy -= 1 + zul::random_range(0, 1);
    return true;
}

bool slayer_bonus(battle::BattleUnit* target, battle::BattleUnit* striker, battle::Battle* battle, int& bonus) {
    const Unit& foe = *target->unit;
    // In the skill set's order, the first slayer skill that hunts the target. The foe test is
    // cheap and rules out nearly every skill, so the record (its category and name) is looked
    // up only for a skill that hunts the target.
    for (const qvx::SkillState& state : striker->unit->skills.states) {
        if (!is_slayer_foe(state.skillId, foe))
            continue;
        const qvx::Skill* skill = find_skill(state.skillId);
        if (skill == nullptr || skill->category != eSlayerSkillCategory)
            continue;
        // A throwing weapon halves the value with integer division: level 1 gives 6 / 2 = 3, and
        // level 2 gives 4.
        const int divisor = (striker->weaponRecord->type & eThrowing) != 0 ? 2 : 1;
        bonus += slayer_value(state.level) / divisor;
        if (battle != nullptr)
            battle->messages.printString(skill->name);
        // Only one slayer skill applies per strike: the first one that matches.
        return true;
    }
    return false;
}

void learn_slayer_skill(Unit* killer, Unit* killed) {
    if (killer == nullptr || killed == nullptr)
        return;
    const std::map<int, int>& skills = slayer_skill_by_race();
    const auto found = skills.find(killed->race);
    if (found == skills.end())
        return;
    // The skill is added one level above the level held, and the check below keeps anything past
    // level 3 from being learnt.
    const int level = killer->skills.getLevel(found->second);
    // A roll of 0..4 out of 100 is the 5 percent chance.
    if (zul::rand15() % 100 < kLearnChance && level < kMaxLearntLevel)
        killer->addSkill(found->second, level + 1, false, "");
}

// Orc slayers count only kOrc here, unlike the strike test, which also takes kUruk; the other
// listed ids defer to is_slayer_foe.
bool is_favoured_target(int slayerSkillId, const Unit* unit) {
    if (unit == nullptr)
        return false;
    switch (slayerSkillId) {
    case eDwarfSlayerSkill:
    case eUndeadSlayerSkill:
    case eDemonSlayerSkill:
    case eHumanSlayerSkill:
        return is_slayer_foe(slayerSkillId, *unit);
    case eOrcSlayerSkill:
        return unit->race == kOrc;
    default:
        return false;
    }
}

bool is_demon_race(const Unit* unit) {
    // A null unit is never a demon.
    return unit != nullptr && (unit->race == kDemonRaces[0] || unit->race == kDemonRaces[1]);
}

const std::map<int, int>& slayer_skill_by_race() {
    // Built once on the first call and shared afterwards; a race missing from the table teaches no
    // skill.
    static const std::map<int, int> table = {
        {0, eHumanSlayerSkill},  {1, eDwarfSlayerSkill}, {2, eElfSlayerSkill},
        {3, eOrcSlayerSkill},    {5, eOrcSlayerSkill},   {7, eUndeadSlayerSkill},
        {9, eDemonSlayerSkill},  {10, eDemonSlayerSkill}, {13, eUndeadSlayerSkill},
        {14, eUndeadSlayerSkill}, {21, eUndeadSlayerSkill}};
    return table;
}

MagicUseHandlerFN string_to_magic_handler(const std::string& name) {
    if (name == "dark_hand_power")
        return dark_hand_power;
    if (name == "white_hand_power")
        return white_hand_power;
    // "NULL" is the no-handler name and returns nullptr without logging; any other unknown name is
    // logged with its value and also yields nullptr.
    if (name != "NULL") {
        ZUL_LOG_INFO("yb::string_to_magic_handler")
            << "ERROR: MagicUseHandlerFN yb::string_to_magic_handler(const std::string& val_) - "
               "unknown value!";
        ZUL_LOG_INFO("yb::string_to_magic_handler") << name;
    }
    return nullptr;
}

}  // namespace yb
