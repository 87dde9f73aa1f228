/*
 * Builds the name-to-logic table from a fixed list of each logic's shared instance while globals
 * are initialised. Each row pairs the exact name a skill record's impl tag must match with the
 * address of that class's instance(). build_registry copies the rows into a map, and the global is
 * initialised from it, so a lookup goes by exact, case-sensitive string.
 */
#include "abilities/skill_logic_registry.h"

#include "abilities/building_logics.h"
#include "abilities/combat_logics.h"
#include "abilities/dummy_logic.h"
#include "abilities/healing_logics.h"
#include "abilities/infiltration_logics.h"
#include "abilities/morale_logics.h"
#include "abilities/movement_logics.h"
#include "abilities/sensing_logics.h"
#include "abilities/summoning_logics.h"
#include "abilities/supply_logics.h"

namespace {

// One row: the name an impl tag must match and the shared instance it resolves to.
struct Registration {
    const char* name;
    qvx::SkillLogic* logic;
};

// Every logic by its class's name, in registration order.
std::map<std::string, qvx::SkillLogic*> build_registry() {
    using namespace qvx;
    // Names are written exactly as records must spell them. The map orders them by name, so list
    // order only decides which of two rows with the same name would win.
    const Registration registrations[] = {
        {"DummyLogic", &DummyLogic::instance()},
        {"LayHandsLogic", &LayHandsLogic::instance()},
        {"FirstAidLogic", &FirstAidLogic::instance()},
        {"CuringLogic", &CuringLogic::instance()},
        {"ForestHunterLogic", &ForestHunterLogic::instance()},
        {"BuilderLogic", &BuilderLogic::instance()},
        {"MakeTrapLogic", &MakeTrapLogic::instance()},
        {"FletcherLogic", &FletcherLogic::instance()},
        {"GoodNoseLogic", &GoodNoseLogic::instance()},
        {"ClairvoyanceLogic", &ClairvoyanceLogic::instance()},
        {"DisarmTrapLogic", &DisarmTrapLogic::instance()},
        {"SpinSpiderWebLogic", &SpinSpiderWebLogic::instance()},
        {"ForageLogic", &ForageLogic::instance()},
        {"BroodMotherLogic", &BroodMotherLogic::instance()},
        {"SummonLiegemenLogic", &SummonLiegemenLogic::instance()},
        {"DemolisherLogic", &DemolisherLogic::instance()},
        {"SoulEaterLogic", &SoulEaterLogic::instance()},
        {"SummonWolfLogic", &SummonWolfLogic::instance()},
        {"RaiseMilitiaLogic", &RaiseMilitiaLogic::instance()},
        {"ScoutLogic", &ScoutLogic::instance()},
        {"ThievingLogic", &ThievingLogic::instance()},
        {"FlightLogic", &FlightLogic::instance()},
        {"SwimmingLogic", &SwimmingLogic::instance()},
        {"RenownLogic", &RenownLogic::instance()},
        {"PatriotLogic", &PatriotLogic::instance()},
        {"UltraPatriotLogic", &UltraPatriotLogic::instance()},
        {"CountryDefenderLogic", &CountryDefenderLogic::instance()},
        {"WatchdogMasterLogic", &WatchdogMasterLogic::instance()},
        {"DangerFeelingLogic", &DangerFeelingLogic::instance()},
        {"MarauderLogic", &MarauderLogic::instance()},
        {"UndeadWillLogic", &UndeadWillLogic::instance()},
        {"HillHunterLogic", &HillHunterLogic::instance()},
        {"GriffonRiderLogic", &GriffonRiderLogic::instance()},
        {"PegasusMasterLogic", &PegasusMasterLogic::instance()},
        {"FindFoodLogic", &FindFoodLogic::instance()},
        {"RepairArmourLogic", &RepairArmourLogic::instance()},
        {"HawkMasterLogic", &HawkMasterLogic::instance()},
        {"MilitaryTrainerLogic", &MilitaryTrainerLogic::instance()},
        {"CorpseEaterLogic", &CorpseEaterLogic::instance()},
        {"TamedBirdLogic", &TamedBirdLogic::instance()},
        {"LongJumpLogic", &LongJumpLogic::instance()},
        {"BerserkLogic", &BerserkLogic::instance()},
        {"BardLogic", &BardLogic::instance()},
        {"BuildTempleLogic", &BuildTempleLogic::instance()},
        {"AssasinationLogic", &AssasinationLogic::instance()},
        {"InfiltratorLogic", &InfiltratorLogic::instance()},
        {"PoisonBladeLogic", &PoisonBladeLogic::instance()},
        {"ParasiteLogic", &ParasiteLogic::instance()},
        {"BuildScoutTowerLogic", &BuildScoutTowerLogic::instance()},
        {"DarkHastePathLogic", &DarkHastePathLogic::instance()},
        {"RunawayLogic", &RunawayLogic::instance()},
        {"HumanMilitiaContextSkillsLogic", &HumanMilitiaContextSkillsLogic::instance()},
        {"DarkDomainCreatureLogic", &DarkDomainCreatureLogic::instance()},
        {"PatriotOnMoveLogic", &PatriotOnMoveLogic::instance()},
        {"RebelLeaderLogic", &RebelLeaderLogic::instance()},
    };
    std::map<std::string, qvx::SkillLogic*> registry;
    // operator[] inserts or overwrites, so a repeated name would keep the later row's logic.
    for (const Registration& registration : registrations)
        registry[registration.name] = registration.logic;
    // The returned map is keyed in byte order of the names, not in registration order.
    return registry;
}

}  // namespace

// A lookup through operator[] with an unknown name would add a null entry; find leaves the table
// as built.
std::map<std::string, qvx::SkillLogic*> skill_logic_registry = build_registry();
