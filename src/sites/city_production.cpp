// The castle's production: batch size, unit type, price and chances of its units, the
// production and emerge turns, the equipment cycles and texts, and the buildings it raises
// around itself.
#include <algorithm>
#include <vector>

#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/battle/indirect_fire.h"
#include "army/unit_equipment.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/rules_enums.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/terrain.h"
#include "zul/format.h"
#include "zul/random.h"

using namespace unit_kinds;

namespace {

// The equipment lists, fixed. A castle steps through its own; the equipment dialog steps a
// caller's choice through the longer ones.
const std::vector<int> city_helmets_men{kNoArmour, kHumanHelmet};
// The men's castle uses this list when its id is odd (usesAltHelmets) and the list above when its
// id is even.
const std::vector<int> city_helmets_men_alt{kNoArmour, kHumanHelmet2};
const std::vector<int> city_helmets_dwarves{kNoArmour, kDwarfHelmet};
// The mail lists have no kNoArmour entry, so the castle's own cycle always lands on some mail; a
// mailId of 0 is not listed and so steps to the first entry.
const std::vector<int> city_mails_men{kLeatherArmour, kHumanHauberk, kHumanHauberkPlusPlate};
const std::vector<int> city_mails_dwarves{kDwarfLeatherArmour, kDwarfLamellarArmour, kDwarfLamellarPlate};
const std::vector<int> city_boots{kNoArmour, kHumanBoots};
// The shield lists start with 0, so the cycle passes through having no shield.
const std::vector<int> city_shields_men{0, kHumanBuckler, kHumanStrongShield};
const std::vector<int> city_shields_dwarves{0, kDwarfBuckler, kDwarfStrongShield};
// The dialog lists add a knight or champion piece beyond the castle's own choices.
const std::vector<int> dialog_helmets_men{kNoArmour, kHumanHelmet, kKnightHelmet};
const std::vector<int> dialog_helmets_men_alt{kNoArmour, kHumanHelmet2, kKnightHelmet};
const std::vector<int> dialog_helmets_dwarves{kNoArmour, kDwarfHelmet, kChampionHelmet};
// Unlike the castle's own mail lists, the dialog lists include kNoArmour.
const std::vector<int> dialog_mails_men{kNoArmour, kLeatherArmour, kHumanHauberk, kHumanHauberkPlusPlate,
                                        kKnightPlateArmour};
const std::vector<int> dialog_mails_dwarves{kNoArmour, kDwarfLeatherArmour, kDwarfLamellarArmour,
                                            kDwarfLamellarPlate, kKnightPlateArmour};
const std::vector<int> dialog_boots{kNoArmour, kHumanBoots, kHumanLegArmour};

// The entry after id (the first after the last, and the first for an id not listed); 0 for an
// empty list.
int next_in_cycle(const std::vector<int>& list, int id) {
    // An empty list yields 0, the id that stands for no piece in every list here.
    if (list.empty())
        return 0;
    const auto found = std::find(list.begin(), list.end(), id);
    // A choice not in the list restarts the cycle at its first entry: on a men's castle
    // {kNoArmour, kHumanHelmet}, kHumanHelmet is last and so wraps to kNoArmour, and a dwarven
    // helmet id also gives kNoArmour.
    if (found == list.end() || found + 1 == list.end())
        return list.front();
    return *(found + 1);
}

// The castle's building of pool index id, when it is in use.
template <class T>
T* building(std::int32_t id) {
    return T::getItem(id);
}

// The first cell of the list (in its order) that get_deploy_cells keeps for the terrain kind.
MapPos* first_deploy_cell(const std::vector<zul::Point>& cells, std::int32_t terrainKind) {
    // The points are copied because get_deploy_cells filters the vector it is given, and the
    // caller's list must stay whole.
    std::vector<zul::Point> kept = cells;
    get_deploy_cells(kept, terrainKind, false);
    // If no cell passes the terrain filter, the result is null.
    return kept.empty() ? nullptr : get_map_pos(kept.front());
}

}  // namespace

bool City::isMenCastleOfMenPlayer() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    // Race 0 is men. An owner id with no player gives false.
    return race == 0 && player != nullptr && player->isMen();
}

bool City::hasInfantryGeneral() const {
    bool infantry = false;
    bool cavalry = false;
    // The cavalry flag is filled too but only the infantry flag counts here.
    Army::flagUnitSkills(getArmyAtPosition(), infantry, cavalry);
    return infantry;
}

// --- Production numbers ----------------------------------------------------------------------

bool City::isHeavyArmour() const {
    const ArmourData* mail = getMailRecord();
    // With no mail chosen (mailId 0) the record is null and the batch is light.
    return mail != nullptr && mail->weight > 1;
}

int City::getProductionAmount() const {
    if (!productionEnabled)
        return 0;
    // Nothing is made of a choice that no template answers (mounted bows): no people or horses
    // go for it either.
    if (getProductionUnitType() == 0)
        return 0;
    const bool heavy = isHeavyArmour();
    if (isNeutralOwned()) {
        // The neutral path checks no weapon and skips the population limit. Example: a men's
        // castle with 15 units at the centre has a cap of 17 - 15 = 2, so 4 becomes 2. A full army
        // can push the cap to 0 or below, and getProductionText shows that as "None".
        const int amount = heavy ? 2 : 4;
        int cap = isMen() ? 17 : 14;
        if (const Army* army = getArmyAtPosition())
            cap -= army->getUnitCount();
        return std::min(amount, cap);
    }
    if (weaponId == 0)
        return 0;
    int amount = 0;
    // A war machine batch gets no infantry general bonus; with a siege master beside it, the batch
    // is two machines.
    if (cart != eNoCart) {
        amount = hasSiegeMaster() ? 2 : 1;
    } else {
        // Example: 25 people in light mail on foot with an infantry general gives 4 + 1 x 2 = 6;
        // in heavy mail it gives 2 + 1 = 3. With 12 people in light mail it gives 2.
        amount = population >= 20 ? (heavy ? 2 : 4) : (heavy ? 1 : 2);
        if (mounted == 0) {
            int bonus = hasInfantryGeneral() ? 1 : 0;
            if (!heavy)
                bonus *= 2;
            amount += bonus;
        }
    }
    // Without stables getHorses is 0, so a mounted batch drops to 0.
    if (mounted != 0)
        amount = std::min(amount, getHorses());
    // The people limit is applied last. Example: 3 people cap a batch of 6 at 3.
    return std::min(amount, population);
}

int City::getProductionUnitType() const {
    if (!productionEnabled)
        return 0;
    // Men with pikes on foot skip the template search entirely.
    if (isMen() && weaponId == kPike && mounted == 0) {
        const TrainingGround* ground = getTrainingGround();
        // The heavy pikemen turn into kKneht only if the training ground exists, is eInOrder and
        // has the same owner as the castle.
        const bool trained = isHeavyArmour() && ground != nullptr && ground->state == eInOrder &&
                             ground->owner == owner;
        return trained ? kKneht : kPikeman;
    }
    // The first template whose weapon and mount both match wins, in the order find_unit_templates
    // returns them.
    for (const UnitTemplate* record : find_unit_templates(CITY_BLD, race))
        if (record->offw == weaponId && record->mount == mounted)
            return record->type;
    return 0;
}

int City::getUnitCost(bool perBatch) const {
    if (isNeutralOwned() || population == 0 || weaponId == 0)
        return 0;
    // The mount enters the price only as a yes or no.
    int cost = equipment_cost(weaponId, shieldId, mounted != 0, helmetId, mailId, bootsId);
    if (cart == eSupplyCart)
        cost += 20;
    else if (cart == eCatapult)
        cost += 100;
    // Example: a unit price of 30 and a batch of 4 gives 120. A batch of 0 makes the batch price 0
    // while the unit price stays.
    return perBatch ? cost * getProductionAmount() : cost;
}

// Example: heavy mail on horseback costs 3 + 2 = 5 upkeep a turn; light mail on foot costs 1.
int City::getUnitUpkeep() const { return (isHeavyArmour() ? 3 : 1) + (mounted != 0 ? 2 : 0); }

int City::getChampionChance(bool infantryGeneral) const {
    if (!isDwarven() || isEnslaved() || isNeutralOwned() || cart != eNoCart)
        return 0;
    // A crossbow never gives a champion chance, and a guard chance needs one, so a batch has at
    // most one of the two.
    if (!isHeavyArmour() || weaponId == kCrossbow)
        return 0;
    // Example: an infantry general plus a Stonehenge gives 40 + 25 = 65.
    return (infantryGeneral ? 40 : 20) + (getStoneHenge() != nullptr ? 25 : 0);
}

int City::getGuardChance(bool infantryGeneral) const {
    if (!isDwarven() || isEnslaved() || isNeutralOwned() || cart != eNoCart)
        return 0;
    if (weaponId != kCrossbow)
        return 0;
    // Example: no general but a Stonehenge gives 25 + 25 = 50.
    return (infantryGeneral ? 50 : 25) + (getStoneHenge() != nullptr ? 25 : 0);
}

// The search is around the site's own x, y, not getCenter; the pair's second member is the unit
// found.
bool City::hasSiegeMaster() const { return find_adjacent_skill66_unit(x, y).second != nullptr; }

const WeaponData* City::getWeaponRecord() const { return weaponId == 0 ? nullptr : weapon_record(weaponId); }

const ShieldData* City::getShieldRecord() const { return shieldId == 0 ? nullptr : shield_record(shieldId); }

const ArmourData* City::getMailRecord() const { return mailId == 0 ? nullptr : armour_record(mailId); }

int City::getArmourProtection() const {
    int protection = 0;
    // Only helmet, mail and boots are summed; the shield adds nothing. A piece whose record lookup
    // fails is skipped.
    for (const int piece : {helmetId, mailId, bootsId})
        if (piece != 0)
            if (const ArmourData* record = armour_record(piece))
                protection += record->getTotalProtection();
    return protection;
}

std::string City::getCartName() const {
    switch (cart) {
    case eSupplyCart: return "Supply Cart";
    case eGoldCart: return "Gold Cart";
    case eCatapult: return "Catapult";
    case eSlaveCart: return "Slave Cart";
    case eNoCart: return "None";
    default: return "";
    }
}

// --- The production and emerge turns ---------------------------------------------------------

void City::startProduction() {
    const Player* player = PlayerUtil::getPlayerById(owner);
    // A neutral castle redraws its whole equipment every turn, so its choices never carry over.
    if (player != nullptr && player->isNeutral()) {
        // The neutral castle arms its people as one of the race's neutral soldiers; a race
        // without any keeps what it has.
        const std::vector<const UnitTemplate*> kinds = find_unit_templates(NEUTR_BLD, race);
        if (!kinds.empty()) {
            // Example: with 3 templates, a draw of 7 picks index 7 % 3 = 1.
            const UnitTemplate* drawn = kinds[zul::rand15() % static_cast<int>(kinds.size())];
            weaponId = drawn->offw;
            shieldId = drawn->defw;
            mailId = drawn->mail;
            helmetId = drawn->helmet;
            bootsId = drawn->boots;
            mounted = drawn->mount;
        }
    }
    const bool dark = player != nullptr && player->isDark();
    // productionSequence.next() is the last test, so the sequence advances only on turns where the
    // owner, weapon and people allow a batch.
    if (!dark && !isDarkCastle() && weaponId != 0 && population != 0 && productionSequence.next()) {
        if (cart != eNoCart) {
            // A second machine event beside a siege master matches the two machines
            // getProductionAmount counts.
            postEvent(new CityProduceMachineEvent(this, cart));
            if (hasSiegeMaster())
                postEvent(new CityProduceMachineEvent(this, cart));
        } else {
            postEvent(new CityProduceEvent(this));
        }
    }
    // A men's castle with an army inside posts the garrison event every turn, whether or not a
    // batch was made.
    if (isMen() && getArmy() != nullptr)
        postEvent(new GarrisonFormEvent(this));
    if (dark && isDarkCastle())
        postEvent(new DarkCastleGuardsFormEvent(this));
}

void City::startEmergeEvents() {
    // A neutral castle gets only its leader event and never knights or elders.
    if (isNeutralOwned()) {
        postEvent(new NeutralLeaderEmergeEvent(this));
        return;
    }
    if (isDarkCastle() || isEnslaved())
        return;
    if (isMen()) {
        // The turn test comes first, so on the first turn the knight sequence does not advance.
        if (turn_counter > 1 && knightSequence.next())
            offer_emerging_unit_at_city(this);
    } else if (isDwarven() && getArmy() == nullptr) {
        if (turn_counter > 1 && elderSequence.next())
            offer_city_elder(this);
    }
}

// --- Texts -----------------------------------------------------------------------------------

void City::getProductionText(std::string& text, bool withCount) {
    const int amount = getProductionAmount();
    // A batch of 0 or below, or an enslaved castle, shows "None" even with equipment chosen.
    if (amount <= 0 || isEnslaved()) {
        text = "None";
        return;
    }
    // Example: a batch of 3 with the count reads "3 " followed by the name, as in "3 Catapult".
    text = withCount ? std::to_string(amount) + " " : "";
    if (cart != eNoCart) {
        text += getCartName();
        return;
    }
    const UnitTemplate record = get_unit_template(getProductionUnitType());
    // The singular name is used only for a batch of exactly one.
    text += amount == 1 ? record.typeName : record.typeNamePl;
}

std::string City::getProductionBonusText() const {
    std::string text;
    // A heading is written only above non-empty lines, so sections with nothing to add vanish from
    // the text.
    const auto section = [&text](const std::string& heading, const std::string& lines) {
        if (!lines.empty())
            text += heading + lines;
    };
    bool infantry = false;
    bool cavalry = false;
    Army::flagUnitSkills(getArmyAtPosition(), infantry, cavalry);

    std::string general;
    // The general counts only when it fits the batch: an infantry general for units on foot, a
    // cavalry general for mounted ones.
    if (weaponId != 0 && ((infantry && mounted == 0) || (cavalry && mounted != 0))) {
        int attack = 0;
        int shieldDefence = 0;
        training_experience_split(shieldId != 0, attack, shieldDefence);
        if (attack > 0)
            general += (zul::Format("+%1% to attexp\n") % attack).str();
        if (shieldDefence > 0)
            general += (zul::Format("+%1% to sdefexp\n") % shieldDefence).str();
    }
    section("From General:\n", general);

    const bool stoneHenge = getStoneHenge() != nullptr;
    // The race section shows its chance without the Stonehenge's 25, which is listed under its own
    // heading. Example: a champion chance of 65 shows as +40 under the race and +25 under Stone
    // Henge.
    const int stoneHengeShare = stoneHenge ? 25 : 0;
    const int champion = getChampionChance(infantry);
    const int guard = getGuardChance(infantry);
    std::string special;
    if (champion > 0)
        special += (zul::Format("+%1% Champion chance\n") % (champion - stoneHengeShare)).str();
    if (guard > 0)
        special += (zul::Format("+%1% Guard chance\n") % (guard - stoneHengeShare)).str();
    section("Race special:\n", special);

    if (stoneHenge) {
        // A Stonehenge always lists the berserk line, even when neither chance applies.
        std::string henge = (zul::Format("+%1% Berserk chance\n") % 50).str();
        if (champion > 0)
            henge += (zul::Format("+%1% Champion chance\n") % 25).str();
        if (guard > 0)
            henge += (zul::Format("+%1% Guard chance\n") % 25).str();
        section("From Stone Henge:\n", henge);
    }

    std::string ground;
    // The training ground section appears only when the batch type actually becomes kKneht; its
    // numbers come from that template's attexp and sdefexp.
    if (getProductionUnitType() == kKneht) {
        const UnitTemplate record = get_unit_template(kKneht);
        if (record.isValid()) {
            if (record.attexp > 0)
                ground += (zul::Format("+%1% to attexp\n") % record.attexp).str();
            if (record.sdefexp > 0)
                ground += (zul::Format("+%1% to sdefexp\n") % record.sdefexp).str();
        }
    }
    section("From Training Ground:\n", ground);

    // Example: a catapult beside a siege master adds "Catapult x 2".
    if (hasSiegeMaster() && cart != eNoCart)
        section("From Siege Master:\n", (zul::Format("%1% x 2\n") % getCartName()).str());
    return text;
}

// --- Equipment choice ------------------------------------------------------------------------

void City::selectNextWeapon() {
    // Weapons outside these cases, including 0, stay unchanged.
    switch (weaponId) {
    case kAxe:
    // Axe and sword both lead to pike; the race then decides what follows pike.
    case kSword: weaponId = kPike; break;
    case kPike:
    case kLance:
        if (isMen()) {
            // A men's bow clears the shield and forces leather mail. The throws() guard below then
            // blocks changing them, provided the bow's record has the throwing flag.
            weaponId = kBow;
            shieldId = 0;
            mailId = kLeatherArmour;
        } else if (isDwarven()) {
            weaponId = kFlail;
        }
        break;
    case kFlail:
        // For dwarves, the crossbow sets shield and mail the same way a men's bow does.
        weaponId = kCrossbow;
        shieldId = 0;
        mailId = kDwarfLeatherArmour;
        break;
    case kCrossbow: weaponId = kAxe; break;
    case kBow:
        // Mounted men cycle lance, bow, lance; on foot they cycle pike, bow, sword, pike. Leaving
        // the bow on foot also drops any chosen war machine.
        if (mounted != 0) {
            weaponId = kLance;
        } else {
            weaponId = kSword;
            cart = eNoCart;
        }
        break;
    default: break;
    }
}

namespace {

bool throws(int weaponId) {
    // A weapon id of 0 or a missing record counts as not throwing.
    const WeaponData* weapon = weaponId == 0 ? nullptr : weapon_record(weaponId);
    return weapon != nullptr && (weapon->type & eThrowing) != 0;
}

}  // namespace

void City::selectNextHelmet() {
    // Dwarves use one helmet list whatever the id's parity.
    const std::vector<int>& list =
        isDwarven() ? city_helmets_dwarves : usesAltHelmets() ? city_helmets_men_alt : city_helmets_men;
    helmetId = next_in_cycle(list, helmetId);
}

void City::selectNextArmour() {
    if (throws(weaponId))
        return;
    mailId = next_in_cycle(isDwarven() ? city_mails_dwarves : city_mails_men, mailId);
}

void City::selectNextBoots() { bootsId = next_in_cycle(city_boots, bootsId); }

void City::selectNextShield() {
    if (throws(weaponId))
        return;
    shieldId = next_in_cycle(isDwarven() ? city_shields_dwarves : city_shields_men, shieldId);
}

void City::selectNextHelmetOf(int& choice) const {
    const std::vector<int>& list = isDwarven() ? dialog_helmets_dwarves
                                   : usesAltHelmets() ? dialog_helmets_men_alt
                                                      : dialog_helmets_men;
    choice = next_in_cycle(list, choice);
}

void City::selectNextArmourOf(int& choice) const {
    choice = next_in_cycle(isDwarven() ? dialog_mails_dwarves : dialog_mails_men, choice);
}

void City::selectNextBootsOf(int& choice) const { choice = next_in_cycle(dialog_boots, choice); }

void City::selectNextShieldOf(int& choice) const {
    // The dialog has no longer shield list of its own and uses the castle's lists.
    choice = next_in_cycle(isDwarven() ? city_shields_dwarves : city_shields_men, choice);
}

void City::toggleMounted() {
    // Dismounting always arms the units with pikes. Mounting needs at least one horse; without
    // horses nothing changes.
    if (mounted != 0) {
        mounted = 0;
        weaponId = kPike;
    } else if (getHorses() > 0) {
        mounted = 1;
        weaponId = kLance;
    }
}

// --- Buildings -------------------------------------------------------------------------------

Stables* City::getStables() const { return building<Stables>(stablesId); }
TrainingGround* City::getTrainingGround() const { return building<TrainingGround>(trainingGroundId); }
StoneHenge* City::getStoneHenge() const { return building<StoneHenge>(stoneHengeId); }
SeaPort* City::getSeaPort() const { return building<SeaPort>(seaPortId); }

int City::getHorses() const {
    const Stables* stables = getStables();
    // With no stables, or stables not in use, there are no horses.
    return stables != nullptr ? stables->horses : 0;
}

MapPos* City::findBuildCell() const {
    // The ring three cells from the centre, in random order; the first cell where units could
    // be placed on plains or on hills.
    std::vector<zul::Point> ring;
    get_cells_in_square(ring, getCenter(), 3, 3);
    std::vector<zul::Point> plains = ring;
    get_deploy_cells(plains, Terrain::kPlains, false);
    std::vector<zul::Point> hills = ring;
    get_deploy_cells(hills, Terrain::kHills, false);
    // A ring cell qualifies if either terrain filter kept it; the ring's own order decides which
    // one is returned.
    for (const zul::Point& p : ring)
        if (std::find(plains.begin(), plains.end(), p) != plains.end() ||
            std::find(hills.begin(), hills.end(), p) != hills.end())
            return get_map_pos(p);
    return nullptr;
}

MapPos* City::findSeaPortCell() const {
    std::vector<zul::Point> ring;
    get_cells_in_square(ring, getCenter(), 3, 3);
    // Only the first kept cell is returned; there is no fallback to another terrain.
    return first_deploy_cell(ring, Terrain::kShallowWater);
}

MapPos* City::findGriffinNestCell() const {
    std::vector<zul::Point> cells;
    // These arguments cover the cells at distances 3 to 4 that the header gives for the nest.
    get_cells_in_square(cells, getCenter(), 4, 3);
    return first_deploy_cell(cells, Terrain::kHills);
}

namespace {

// A new site of the kind for the castle's owner on the cell; null without a cell. The castle
// keeps its pool id in the field given.
template <class T>
T* raise_beside(const City& city, MapPos* cell, std::int32_t& idField) {
    // Without a cell, the id field is left as it was.
    if (cell == nullptr)
        return nullptr;
    T* site = T::createItemAt(cell->x, cell->y, PlayerUtil::getPlayerById(city.owner));
    // The castle records the pool id only when the site was actually created.
    if (site != nullptr)
        idField = site->id;
    return site;
}

}  // namespace

Stables* City::buildStables() {
    if (!isMenCastleOfMenPlayer())
        return nullptr;
    Stables* stables = raise_beside<Stables>(*this, findBuildCell(), stablesId);
    // The stables also store the castle's id, linking the two both ways.
    if (stables != nullptr)
        stables->cityId = id;
    return stables;
}

TrainingGround* City::buildTrainingGround() {
    return isMenCastleOfMenPlayer() ? raise_beside<TrainingGround>(*this, findBuildCell(), trainingGroundId)
                                    : nullptr;
}

StoneHenge* City::buildStoneHenge() {
    const Player* player = PlayerUtil::getPlayerById(owner);
    if (!isDwarven() || player == nullptr || !player->isDwarves())
        return nullptr;
    StoneHenge* henge = raise_beside<StoneHenge>(*this, findBuildCell(), stoneHengeId);
    if (henge != nullptr) {
        UnitTypeProduceEvent shaman(kDwarvenShaman, 1, henge, 0, true);
        // The shaman is made at once by running the event directly, placed at the new Stonehenge.
        shaman.execute(false);
    }
    return henge;
}

Village* City::buildVillage() {
    // The four-place limit counts only places that hold a village.
    if (isDarkOwned() || getVillages().size() >= kVillagePlaces)
        return nullptr;
    // This id is thrown away; the castle tracks the village through addVillage's place instead.
    std::int32_t villageId = -1;
    Village* village = raise_beside<Village>(*this, findBuildCell(), villageId);
    // A null village (no build cell) is ignored by addVillage, so nothing changes.
    addVillage(village, 1.0f);
    return village;
}

SeaPort* City::buildSeaPort() {
    return isMenCastleOfMenPlayer() ? raise_beside<SeaPort>(*this, findSeaPortCell(), seaPortId) : nullptr;
}

bool City::attachSeaPort(SeaPort* port) {
    // The test is on the castle's race only; the owning player's race is not checked.
    if (!isMen() || port == nullptr || getSeaPort() != nullptr)
        return false;
    seaPortId = port->id;
    // Attaching the port hands it to the castle's current owner.
    port->setOwner(PlayerUtil::getPlayerById(owner));
    return true;
}
