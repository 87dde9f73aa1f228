/*
 * The basic state and lookups of a unit. The constructor runs reset, relinkRecords turns the
 * template, race and weapon ids into cached record pointers, and the getters read equipment,
 * mount, spell-caster and skill facts from those records and from the unit's own skill and effect
 * sets. The mountRelation and spellCaster fields are indices into static pools, and each getter
 * checks them against the pool's size, so -1 or a stale index reads as null. Armour getters map
 * body parts 1-2 to the boots, 3-5 to the mail and 6 to the helmet.
 */
#include "army/unit.h"

#include "abilities/spell_caster.h"
#include "app/common/services.h"
#include "army/army.h"
#include "rules/equipment_data.h"
#include "rules/effect_state.h"
#include "rules/equipment_tables.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "world/mount_relation.h"
#include "zul/geometry.h"

namespace {

// Radius of a unit's homeland around its birthplace.
constexpr int kHomelandRadius = 9;

}  // namespace

// Runs Unit's own reset; race, size, hit points, weapon, shield and the other fields reset does
// not touch keep their member initialisers.
Unit::Unit() { Unit::reset(); }

// The cached record pointers end up null, so getTemplate, getRace and the display-name fallback
// give nothing until relinkRecords runs. A birthplace of (-1, -1) means unset, which keeps
// isInHomeland false.
int Unit::reset() {
    resetListObj();
    name.clear();
    fedState = 1;
    range = 3;
    detect = 1;
    birthplace = zul::Point(-1, -1);
    wage = 0.0f;
    savings = 0.0f;
    spellCaster = -1;
    mountRelation = -1;
    upkeep = 0;
    type = 0;
    summoned = false;
    veteran = 0;
    age = 0;
    food = 0;
    poison = 0;
    attackExp = 0;
    weaponDefenceExp = 0;
    shieldDefenceExp = 0;
    kills = 0;
    battles = 0;
    accuracy = 0;
    secondAttack = 0;
    secondWeaponDefence = 0;
    secondShieldDefence = 0;
    doubleDamage = 0;
    stun = 0;
    criticalHit = 0;
    spearWontBreak = 0;
    bearShield = 0;
    trample = 0;
    secondWeapon = 0;
    arrows = 0;
    maxArrows = 0;
    helmet = 0;
    mail = 0;
    boots = 0;
    armour.fill(0);
    hero = false;
    racist = false;
    resistances.fill(0);
    lifeType = 0;
    templateRecord = nullptr;
    raceRecord = nullptr;
    weaponSkillRecord = nullptr;
    pictureIndex = 0;
    army = nullptr;
    darkLordDeathKept = false;
    return -1;
}

// Call again after type, race or weapon changes. Without a template the picture index becomes -1,
// not the 0 that reset leaves.
void Unit::relinkRecords() {
    templateRecord = unit_template_record(type);
    raceRecord = race_record(race);
    weaponSkillRecord = weapon_skill_record(weapon);
    pictureIndex = templateRecord == nullptr
                       ? -1
                       : qvx::pictures().resourceObjectIndex("units_v2", templateRecord->despicV2);
}

// A unit with an empty name and no template record gets the empty name back.
std::string Unit::getDisplayName() const {
    if (!name.empty() || templateRecord == nullptr)
        return name;
    return templateRecord->typeName;
}

Army* Unit::getArmy() const {
    if (army == nullptr)
        ZUL_LOG_INFO("Unit::getArmy") << "Army not set in unit '" << id << "'";
    return army;
}

int Unit::setMountRelation(const qvx::MountRelation* relation) {
    mountRelation = relation == nullptr ? -1 : relation->id;
    return mountRelation;
}

// Yields null for -1 (set by a null relation) and for any index past the end of the relation list.
qvx::MountRelation* Unit::getMountRelation() const {
    if (mountRelation < 0 || mountRelation >= static_cast<int>(qvx::MountRelation::list.size()))
        return nullptr;
    return qvx::MountRelation::list[mountRelation];
}

Unit* Unit::getMountPartner() const {
    const qvx::MountRelation* relation = getMountRelation();
    return relation == nullptr ? nullptr : relation->getPartner(this);
}

bool Unit::isRider() const {
    const qvx::MountRelation* relation = getMountRelation();
    return relation != nullptr && relation->getRider() == this;
}

bool Unit::isMount() const {
    const qvx::MountRelation* relation = getMountRelation();
    return relation != nullptr && relation->getMount() == this;
}

// The same range check as the mount relation: -1 means the unit has no spell caster.
qvx::SpellCaster* Unit::getSpellCaster() const {
    if (spellCaster < 0 || spellCaster >= static_cast<int>(qvx::SpellCaster::list.size()))
        return nullptr;
    return qvx::SpellCaster::list[spellCaster];
}

// The array has 7 elements, so the part number is the index itself; element 0 is never read here.
int Unit::getArmourPart(int part) const {
    if (part < 1 || part > 6)
        return 0;
    return armour[part];
}

int Unit::getArmourTotal() const {
    int total = 0;
    for (int part = 1; part <= 6; ++part)
        total += armour[part];
    return total;
}

// Every bit of the mask must be present. Mask 0b101 against builder flags 0b111 is true, against
// 0b100 false, and mask 0 is true whenever a template exists.
bool Unit::hasTemplateFlags(int mask) const {
    return templateRecord != nullptr && (templateRecord->builderId & mask) == mask;
}

// Keyed on the first weapon id only; any id not listed gives 10.
int Unit::getParryExperience() const {
    switch (weapon) {
    case 0:
    case 16:
        return 4;
    case 20:
        return 6;
    case 5:
    case 9:
        return 8;
    case 3:
    case 8:
    case 15:
    case 28:
        return 11;
    case 7:
        return 12;
    case 2:
    case 24:
    case 29:
        return 13;
    case 19:
    case 25:
        return 15;
    default:
        return 10;
    }
}

const WeaponData* Unit::getWeaponRecord() const { return weapon_record(weapon); }

const ShieldData* Unit::getShieldRecord() const { return shield_record(shield); }

namespace {

// Armour id 0 marks an empty slot, so no record lookup is made for it.
const ArmourData* worn_piece(int pieceId) { return pieceId != 0 ? armour_record(pieceId) : nullptr; }

}  // namespace

const ArmourData* Unit::getArmourRecord1() const { return worn_piece(helmet); }

const ArmourData* Unit::getArmourRecord2() const { return worn_piece(mail); }

const ArmourData* Unit::getArmourRecord3() const { return worn_piece(boots); }

const ArmourData* Unit::getArmourRecordForPart(int part) const {
    if (part == 1 || part == 2)
        return getArmourRecord3();
    if (part >= 3 && part <= 5)
        return getArmourRecord2();
    if (part == 6)
        return getArmourRecord1();
    return nullptr;
}

int Unit::getPushOffChance() const {
    const WeaponData* record = getWeaponRecord();
    return record != nullptr ? record->pushOffChance : 0;
}

bool Unit::weaponShoots() const {
    const WeaponData* record = getWeaponRecord();
    return record != nullptr && record->shoot != 0;
}

std::shared_ptr<alw::albitmap> Unit::getBattlePicture(bool front, bool dismounted) const {
    return templateRecord == nullptr ? nullptr : templateRecord->getBattlePicture(front, dismounted);
}

bool Unit::isDismounted() const { return effects.has(eDismountedEffect); }

// The mount's flight counts only for its rider; a mount is not lifted by its rider's skill.
bool Unit::canFly() const {
    if (skills.has(eFlightSkill))
        return true;
    if (!isRider())
        return false;
    const Unit* mountUnit = getMountPartner();
    return mountUnit != nullptr && mountUnit->skills.has(eFlightSkill);
}

// A flier is never a swimmer, even with the swimming skill, so rests_badly judges it by the
// flier's terrain alone.
bool Unit::isSwimmer() const { return !canFly() && skills.has(eSwimmingSkill); }

// Level 1 of the armour skill is not enough; level 2 or higher is required.
bool Unit::canWearHeavyArmour() const { return skills.getLevel(eWearArmourSkill) > 1; }

int Unit::getUnitId() const { return skills.getLevel(eUnitIdSkill); }

std::string Unit::getTaskforceName() const { return skills.lookup(eTaskforceSkill).text; }

// Uses the holding army's position, so a unit without an army is never at home.
bool Unit::isInHomeland() const {
    if (birthplace == zul::Point(-1, -1) || army == nullptr)
        return false;
    const zul::Circle homeland(birthplace, kHomelandRadius, true);
    return homeland.contains(army->getPosition());
}
