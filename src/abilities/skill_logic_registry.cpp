#include "abilities/skill_logic_registry.h"

#include "abilities/dummy_logic.h"

namespace {

// The registered names in registration order. A logic that is not written yet stands in as
// the dummy logic, so that skill files name their final logics from the start.
std::map<std::string, qvx::SkillLogic*> build_registry() {
    qvx::SkillLogic* const dummy = &qvx::DummyLogic::instance();
    const char* const not_yet_written[] = {
        "LayHandsLogic",          "FirstAidLogic",
        "CuringLogic",            "ForestHunterLogic",
        "BuilderLogic",           "MakeTrapLogic",
        "FletcherLogic",          "GoodNoseLogic",
        "ClairvoyanceLogic",      "DisarmTrapLogic",
        "SpinSpiderWebLogic",     "ForageLogic",
        "BroodMotherLogic",       "SummonLiegemenLogic",
        "DemolisherLogic",        "SoulEaterLogic",
        "SummonWolfLogic",        "RaiseMilitiaLogic",
        "ScoutLogic",             "ThievingLogic",
        "FlightLogic",            "SwimmingLogic",
        "RenownLogic",            "PatriotLogic",
        "UltraPatriotLogic",      "CountryDefenderLogic",
        "WatchdogMasterLogic",    "DangerFeelingLogic",
        "MarauderLogic",          "UndeadWillLogic",
        "HillHunterLogic",        "GriffonRiderLogic",
        "PegasusMasterLogic",     "FindFoodLogic",
        "RepairArmourLogic",      "HawkMasterLogic",
        "MilitaryTrainerLogic",   "CorpseEaterLogic",
        "TamedBirdLogic",         "LongJumpLogic",
        "BerserkLogic",           "BardLogic",
        "BuildTempleLogic",       "AssasinationLogic",
        "InfiltratorLogic",       "PoisonBladeLogic",
        "ParasiteLogic",          "BuildScoutTowerLogic",
        "DarkHastePathLogic",     "RunawayLogic",
        "HumanMilitiaContextSkillsLogic", "DarkDomainCreatureLogic",
        "PatriotOnMoveLogic",     "RebelLeaderLogic"};

    std::map<std::string, qvx::SkillLogic*> registry;
    registry["DummyLogic"] = dummy;
    for (const char* name : not_yet_written)
        registry[name] = dummy;
    return registry;
}

}  // namespace

std::map<std::string, qvx::SkillLogic*> skill_logic_registry = build_registry();
