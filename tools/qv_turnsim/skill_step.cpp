#include "qv_turnsim/skill_step.h"

#include <ostream>
#include <vector>

#include "abilities/skill_logic.h"
#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "rules/skill_set.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "world/map_queries.h"
#include "world/player.h"

namespace turnsim {

namespace {

// The party's kinds by side: men a healer, a ranger and a peasant; dwarves a rune priest and a
// runelord; the dark side a lich, a troll and a great spider.
std::vector<int> party_types(const Player& player) {
    if (player.isMen())
        return {6, 73, 9};
    if (player.isDwarves())
        return {64, 28};
    if (player.isDark())
        return {72, 1, 43};
    return {};
}

// The skills whose logics restore, supply, build and hearten units.
const int taught_skills[] = {
    eHealingSkill,        eCuringSkill,          eLayHandsSkill,       eForestHunterPassiveSkill,
    eHillHunterPassiveSkill, eFindFoodSkill,      eRepairArmourSkill,   eFletcherSkill,
    eBuilderSkill,        eMakeTrapSkill,        eDisarmTrapSkill,     eSpinSpiderWebSkill,
    eForagerSkill,        eDemolisherSkill,      eRenownSkill,         ePatriotSkill,
    eUltraPatriotSkill,   eCountryDefenderSkill, eUndeadWillSkill,     eCorpseEaterSkill,
    eTamedBirdSkill,      eBardSkill,            eBuildTempleSkill,    eBuildScoutTowerSkill,
    eHumanMilitiaContextSkill, eDarkDomainCreatureSkill, ePatriotOnMoveSkill, eForestHunterSkill,
    eHillHunterSkill};

// Two more of the side's common soldier (a peasant, a dwarven rebel, an orc) join the party:
// a spy who senses, scouts, steals, spies, stirs rebels and strikes, and a captain who calls in
// units, drills, loots and fights in fury.
int common_type(const Player& player) {
    if (player.isMen())
        return 9;
    if (player.isDwarves())
        return 53;
    return player.isDark() ? 16 : -1;
}
const std::vector<int> spy_skills = {eScoutSkill,       eGoodNoseSkill,     eClairvoyanceSkill,
                                     eDangerFeeling,    eThievingSkill,     eInfiltratorSkill,
                                     eRebelLeaderSkill, eAssasinationSkill, eLongJumpSkill};
const std::vector<int> captain_skills = {eSummonWolfSkill,      eHawkMasterSkill,  eWatchDogMaster,
                                         eSummonLiegemenSkill,  eMilitaryTrainerSkill, eMarauderSkill,
                                         eBerserkSkill,         ePoisonBladeSkill, eDarkHastePathSkill,
                                         eRaiseMilitiaSkill,    eBroodMotherSkill};

constexpr float kPurse = 1000.0f;

// The party units of each player, by player id.
std::vector<std::vector<int>> parties(5);

}  // namespace

void give_skilled_parties(std::ostream& out) {
    parties.assign(5, {});
    out << "skilled parties:";
    const char* separator = " ";
    for (Player* player : Player::list) {
        if (player == nullptr || !player->isActive() || player->isNeutral() || player->getId() >= 5)
            continue;
        City* capital = player->getCapital();
        if (capital == nullptr)
            continue;
        std::vector<int>& party = parties[player->getId()];
        for (const int type : party_types(*player)) {
            UnitTypeProduceEvent levy(type, 1, capital, move_walking, true);
            levy.free = true;
            levy.forceExecute();
            std::vector<Unit*> made;
            levy.getProducedUnits(made);
            for (Unit* unit : made) {
                for (const int skill : taught_skills)
                    unit->skills.add(unit, skill, 2, false, "");
                unit->hitPoints = (unit->maxHitPoints + 1) / 2;
                unit->arrows = 0;
                unit->upkeep = 0;
                party.push_back(unit->id);
            }
        }
        for (const std::vector<int>* skills : {&spy_skills, &captain_skills}) {
            if (common_type(*player) < 0)
                break;
            UnitTypeProduceEvent levy(common_type(*player), 1, capital, move_walking, true);
            levy.free = true;
            levy.forceExecute();
            std::vector<Unit*> made;
            levy.getProducedUnits(made);
            for (Unit* unit : made) {
                for (const int skill : *skills)
                    unit->skills.add(unit, skill, 2, false, "");
                unit->upkeep = 0;
                party.push_back(unit->id);
            }
        }
        // The party's purse: towers and temples are bought with it.
        player->setGold(player->getGold() + kPurse);
        // One of them poisoned, for the herbalists.
        if (!party.empty())
            Unit::list[party.back()]->addEffect(ePoisoned, 1);
        out << separator << "player " << player->getId() << " " << party.size();
        separator = ", ";
    }
    out << "\n";
}

void use_skills(std::ostream& out) {
    if (current_player == nullptr || current_player->getId() < 0 || current_player->getId() >= 5)
        return;
    const std::vector<int>& party = parties[current_player->getId()];
    int used = 0;
    int codes[3] = {0, 0, 0};
    for (std::size_t k = 0; k < party.size(); ++k) {
        Unit* unit = Unit::list[party[k]];
        if (!unit->isInUse() || unit->owner != current_player->getId() || unit->army == nullptr)
            continue;
        std::vector<qvx::Skill*> skills;
        unit->skills.collectByUseType(eUserActivatedSkill, skills, qvx::NoSkillPriority());
        if (skills.empty())
            continue;
        // One skill a turn, the next one at the next turn: each gets its moves in turn.
        const qvx::Skill* skill = skills[(static_cast<std::size_t>(turn_counter) + k) % skills.size()];
        SkillUseContext context;
        context.unit = unit;
        context.army = unit->army;
        context.position = unit->army->getPosition();
        context.occasion = 4;
        SkillUseInfo result(2, false, 100);
        skill->use(result, context);
        ++used;
        ++codes[result.code == 0 ? 0 : result.code == 2 ? 2 : 1];
    }
    if (!party.empty())
        out << "  skills of player " << current_player->getId() << ": " << used << " used, " << codes[0]
            << " done, " << codes[1] << " failed, " << codes[2] << " not possible\n";
}

}  // namespace turnsim
