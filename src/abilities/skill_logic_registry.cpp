#include "abilities/skill_logic_registry.h"

#include "abilities/building_logics.h"
#include "abilities/dummy_logic.h"
#include "abilities/healing_logics.h"
#include "abilities/morale_logics.h"
#include "abilities/supply_logics.h"

namespace {

struct Registration {
    const char* name;
    qvx::SkillLogic* logic;
};

// Every logic by its class's name, in registration order. A logic that is not written yet
// stands in as the dummy logic, so that skill files name their final logics from the start.
std::map<std::string, qvx::SkillLogic*> build_registry() {
    using namespace qvx;
    SkillLogic* const notYetWritten = &DummyLogic::instance();
    const Registration registrations[] = {
        {"DummyLogic", &DummyLogic::instance()},
        {"LayHandsLogic", &LayHandsLogic::instance()},
        {"FirstAidLogic", &FirstAidLogic::instance()},
        {"CuringLogic", &CuringLogic::instance()},
        {"ForestHunterLogic", &ForestHunterLogic::instance()},
        {"BuilderLogic", &BuilderLogic::instance()},
        {"MakeTrapLogic", &MakeTrapLogic::instance()},
        {"FletcherLogic", &FletcherLogic::instance()},
        {"GoodNoseLogic", notYetWritten},
        {"ClairvoyanceLogic", notYetWritten},
        {"DisarmTrapLogic", &DisarmTrapLogic::instance()},
        {"SpinSpiderWebLogic", &SpinSpiderWebLogic::instance()},
        {"ForageLogic", &ForageLogic::instance()},
        {"BroodMotherLogic", notYetWritten},
        {"SummonLiegemenLogic", notYetWritten},
        {"DemolisherLogic", &DemolisherLogic::instance()},
        {"SoulEaterLogic", notYetWritten},
        {"SummonWolfLogic", notYetWritten},
        {"RaiseMilitiaLogic", notYetWritten},
        {"ScoutLogic", notYetWritten},
        {"ThievingLogic", notYetWritten},
        {"FlightLogic", notYetWritten},
        {"SwimmingLogic", notYetWritten},
        {"RenownLogic", &RenownLogic::instance()},
        {"PatriotLogic", &PatriotLogic::instance()},
        {"UltraPatriotLogic", &UltraPatriotLogic::instance()},
        {"CountryDefenderLogic", &CountryDefenderLogic::instance()},
        {"WatchdogMasterLogic", notYetWritten},
        {"DangerFeelingLogic", notYetWritten},
        {"MarauderLogic", notYetWritten},
        {"UndeadWillLogic", &UndeadWillLogic::instance()},
        {"HillHunterLogic", &HillHunterLogic::instance()},
        {"GriffonRiderLogic", notYetWritten},
        {"PegasusMasterLogic", notYetWritten},
        {"FindFoodLogic", &FindFoodLogic::instance()},
        {"RepairArmourLogic", &RepairArmourLogic::instance()},
        {"HawkMasterLogic", notYetWritten},
        {"MilitaryTrainerLogic", notYetWritten},
        {"CorpseEaterLogic", &CorpseEaterLogic::instance()},
        {"TamedBirdLogic", &TamedBirdLogic::instance()},
        {"LongJumpLogic", notYetWritten},
        {"BerserkLogic", notYetWritten},
        {"BardLogic", &BardLogic::instance()},
        {"BuildTempleLogic", &BuildTempleLogic::instance()},
        {"AssasinationLogic", notYetWritten},
        {"InfiltratorLogic", notYetWritten},
        {"PoisonBladeLogic", notYetWritten},
        {"ParasiteLogic", notYetWritten},
        {"BuildScoutTowerLogic", &BuildScoutTowerLogic::instance()},
        {"DarkHastePathLogic", notYetWritten},
        {"RunawayLogic", notYetWritten},
        {"HumanMilitiaContextSkillsLogic", &HumanMilitiaContextSkillsLogic::instance()},
        {"DarkDomainCreatureLogic", &DarkDomainCreatureLogic::instance()},
        {"PatriotOnMoveLogic", &PatriotOnMoveLogic::instance()},
        {"RebelLeaderLogic", notYetWritten},
    };
    std::map<std::string, qvx::SkillLogic*> registry;
    for (const Registration& registration : registrations)
        registry[registration.name] = registration.logic;
    return registry;
}

}  // namespace

std::map<std::string, qvx::SkillLogic*> skill_logic_registry = build_registry();
