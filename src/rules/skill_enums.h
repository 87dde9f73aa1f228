// The enumerations of unit skills and the maps that read their names from XML. Every map
// compares names exactly, letter case included; each is filled before the program's main code
// runs and lives until it exits.
#ifndef QV_RULES_SKILL_ENUMS_H
#define QV_RULES_SKILL_ENUMS_H

#include <map>
#include <string>

using EnumNames = std::map<std::string, int>;

// The skill ids 1 to 102; 0 means no skill.
#define QV_SKILL_IDS(X) \
    X(eSpellShieldSkill, 1) \
    X(eHealingSkill, 2) \
    X(eCuringSkill, 3) \
    X(eLayHandsSkill, 4) \
    X(eForestHunterPassiveSkill, 5) \
    X(eHillHunterPassiveSkill, 6) \
    X(eFindFoodSkill, 7) \
    X(eRepairArmourSkill, 8) \
    X(eFletcherSkill, 9) \
    X(eBroodMotherSkill, 10) \
    X(eSummonLiegemenSkill, 11) \
    X(eBuilderSkill, 12) \
    X(eMakeTrapSkill, 13) \
    X(eGoodNoseSkill, 14) \
    X(eInfantryGeneralSkill, 15) \
    X(eCavalryGeneralSkill, 16) \
    X(eClairvoyanceSkill, 17) \
    X(eDisarmTrapSkill, 18) \
    X(eNegateTerrainMoveCostSkill, 19) \
    X(eNegateTerrainDangerSkill, 20) \
    X(eMountaineeringSkill, 21) \
    X(eForestrySkill, 22) \
    X(eSpinSpiderWebSkill, 23) \
    X(eFlightSkill, 24) \
    X(eSwimmingSkill, 25) \
    X(eForagerSkill, 26) \
    X(eRaiseMilitiaSkill, 27) \
    X(eDwarfSlayerSkill, 28) \
    X(eUndeadSlayerSkill, 29) \
    X(eDemonSlayerSkill, 30) \
    X(eElfSlayerSkill, 31) \
    X(eOrcSlayerSkill, 32) \
    X(eHumanSlayerSkill, 33) \
    X(eDemolisherSkill, 34) \
    X(eSoulEaterSkill, 35) \
    X(eForestConcealmentSkill, 36) \
    X(eHillConcealmentSkill, 37) \
    X(eWaterConcealmentSkill, 38) \
    X(ePlainConcealmentSkill, 39) \
    X(eSwampConcealmentSkill, 40) \
    X(eSummonWolfSkill, 41) \
    X(eScoutSkill, 42) \
    X(eThievingSkill, 43) \
    X(ePillageSkill, 44) \
    X(eRenownSkill, 45) \
    X(ePatriotSkill, 46) \
    X(eUltraPatriotSkill, 47) \
    X(eCountryDefenderSkill, 48) \
    X(eDiseaseCarrier, 49) \
    X(eWatchDogMaster, 50) \
    X(eArcherCommander, 51) \
    X(eDangerFeeling, 52) \
    X(eMarauderSkill, 53) \
    X(eUndeadWillSkill, 54) \
    X(eDesertConcealmentSkill, 55) \
    X(eSoldierTrainingSkill, 56) \
    X(eGriffonRiderSkill, 57) \
    X(ePegasusMasterSkill, 58) \
    X(eWearArmourSkill, 59) \
    X(eMilitaryTrainerSkill, 60) \
    X(eHawkMasterSkill, 61) \
    X(ePathFindingSkill, 62) \
    X(eCorpseEaterSkill, 63) \
    X(eTamedBirdSkill, 64) \
    X(eLongJumpSkill, 65) \
    X(eSiegeMasterSkill, 66) \
    X(eBerserkSkill, 67) \
    X(eBardSkill, 68) \
    X(eWatchmanSkill, 69) \
    X(eBuildTempleSkill, 70) \
    X(ePoisonBladeSkill, 71) \
    X(eInfiltratorSkill, 72) \
    X(eAssasinationSkill, 73) \
    X(eParasiteSkill, 74) \
    X(eNobleBirthSkill, 75) \
    X(eMercenarySkill, 76) \
    X(eBuildScoutTowerSkill, 77) \
    X(eSlaveSkill, 78) \
    X(eDarkHastePathSkill, 79) \
    X(eRunawaySkill, 80) \
    X(eAmbusherSkill, 81) \
    X(eWildernessChildSkill, 82) \
    X(eHumanMilitiaContextSkill, 83) \
    X(eDarkDomainCreatureSkill, 84) \
    X(eWarlockSkill, 85) \
    X(eMoralistSkill, 86) \
    X(eVillainSkill, 87) \
    X(ePaladinSkill, 88) \
    X(eUnitIdSkill, 89) \
    X(ePatriotOnMoveSkill, 90) \
    X(eForestHunterSkill, 91) \
    X(eHillHunterSkill, 92) \
    X(eBodyGuardSkill, 93) \
    X(eStormTrooperSkill, 94) \
    X(eSneakSkill, 95) \
    X(eBanditFriendSkill, 96) \
    X(eTaskforceSkill, 97) \
    X(eEngineeringSkill, 98) \
    X(eDwarvenWeaponSpecialist, 99) \
    X(eRebelLeaderSkill, 100) \
    X(eGiantSkill, 101) \
    X(eBattleCry, 102)

// Each of these lists is an X-macro. The enum below is built from it with QV_ENUMERATOR, and the
// matching name map in skill_enums.cpp is built from the stringized names, so an entry added here
// becomes both an enumerator and a name the XML can use, spelled exactly as listed.
#define QV_SKILL_ALIGNMENTS(X) \
    X(eNeutralAlignmentSkill, 0) X(eEvilAlignmentSkill, 1) X(eGoodAlignmentSkill, 2)

// Read into Skill::behaviour. The names, eOdinaryBehaviourSkill included, are matched exactly as
// written here, so renaming an enumerator changes what the XML must say.
#define QV_SKILL_BEHAVIOURS(X) \
    X(eOdinaryBehaviourSkill, 0) X(eMeanBehaviourSkill, 1) X(eNobleBehaviourSkill, 2)

// Skill::describe reads eGlobalSkill as "Global" and every other value as "Battle"; the skill
// handler's keys pick eGlobalSkill only.
#define QV_SKILL_TYPES(X) X(eBattleSkill, 0) X(eGlobalSkill, 1)

// skill_ids_of_category compares records against these values; eUndefinedSkillCategory is a
// record's value before it is read.
#define QV_SKILL_CATEGORIES(X) \
    X(eUndefinedSkillCategory, 0) X(eMovementSkillCategory, 1) \
    X(eDetectionSkillCategory, 2) X(eConcealmentSkillCategory, 3) \
    X(eSlayerSkillCategory, 4) X(eSummonerSkillCategory, 5) X(eForageSkillCategory, 6) \
    X(eRestorationSkillCategory, 7) X(eBuilderSkillCategory, 8)

// collectByBattleUse compares these values for equality, so each record answers to exactly one
// battle occasion.
#define QV_SKILL_BATTLE_USES(X) \
    X(eOnBattleStart, 0) X(eOnBattleEnd, 1) X(eOnHit, 2) X(eOnSucessfulHit, 3) \
    X(eOnBeingHit, 4) X(eOnBeingHurt, 5) X(eOnNewBattleTurn, 6) \
    X(eOnDeliveringDeathHit, 7) X(eOnReceivingDeathHit, 8) X(eNotApplicableBattleUse, 9)

// Skill::describe calls only eUserActivatedSkill "User Activated"; eActiveSkill and ePassiveSkill
// both read "Passive".
#define QV_SKILL_USE_TYPES(X) X(eActiveSkill, 0) X(ePassiveSkill, 1) X(eUserActivatedSkill, 2)

// collectByKey compares globalUse for equality, so the handler's new-turn key takes only
// eOnNewGlobalTurn and its move key only eOnGlobalMove.
#define QV_SKILL_GLOBAL_USES(X) \
    X(eOnNewGlobalTurn, 0) X(eOnGlobalMove, 1) X(eOnNewGlobalTurnAndMove, 2) \
    X(eOnGlobalUserSelect, 3) X(eOnGlobalUserClick, 4) X(eNotApplicableGlobalUse, 5)

// The skill handler lets a skill marked eNonStackableSkill succeed once per army and occasion;
// describe calls any value but eStackableSkill "Not Stackable".
#define QV_SKILL_STACKINGS(X) X(eStackableSkill, 0) X(eNonStackableSkill, 1)

// The handler runs priority passes 0 to 9 in rising order, so foodCatDefPriority runs before
// restCatDefPriority, and both run before defPriority; the XML can name only these three.
#define QV_SKILL_PRIORITIES(X) \
    X(foodCatDefPriority, 3) X(restCatDefPriority, 4) X(defPriority, 5)

// SkillSet::add gives every new state eSkillEnabled.
#define QV_SKILL_STATUSES(X) \
    X(eSkillEnabled, 0) X(eSkillDisabled, 1) X(eSkillDisabledForBattle, 2) \
    X(eSkillDisabledForGlobalTurn, 3)

// Expands an entry to "name = value,"; the trailing comma after the last entry is allowed in an
// enum.
#define QV_ENUMERATOR(name, value) name = value,

// all_skill_ids walks from eSpellShieldSkill to eBattleCry, so an id added after eBattleCry also
// needs that bound moved.
enum SkillId : int { QV_SKILL_IDS(QV_ENUMERATOR) };
// Each enum has int as its underlying type, so the record fields declared int take these values
// without casts.
enum SkillAlignment : int { QV_SKILL_ALIGNMENTS(QV_ENUMERATOR) };
enum SkillBehaviour : int { QV_SKILL_BEHAVIOURS(QV_ENUMERATOR) };
enum SkillType : int { QV_SKILL_TYPES(QV_ENUMERATOR) };
enum SkillCategory : int { QV_SKILL_CATEGORIES(QV_ENUMERATOR) };
enum SkillBattleUse : int { QV_SKILL_BATTLE_USES(QV_ENUMERATOR) };
enum SkillUseType : int { QV_SKILL_USE_TYPES(QV_ENUMERATOR) };
enum SkillGlobalUse : int { QV_SKILL_GLOBAL_USES(QV_ENUMERATOR) };
enum SkillStacking : int { QV_SKILL_STACKINGS(QV_ENUMERATOR) };
enum SkillPriorityValue : int { QV_SKILL_PRIORITIES(QV_ENUMERATOR) };
enum SkillStatus : int { QV_SKILL_STATUSES(QV_ENUMERATOR) };

#undef QV_ENUMERATOR

// The name maps, one per enumeration above ("eHealingSkill" -> 2 and so on). No name maps to
// skill id 0, and the priorities have names for 3, 4 and 5 only.
extern const EnumNames skill_id_names;
// Skill::readFrom fills each field from the map of the same name: alignment, behaviour, type,
// category, battle use, use type, global use, stacking and priority, with skill_id_names for the
// id.
extern const EnumNames skill_alignment_names;
extern const EnumNames skill_behaviour_names;
extern const EnumNames skill_type_names;
extern const EnumNames skill_category_names;
extern const EnumNames skill_battle_use_names;
extern const EnumNames skill_use_type_names;
extern const EnumNames skill_global_use_names;
extern const EnumNames skill_stacking_names;
extern const EnumNames skill_priority_names;
// Looked up by exact name like the others; the status of a held skill is kept in its SkillState.
extern const EnumNames skill_status_names;

#endif
