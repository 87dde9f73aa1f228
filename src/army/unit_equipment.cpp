// A unit's armour, shield and weapon: the armour arithmetic over the worn pieces, fitting and
// buying armour and shields against the owner's gold, repairs and the resupply at a friendly
// site, and the equipment cost of a new unit.
#include "army/unit_equipment.h"

#include <algorithm>

#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/skill_enums.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "world/player.h"

namespace {

// The first three are the armour piece types matched against ArmourData::type. kHeavy and
// kVeryHeavy are the mail weights at which skills are shed and upkeep rises. kMountCost is what a
// mount adds in equipment_cost.
constexpr int kHelmet = 1;
constexpr int kMail = 2;
constexpr int kBoots = 3;
constexpr int kHeavy = 2;
constexpr int kVeryHeavy = 3;
constexpr int kMountCost = 6;

// The worn piece of an armour slot id; null for an empty slot.
const ArmourData* worn(int pieceId) { return pieceId != 0 ? armour_record(pieceId) : nullptr; }

// The owner's gold, and paying from it. A unit without an owner has no gold.
float owner_gold(const Unit& unit) {
    const Player* owner = PlayerUtil::getPlayerById(unit.owner);
    return owner != nullptr ? owner->getGold() : 0.0f;
}

// The amount is compared as a float against the owner's gold, so an amount of 10 passes with
// exactly 10.0 gold. A unit without an owner can pay only amounts of 0 or less.
bool can_pay(const Unit& unit, int amount) { return static_cast<float>(amount) <= owner_gold(unit); }

void pay(const Unit& unit, int amount) {
    Player* owner = PlayerUtil::getPlayerById(unit.owner);
    if (owner != nullptr)
        owner->setGold(owner->getGold() - static_cast<float>(amount));
}

// Heavy mail: the unit loses its light-footed skills, and the builder unless it is a dwarf or
// an uruk.
void shed_light_skills(Unit& unit) {
    // All three skills are removed whether or not the unit has them. The builder skill goes too,
    // except for dwarves and uruks.
    for (int skill : {eNegateTerrainMoveCostSkill, eNegateTerrainDangerSkill, eSwimmingSkill})
        unit.skills.remove(&unit, skill);
    if (unit.race != unit_kinds::kDwarf && unit.race != unit_kinds::kUruk)
        unit.skills.remove(&unit, eBuilderSkill);
}

}  // namespace

// --- Armour arithmetic ---------------------------------------------------------------------------

int Unit::getMissingPoints(const ArmourData* piece) const {
    // body covers six parts at indices 0 to 5, while armour is indexed 1 to 6. Each part adds only
    // its shortfall, and extra protection counts as 0. For example, a body value of 3 against
    // armour 1 adds 2.
    if (piece == nullptr)
        return 0;
    int missing = 0;
    for (int part = 1; part <= 6; ++part)
        missing += std::max(0, piece->body[part - 1] - armour[part]);
    return missing;
}

int Unit::getMissingArmourPoints() const {
    return getMissingPoints(worn(helmet)) + getMissingPoints(worn(mail)) +
           getMissingPoints(worn(boots));
}

// The maximum is the full protection of each worn piece, whatever its damage.
int Unit::getMaxArmourTotal() const {
    int total = 0;
    for (int pieceId : {helmet, mail, boots})
        if (const ArmourData* piece = worn(pieceId))
            total += piece->getTotalProtection();
    return total;
}

// A piece is destroyed only when every part it covers is at 0 and some protection is missing. A
// piece covering no part is never destroyed.
bool Unit::isPieceDestroyed(const ArmourData* piece) const {
    if (piece == nullptr)
        return false;
    for (int part = 1; part <= 6; ++part)
        if (piece->body[part - 1] != 0 && armour[part] != 0)
            return false;
    return getMissingPoints(piece) > 0;
}

// Destroyed pieces are left out here; they are bought again through replaceDestroyedArmour instead
// of repaired.
int Unit::getRepairablePoints() const {
    int points = 0;
    for (int pieceId : {helmet, mail, boots}) {
        const ArmourData* piece = worn(pieceId);
        if (!isPieceDestroyed(piece))
            points += getMissingPoints(piece);
    }
    return points;
}

// Each part is raised to the piece's value, and parts already above it stay. The result is the
// number of points added.
int Unit::repairPiece(const ArmourData* piece) {
    if (piece == nullptr)
        return 0;
    int added = 0;
    for (int part = 1; part <= 6; ++part) {
        const int protection = piece->body[part - 1];
        if (armour[part] < protection) {
            added += protection - armour[part];
            armour[part] = protection;
        }
    }
    return added;
}

// Unlike repairArmourPieces, this also restores destroyed pieces.
int Unit::repairAllArmour() {
    return repairPiece(worn(helmet)) + repairPiece(worn(mail)) + repairPiece(worn(boots));
}

int Unit::repairArmourPieces() {
    int added = 0;
    // The pieces are judged before any repair: repairing one cannot revive another.
    const ArmourData* pieces[] = {worn(helmet), worn(mail), worn(boots)};
    bool destroyed[3];
    for (int i = 0; i < 3; ++i)
        destroyed[i] = isPieceDestroyed(pieces[i]);
    for (int i = 0; i < 3; ++i)
        if (!destroyed[i])
            added += repairPiece(pieces[i]);
    return added;
}

void Unit::repairArmour(const ArmourData* piece, int points) {
    if (piece == nullptr)
        return;
    int added = 0;
    // Up to points are spread over parts 1 to 6 in order, filling each part before the next. With
    // body values 4 and 4, armour 1 and 3, and 4 points, part 1 gains 3 and part 2 gains 1.
    for (int part = 1; part <= 6 && added < points; ++part) {
        const int raise = std::min(piece->body[part - 1] - armour[part], points - added);
        if (raise > 0) {
            armour[part] += raise;
            added += raise;
        }
    }
}

// --- Fitting and buying --------------------------------------------------------------------------

bool Unit::isArmourUpgrade(const ArmourData* candidate, const ArmourData* current) const {
    if (candidate == nullptr)
        return false;
    // A missing or destroyed current piece is always replaced. Otherwise a heavier piece wins
    // first, then greater total protection. Equal pieces are not an upgrade.
    if (current == nullptr || isPieceDestroyed(current))
        return true;
    if (current->weight != candidate->weight)
        return candidate->weight > current->weight;
    return candidate->getTotalProtection() > current->getTotalProtection();
}

bool Unit::equipArmour(const ArmourData* piece, bool raiseUpkeep) {
    // The piece's weight may not exceed the wear-armour skill level.
    if (piece == nullptr || piece->weight > skills.getLevel(eWearArmourSkill))
        return false;
    std::int32_t* slot = nullptr;
    switch (piece->type) {
    case kHelmet:
        slot = &helmet;
        break;
    case kMail:
        slot = &mail;
        break;
    case kBoots:
        slot = &boots;
        break;
    default:
        // A piece that fits no slot would give protection that no worn piece accounts for.
        return false;
    }
    const ArmourData* present = worn(*slot);
    if (!isArmourUpgrade(piece, present))
        return false;

    // Heavy mail sheds the light skills on every fitting. Upkeep rises only for units with
    // non-zero upkeep: going from under heavy to heavy adds 2, and reaching very heavy from any
    // other weight adds 2 more. So weight 1 to weight 3 adds 4, and heavy to very heavy adds 2.
    if (piece->type == kMail && piece->weight >= kHeavy) {
        shed_light_skills(*this);
        if (upkeep != 0 && raiseUpkeep) {
            const int presentWeight = present != nullptr ? present->weight : 0;
            if (presentWeight < kHeavy)
                upkeep += 2;
            if (piece->weight == kVeryHeavy && presentWeight != kVeryHeavy)
                upkeep += 2;
        }
    }
    *slot = piece->id;
    // Only the parts the piece covers are set to full; other parts keep their values.
    for (int part = 1; part <= 6; ++part)
        if (piece->body[part - 1] != 0)
            armour[part] = piece->body[part - 1];
    return true;
}

int Unit::buyArmour(const ArmourData* piece, bool raiseUpkeep) {
    // Gold is checked before fitting but paid only after equipArmour succeeds, so a refused
    // fitting costs nothing.
    if (piece == nullptr || !can_pay(*this, piece->cost) || !equipArmour(piece, raiseUpkeep))
        return 0;
    pay(*this, piece->cost);
    return piece->cost;
}

int Unit::replaceDestroyedArmour() {
    int spent = 0;
    for (int pieceId : {helmet, mail, boots}) {
        const ArmourData* piece = worn(pieceId);
        // Buying the same piece again passes isArmourUpgrade because the current piece is
        // destroyed, and it refills its parts without raising upkeep.
        if (isPieceDestroyed(piece))
            spent += buyArmour(piece, false);
    }
    return spent;
}

int Unit::buyShield(const ShieldData* offered) {
    if (offered == nullptr || !can_pay(*this, offered->cost))
        return 0;
    const ShieldData* present = shield != 0 ? shield_record(shield) : nullptr;
    // Only a strictly stronger shield is bought; an equal one is refused and nothing is paid.
    if (present != nullptr && present->strength >= offered->strength)
        return 0;
    shield = offered->id;
    pay(*this, offered->cost);
    return offered->cost;
}

int Unit::resupply(int price) {
    int spent = 0;
    // Arrows are refilled for free.
    if (arrows < maxArrows)
        arrows = maxArrows;

    const int missing = getRepairablePoints();
    // The armour repair is all or nothing: 7 missing points at price 3 cost 21, and with less gold
    // nothing is repaired.
    if (missing != 0 && can_pay(*this, missing * price)) {
        pay(*this, missing * price);
        spent += missing * price;
        repairArmourPieces();
    }

    // With no template, -1 skips the weapon step. The template weapon is bought back for one price
    // only when its record is marked broken and the unit's weapon is 0.
    const int templateWeapon = templateRecord != nullptr ? templateRecord->offw : -1;
    const WeaponData* record = templateWeapon >= 0 ? weapon_record(templateWeapon) : nullptr;
    if (record != nullptr && record->broken != 0 && weapon == 0 && can_pay(*this, price)) {
        pay(*this, price);
        spent += price;
        weapon = templateWeapon;
        weaponSkillRecord = weapon_skill_record(weapon);
    }
    return spent;
}

// --- Cost of a new unit's equipment --------------------------------------------------------------

int equipment_cost(int weapon, int shield, bool hasMount, int helmet, int mail, int boots) {
    int cost = 0;
    if (const WeaponData* record = weapon_record(weapon))
        cost += record->cost;
    for (int pieceId : {helmet, mail, boots})
        if (const ArmourData* piece = worn(pieceId))
            cost += piece->cost;
    if (shield != 0)
        if (const ShieldData* record = shield_record(shield))
            cost += record->cost;
    if (hasMount)
        cost += kMountCost;
    return cost;
}

// offw goes in as the weapon and defw as the shield, matching equipment_cost's order.
int UnitTemplate::getEquipmentCost() const {
    return equipment_cost(offw, defw, mount != 0, helmet, mail, boots);
}
