// Making a unit a soldier of a template: the template and race values, the skills, armour,
// hit points, moves, arrows and spell caster that its race, type, weapon and builder give it,
// then the derived values and a personal name.
#include <algorithm>
#include <initializer_list>

#include "abilities/spell_caster_recipes.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/rules_enums.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "world/player.h"
#include "world/random_names.h"
#include "zul/random.h"

namespace {

using namespace unit_kinds;

// The owner id whose units are not patriots and keep no watch with a pike.
constexpr int kUnpatrioticOwner = 3;

// Returns the unit's race data, or a shared default-constructed RaceData when the unit has none,
// so callers can always read race fields.
const RaceData& race_of(const Unit& unit) {
    static const RaceData none;
    return unit.getRace() != nullptr ? *unit.getRace() : none;
}

// Compares a roll from random_range(0, 99) with chance: chance 10 passes on rolls 0 to 9, chance 0
// never passes, and a chance above 99 always does.
bool percent(int chance) { return zul::random_range(0, 99) < chance; }

// Linear scan; an empty list gives false.
bool is_one_of(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// The rules by unit type (and a few by race or builder) of which the first that fits applies.
void apply_type_rules(Unit& u, const UnitTemplate& t) {
    const RaceData& r = race_of(u);
    // Adds the race's superb bonus to base hit points and resets maximum and current to it, so a
    // base of 20 with superb 5 becomes 25 of 25.
    auto superbHitPoints = [&] {
        u.baseHitPoints += r.superb;
        u.maxHitPoints = u.hitPoints = u.baseHitPoints;
    };
    // Only a pike sets spearWontBreak; other weapons leave it as it was.
    auto pikeRule = [&] {
        if (u.weapon == kPike)
            u.spearWontBreak = 1;
    };
    // Only the first branch that fits runs, so the type checks above the Uruk race check win: an
    // Uruk healer gets the spell caster but none of the Uruk rules.
    if (u.type == kHealer) {
        qvx::createspellcaster(qvx::eWhiteSpellBook, u.id, u.spellCaster);
    } else if (u.type == kPegasus) {
        u.range = 5;
        qvx::createspellcaster(qvx::ePegasusSpellBook, u.id, u.spellCaster);
    } else if (u.type == kDwarvenShaman) {
        qvx::createspellcaster(qvx::eDwarvenShamanSpellBook, u.id, u.spellCaster);
    } else if (u.type == kDarkKnight) {
        qvx::createspellcaster(qvx::eBlackSpellBook, u.id, u.spellCaster);
    } else if (u.type == kDarkMage) {
        qvx::createspellcaster(qvx::eBookOfDarkMagic, u.id, u.spellCaster);
    } else if (u.race == kUruk) {
        u.addSkill(eBuilderSkill, 1, false, "");
        // Berserk needs a bashing or slashing weapon, no mount and a 10 percent roll.
        if ((u.weaponHasType(eBashing) || u.weaponHasType(eSlashing)) && u.mount == 0 && percent(10))
            u.addSkill(eBerserkSkill, 1, false, "");
        // Without a shield both the second attack and the second weapon defence become 80.
        if (u.shield == 0)
            u.secondAttack = u.secondWeaponDefence = 80;
        pikeRule();
    } else if (u.type == kBloodGuard) {
        u.addSkill(eDemolisherSkill, 20, false, "");
        u.addSkill(eCorpseEaterSkill, 1, false, "");
        u.secondAttack = 100;
        u.secondWeaponDefence = 0;
    } else if (u.type == kDragon) {
        u.addSkill(eDemolisherSkill, 30, false, "");
        u.addSkill(eFlightSkill, 1, false, "");
    } else if (u.type == kGriffon) {
        u.range = 4;
    } else if (u.type == kRoyalGriffon) {
        superbHitPoints();
    } else if (u.type == kCrow) {
        u.range = 4;
    } else if (u.type == kHawk) {
        u.range = 5;
    } else if (u.type == kWhiteMage) {
        qvx::createspellcaster(qvx::eWhiteSpellBook, u.id, u.spellCaster);
    } else if (u.type == kDarkHero) {
        u.range = 5;
        u.detect = 2;
        qvx::createspellcaster(qvx::eBookOfGrimSteward, u.id, u.spellCaster);
    } else if (u.type == kChampion || u.type == kDwarvenElder) {
        superbHitPoints();
        pikeRule();
    } else if (u.type == kGrimGuard) {
        u.poison = 75;
        u.bearShield = 1;
    } else if (u.type == kShelob || u.type == kWolfLeader) {
        superbHitPoints();
    } else if (u.type == kKnight) {
        if (percent(15))
            u.addSkill(eCavalryGeneralSkill, 1, false, "");
    } else if (u.type == kKnightErrant) {
        u.bearShield = 1;
        // An even roll gives the bard skill, an odd roll siege master.
        u.addSkill(zul::rand15() % 2 == 0 ? eBardSkill : eSiegeMasterSkill, 1, false, "");
    } else if ((t.builderId & BANDIT_BLD) != 0) {
        if (percent(10)) {
            u.addSkill(ePoisonBladeSkill, 1, false, "");
            u.addSkill(eInfiltratorSkill, 1, false, "");
        }
        if (u.weapon == kBow)
            u.poison = 70;
    } else if (u.type == kZomby) {
        u.detect = 0;
        u.range = 2;
    } else if (u.type == kGhost) {
        u.addSkill(eFlightSkill, 1, false, "");
    } else if (u.type == kLich) {
        qvx::createspellcaster(qvx::eLichSpellBook, u.id, u.spellCaster);
    } else if (u.type == kNecromancer) {
        qvx::createspellcaster(qvx::eNecromancerSpellBook, u.id, u.spellCaster);
    }
}

}  // namespace

// The template's values are applied before the race's, and the race's skill and effect sets before
// the template's; the steps below then read race, type, weapon, mount and builder flags.
void Unit::initFromTemplate(const UnitTemplate& t) {
    const int flags = t.builderId;
    // Slaves get no armour skill, at most 3 food before a mount doubles it, no full food and no
    // training.
    const bool slave = (flags & SLAVE_BLD) != 0;
    // Stays null unless a race, hero or knight rule sets it, giving an empty name.
    NameMaker nameSource = nullptr;

    t.applyTo(*this, false);
    const RaceData& r = race_of(*this);
    r.applyTo(*this);
    r.applySkillSet(*this);
    r.applyEffectSet(*this);
    t.applySkillSet(*this);
    t.applyEffectSet(*this);

    if (r.canFindFood)
        addSkill(eFindFoodSkill, 1, false, "");
    const Player* ownerPlayer = PlayerUtil::getPlayerById(owner);
    // A neutral owner grants armour repair even to races that cannot repair.
    if (r.canRepair || (ownerPlayer != nullptr && ownerPlayer->isNeutral()))
        addSkill(eRepairArmourSkill, 1, false, "");
    if (r.canWearArmour && type != kPeasant && type != kDarkMage && !slave) {
        const ArmourData* mailRecord = armour_record(t.mail);
        const int weight = mailRecord != nullptr ? mailRecord->weight : 0;
        // The skill level is the mail's weight, but at least 1: mail of weight 3 gives level 3, no
        // mail gives 1. A level of 2 or more counts as heavy armour in the move, energy, hit point
        // and terrain rules below.
        addSkill(eWearArmourSkill, std::max(1, weight), false, "");
    }
    for (int piece : {t.helmet, t.mail, t.boots}) {
        // Zero pieces and pieces without an armour record are skipped.
        const ArmourData* record = piece != 0 ? armour_record(piece) : nullptr;
        if (record != nullptr)
            equipArmour(record, false);
    }
    // Runs after the armour skill and mount are set, because the base moves, energy and hit points
    // read both.
    maxMoves = moves = getBaseMoves();
    maxEnergy = energy = getBaseEnergy();
    rollHitPoints();

    const bool throwing = weaponHasType(eThrowing);
    // Foot soldiers of these races in light armour get the terrain skills, and the builder skill
    // unless they throw.
    if (skills.getLevel(eWearArmourSkill) < 2 && mount == 0 &&
        is_one_of(race, {kHuman, kDwarf, kOrc, kDarkServant, kHalfling})) {
        addSkill(eNegateTerrainMoveCostSkill, 1, false, "");
        addSkill(eNegateTerrainDangerSkill, 1, false, "");
        if (!throwing)
            addSkill(eBuilderSkill, 1, false, "");
    }
    if (race == kDwarf && !throwing)
        addSkill(eBuilderSkill, 1, false, "");
    if (slave)
        maxFood = 3;
    // Peasants get 4 food and no patriot skills; a peasant slave thus ends with 4, not 3.
    if (type == kPeasant) {
        maxFood = 4;
    } else if ((race == kHuman || race == kDwarf) && owner != kUnpatrioticOwner &&
               !skills.has(eMercenarySkill)) {
        addSkill(ePatriotSkill, 1, false, "");
        addSkill(ePatriotOnMoveSkill, 1, false, "");
    }
    // Runs before a mount sets size to 2, so only a size from the template or race adds
    // demolisher.
    if (size > 0)
        addSkill(eDemolisherSkill, 1, false, "");
    if (race == kOrc) {
        nameSource = &random_orc_name;
        if (throwing) {
            addSkill(eFletcherSkill, 1, false, "");
            poison = 90;
        } else if (weapon == kYataghan) {
            poison = 50;
        }
    }
    // Overrides any orc poison set just above.
    if (race == kArachnid)
        poison = 100;
    if (mount != 0) {
        size = 2;
        // Doubles the food cap set above: a mounted slave gets 6.
        maxFood *= 2;
        addEffect(eMountedEffect, 1);
    }
    switch (weapon) {
    case kCrossbow:
        arrows = maxArrows = 12;
        break;
    case kGreatCrossbow:
        arrows = maxArrows = 16;
        break;
    case kBow:
        arrows = maxArrows = 30;
        break;
    case kSling:
        arrows = maxArrows = 40;
        break;
    case kCastleCrossbow:
        // Weapons not listed keep the arrows set before.
        arrows = maxArrows = 0;
        break;
    default:
        break;
    }
    // Shooters of these races, mounted or not, get detect 2 and forest hunting; concealment needs
    // no mount.
    if (is_one_of(race, {kHuman, kDwarf, kOrc, kHalfling}) &&
        is_one_of(weapon, {kBow, kCrossbow, kGreatCrossbow, kSling})) {
        detect = 2;
        addSkill(eForestHunterSkill, 2, false, "");
        addSkill(eForestHunterPassiveSkill, 2, false, "");
        if (mount == 0 && race == kHuman)
            addSkill(eForestConcealmentSkill, 1, false, "");
        if (mount == 0 && race == kDwarf)
            addSkill(eHillConcealmentSkill, 1, false, "");
    }
    // City- and slave-built units, champions and grim guards keep the food they had; every other
    // unit starts full.
    if ((flags & (CITY_BLD | SLAVE_BLD)) == 0 && type != kChampion && type != kGrimGuard)
        food = maxFood;

    // Runs after ammunition and poison, so type rules overwrite them (a bandit bow ends at poison
    // 70), and superbHitPoints adds to the hit points already rolled.
    apply_type_rules(*this, t);

    if (race == kDwarf && !weaponShoots() && percent(10))
        addSkill(eBerserkSkill, 1, false, "");
    if (race == kHalfling)
        nameSource = &random_halfling_name;
    // After the type rules, so flight granted there (dragon, ghost) also gives scouting.
    if (skills.has(eFlightSkill) || type == kLightCavalry)
        addSkill(eScoutSkill, 1, false, "");
    if (race == kHuman || race == kDwarf) {
        const bool trainedBuilder = (flags & (CITY_BLD | MERC_BLD | HERO_BLD)) != 0 || type == kHouseGuard;
        // Trained: city-, mercenary- or hero-built units and house guards, or units with no
        // builder flags that are not casters (spellCaster below 0) and not peasants.
        if (trainedBuilder || (flags == 0 && spellCaster < 0 && type != kPeasant))
            addSkill(eSoldierTrainingSkill, 1, false, "");
        if (type == kKneht)
            addSkill(eWatchmanSkill, 2, false, "");
        else if (weapon == kPike && owner != kUnpatrioticOwner)
            addSkill(eWatchmanSkill, 1, false, "");
    }
    // Only human and dwarf house guards get training above, so other house guards stay untrained
    // unless their template or race gave it.
    const bool untrained = type == kPeasant || (type == kHouseGuard && !skills.has(eSoldierTrainingSkill)) || slave;
    if (!untrained)
        train();

    recalculate(true);

    if (hero) {
        addSkill(eNegateTerrainDangerSkill, 1, false, "");
        if (race == kHuman || race == kDwarf) {
            addSkill(eBuildScoutTowerSkill, 1, false, "");
            addSkill(eRenownSkill, 1, false, "");
            addSkill(eMountaineeringSkill, 1, false, "");
            addSkill(eForestrySkill, 1, false, "");
            // These hero types get infantry generalship instead of clairvoyance and temple
            // building.
            if (type == kHumanHero2 || type == kDwarfHero2) {
                addSkill(eInfantryGeneralSkill, 1, false, "");
            } else {
                addSkill(eClairvoyanceSkill, 1, false, "");
                addSkill(eBuildTempleSkill, 1, false, "");
            }
        }
        if (race == kHuman) {
            addSkill(eRaiseMilitiaSkill, 2, false, "");
            addSkill(eMilitaryTrainerSkill, 1, false, "");
            addSkill(ePegasusMasterSkill, 1, false, "");
            nameSource = &random_men_hero_name;
        } else if (race == kDwarf) {
            addSkill(eGriffonRiderSkill, 1, false, "");
            nameSource = &random_dwarf_name;
            if (zul::random_d2() == 1)
                addSkill(eSiegeMasterSkill, 1, false, "");
        } else if (race == kDarkServant) {
            nameSource = &random_dark_servant_name;
        }
    } else if (race == kHuman) {
        nameSource = &random_men_common_name;
    } else if (race == kDwarf) {
        nameSource = &random_dwarf_name;
    }
    // Knights always take a noble name, whatever source was set above.
    if (type == kKnight || type == kKnightErrant)
        nameSource = &random_men_noble_name;
    name = nameSource != nullptr ? nameSource() : std::string();
}

// The base is a roll between the race's minimum and maximum, plus superb when mounted and armourb
// when the armour skill is above 1: a roll of 12 with superb 4 and armourb 3 gives 19. Maximum and
// current are reset to it.
void Unit::rollHitPoints() {
    const RaceData& r = race_of(*this);
    baseHitPoints = zul::random_range(r.minhp, r.maxhp);
    if (mount != 0)
        baseHitPoints += r.superb;
    if (skills.getLevel(eWearArmourSkill) > 1)
        baseHitPoints += r.armourb;
    maxHitPoints = hitPoints = baseHitPoints;
}

// On foot: race moves, plus 1 for humans and dwarves in light armour. Mounted: moves plus fastb,
// losing a third of fastb (rounded down) in heavy armour; moves 4 and fastb 6 give 10 light, 8
// heavy.
int Unit::getBaseMoves() const {
    const RaceData& r = race_of(*this);
    const bool lightArmour = skills.getLevel(eWearArmourSkill) < 2;
    if (mount == 0)
        return r.moves + ((race == kHuman || race == kDwarf) && lightArmour ? 1 : 0);
    return lightArmour ? r.moves + r.fastb : r.moves + r.fastb - r.fastb / 3;
}

int Unit::getBaseEnergy() const {
    const RaceData& r = race_of(*this);
    if (mount == 0) {
        const bool lightArmour = skills.getLevel(eWearArmourSkill) < 2;
        return r.ep + ((race == kHuman || race == kDwarf) && lightArmour ? 1 : 0);
    }
    // Mounted energy ignores armour: shooters add twice fastb, others once, plus 1; ep 3 and fastb
    // 4 give 12 for a shooter.
    return r.ep + (weaponShoots() ? 2 * r.fastb : r.fastb) + 1;
}

void Unit::train() {
    // Throwing units never get the training bonus.
    if (weaponHasType(eThrowing))
        return;
    baseHitPoints += race_of(*this).trainingb;
    // Resets current hit points to the new maximum.
    maxHitPoints = hitPoints = baseHitPoints;
}

bool Unit::weaponHasType(int mask) const {
    const WeaponData* record = weapon_record(weapon);
    // Every bit of mask must be set; a weapon with no record gives false, and mask 0 gives true
    // for any known weapon.
    return record != nullptr && (record->type & mask) == mask;
}
