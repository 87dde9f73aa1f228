// The castle's footprint, economy, ownership, defences, villages and reputation; its
// production, equipment and buildings are in city_production.cpp.
#include "sites/city.h"

#include <algorithm>
#include <vector>

#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/battle/battle_records.h"
#include "army/battle/indirect_fire.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/effect_template.h"
#include "sites/basic_sites.h"
#include "sites/village.h"
#include "world/achievements.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random_names.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"

namespace {

// How a castle grows: people by band (below 10, 20, 35, 45), wealth by gold tax.
const GrowthRecord city_growth{{5, 4, 3, 2}, {0.12f, 0.03f, -0.33f}};
// An enslaved castle grows more slowly: one person less in each band below 35, none from 35 to 44,
// and smaller wealth factors.
const GrowthRecord city_growth_enslaved{{4, 3, 2, 0}, {0.08f, 0.02f, -0.33f}};

// The flag is kGarrisonFlagCode + level - 1, so 156 at level 1 and 157 at level 2.
constexpr int kGarrisonFlagCode = 156;  // 157 at level 2

// Bands are checked from the lowest up: population 25 falls in the third band (3 with
// city_growth), and 45 or more never grows.
int growth_of_band(const GrowthRecord& record, int population) {
    if (population < 10)
        return record.gains[0];
    if (population < 20)
        return record.gains[1];
    if (population < 35)
        return record.gains[2];
    if (population < 45)
        return record.gains[3];
    return 0;
}

void tax_level_row(InfoTable& table, const std::string& label, int level) {
    // The third argument is 1 for None, 2 for Double and 0 for Normal or any other level.
    table.addRow(label, tax_level_name(level), level == eTaxNone ? 1 : level == eTaxDouble ? 2 : 0);
}

}  // namespace

std::string tax_level_name(int level) {
    switch (level) {
    case eTaxNone: return "None";
    case eTaxNormal: return "Normal";
    case eTaxDouble: return "Double";
    // An unknown tax level gets an empty name.
    default: return "";
    }
}

int City::reset() {
    StaticMapObj::reset();
    range = 6;
    detect = 3;
    // A 3 x 3 footprint from (x, y); the range and detection match those setup gives a level 1
    // castle.
    size = 3;
    useTerrainMoveCost = false;
    canBeRazed = false;
    level = 1;
    wealth = 0.0f;
    population = 0;
    race = 0;
    goldTax = eTaxNormal;
    foodQuitRent = eTaxNormal;
    // -1 marks an empty village slot, as it marks a missing stables, sea port, training ground or
    // Stonehenge below.
    villageIds.fill(-1);
    food = 0;
    weaponId = 0;
    shieldId = 0;
    mounted = 0;
    helmetId = 0;
    mailId = 0;
    bootsId = 0;
    cart = eNoCart;
    stablesId = -1;
    seaPortId = -1;
    trainingGroundId = -1;
    stoneHengeId = -1;
    return 0;
}

void City::onConstruction() {
    StaticMapObj::onConstruction();
    // Paints the footprint's overlay and garrison flag as soon as the castle is built.
    onOwnerChange();
}

bool City::isEnterableAt(const MapPos* cell) const {
    if (cell == nullptr)
        return false;
    const bool cornerX = cell->x == x || cell->x == x + 2;
    const bool cornerY = cell->y == y || cell->y == y + 2;
    // Only the four corners of the footprint refuse entry: (x + 2, y) is refused, (x + 1, y) is
    // accepted. Only x and y are compared, so a cell outside the footprint that shares a corner's
    // row or column is judged the same way.
    return !(cornerX && cornerY);
}

bool City::isGateCell(const MapPos* cell) const {
    if (cell == nullptr)
        return false;
    const int dx = cell->x - x;
    const int dy = cell->y - y;
    // The gates are the middles of the four edges: (x + 1, y), (x + 1, y + 2), (x, y + 1) and (x +
    // 2, y + 1).
    return (dx == 1 && (dy == 0 || dy == 2)) || (dy == 1 && (dx == 0 || dx == 2));
}

std::vector<zul::Point> City::getDeployCells() const {
    // The centre first, then one cell beyond each gate, just outside the walls.
    return {zul::Point(x + 1, y + 1), zul::Point(x + 1, y + 3), zul::Point(x + 3, y + 1),
            zul::Point(x - 1, y + 1), zul::Point(x + 1, y - 1)};
}

std::vector<zul::Point> City::getEntryCells() const { return {getCenter()}; }

bool City::isEnslaved() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    // A castle with no owner or a neutral owner is never enslaved; a dark owner enslaves every
    // castle but the dark castle, any other owner every castle of a race other than its side (a
    // race 1 castle held by side 0 is enslaved).
    if (player == nullptr || player->isNeutral())
        return false;
    if (player->isDark())
        return !isDarkCastle();
    return player->getSide() != race;
}

// The garrison stands on the centre cell of the footprint.
Army* City::getArmyAtPosition() const { return Army::getItemAt(x + 1, y + 1); }

bool City::isNeutralOwned() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    return player != nullptr && player->isNeutral();
}

bool City::isDarkOwned() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    return player != nullptr && player->isDark();
}

void City::setArmy(Army* army) {
    StaticMapObj::setArmy(army);
    // The garrison decides the flag, so onOwnerChange runs again after each change of army.
    onOwnerChange();
}

void City::onOwnerChange() {
    // The dark castle and castles of a level other than 1 or 2 keep their cells as they are.
    if (isDarkCastle() || (level != 1 && level != 2))
        return;
    // Overlay codes run row by row from the top-left cell: 1 to 9 at level 1, 10 to 18 at level 2,
    // where the bottom-right cell gets 10 + 2 * 3 + 2 = 18. Cells off the map are skipped.
    const int first = level == 2 ? 10 : 1;
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            if (MapPos* cell = get_map_pos(x + dx, y + dy))
                cell->overlay_code = first + dy * 3 + dx;
    const Army* inner = getArmy();
    // An empty or missing garrison leaves the tile code unchanged.
    if (inner != nullptr && inner->getUnitCount() > 0)
        setTileCode(kGarrisonFlagCode + level - 1);
}

void City::getStaticDefenses(battle::StaticDefenses& defenses) const {
    defenses.castle = true;
    // Level 2 fires every turn instead of every second turn and has stronger walls; any other
    // level sets only the castle flag.
    if (level == 1) {
        defenses.fireInterval = 2;
        defenses.wallLevel = 3;
        defenses.wallTiles = {11, 1, 3, 5, 7, 9};
    } else if (level == 2) {
        defenses.fireInterval = 1;
        defenses.wallLevel = 4;
        defenses.wallTiles = {12, 2, 4, 6, 8, 10};
    }
}

void City::applyDefenceLevel(BombardmentRecord& record) {
    // A castle of no valid level (a bad saved game) is not divided by 0.
    if (level < 1)
        return;
    // Level 1 leaves these two entries unchanged and level 2 halves them.
    record.siteDamage[0] /= level;
    record.siteDamage[3] /= level;
}

// --- Mix-ins ---------------------------------------------------------------------------------

float City::addWealth(float amount) {
    const float old = wealth;
    // Wealth never drops below 0, and a neutral castle holds at most 2.0. The answer is the change
    // actually made: at 0.2, adding -0.5 leaves 0 and answers -0.2.
    wealth = std::max(wealth + amount, 0.0f);
    if (isNeutralOwned() && wealth > 2.0f)
        wealth = 2.0f;
    return wealth - old;
}

int City::addFood(int amount) { return add_bounded(food, amount, kFoodLimit); }

int City::addPopulation(int amount) {
    // A neutral castle is held to 20 people, any other to 50.
    return add_population(*this, population, amount, isNeutralOwned() ? 20 : 50);
}

int City::getMoneyIncome() {
    if (isDarkOwned())
        return 0;
    // Population times wealth times the numeric tax level, cut to a whole number; a dark owner
    // earns nothing.
    return static_cast<int>(static_cast<float>(population) * wealth * static_cast<float>(goldTax));
}

void City::onReputationChange(Reputation& reputation) {
    // Only the reputation this castle keeps for its own owner, and only for a men's castle,
    // changes the knights' pace.
    if (!isMen() || owner < 0 || owner >= static_cast<int>(reputations.size()) ||
        &reputation != &reputations[owner])
        return;
    const int deeds = reputation.getGoodDeeds() - reputation.getEvilDeeds() + reputation.getNobleDeeds() -
                      reputation.getMeanDeeds();
    // Good minus evil plus noble minus mean deeds: at 25 the period is 10 - 2 = 8 turns; 40 or
    // more reaches the floor of 6; -30 gives 10 + 3 = 13, with no upper bound.
    knightSequence.setPeriod(std::max(10 - deeds / 10, 6));
}

// --- The turn --------------------------------------------------------------------------------

void City::evolve() {
    StaticMapObj::evolve();
    if (!isInUse())
        return;
    const std::vector<Village*> villages = getVillages();
    // Every village yields its food first, whoever owns it.
    for (Village* village : villages)
        village->addFood(static_cast<int>(village->getFoodYield()));
    if (population > 0) {
        // Men eat a third of their population (30 people eat 10); dwarves add a quarter of theirs
        // to the store.
        if (race == 0)
            addFood(-(population / 3));
        else if (race == 1)
            addFood(population / 4);
    }
    for (Village* village : villages) {
        if (village->owner != owner)
            continue;
        const int surplus = village->food - village->population;
        if (surplus > 0)
            village->addFood(-addFood(surplus));
    }
}

void City::growResources() {
    // The units produced this turn count as people leaving the castle; a dark owner produces none
    // here.
    const int taken = isDarkOwned() ? 0 : getProductionAmount();
    if (food == 0) {
        // Without food a castle loses a tenth of its people and the produced units, and 0.1
        // wealth, and does not grow.
        addPopulation(-(population / 10));
        addPopulation(-taken);
        addWealth(-0.1f);
        return;
    }
    const GrowthRecord& record = isEnslaved() ? city_growth_enslaved : city_growth;
    // A double tax stops growth; lower tax levels grow by band.
    int growth = goldTax < eTaxDouble ? growth_of_band(record, population) : 0;
    growth -= taken;
    if (mounted != 0 && taken != 0)
        if (Stables* stables = getStables())
            stables->takeHorses(taken);
    // Only a positive balance is added: with 15 people and normal tax, 4 growth minus 6 produced
    // gives -2, and the population stays as it is.
    if (growth > 0)
        addPopulation(growth);
    grow_wealth(*this, record, goldTax);
    if (getSeaPort() != nullptr)
        addWealth(0.1f);
}

// --- Ownership -------------------------------------------------------------------------------

void City::onEnter(const UnitList& units) {
    for (Unit* unit : units) {
        // Garrisoned units get their arrows back and the garrison effect before the base handles
        // the entry.
        unit->arrows = unit->maxArrows;
        unit->addEffect(eInGarrisonEffect, 1);
    }
    StaticMapObj::onEnter(units);
}

void City::onExit(const UnitList& units) {
    for (Unit* unit : units)
        unit->removeEffect(eInGarrisonEffect);
    StaticMapObj::onExit(units);
}

bool City::onCapture(const UnitList& units) {
    // Read before the base capture changes the owner, to test for a dark capital lost by a dark
    // player.
    const Player* previous = PlayerUtil::getPlayerById(owner);
    if (!StaticMapObj::onCapture(units))
        return false;
    // The new owner's reputation sets the knights' pace at once.
    if (owner >= 0 && owner < static_cast<int>(reputations.size()))
        onReputationChange(reputations[owner]);
    // The captors help themselves from the store.
    const int taken = distribute_food_to_units(units, food);
    if (taken > 0)
        qvx::Msg::post(std::to_string(taken) + " food taken!");
    if (previous != nullptr && previous->isDark() && isDarkCastle()) {
        achievements["Dark_Capital"] = 0;
        qvx::Msg::post("Dark Capital has been captured!");
        if (Player* captor = PlayerUtil::getPlayerById(units.front()->owner)) {
            std::shared_ptr<DeedsRegistrator> deeds = captor->getReputation().makeDeedsRegistrator();
            deeds->setAmount(20);
            deeds->goodDeed();
        }
        const int fallen = previous->getId();
        // The loop walks a copy of Unit::list, so real_del_unit can change the list without
        // upsetting the loop; it deletes every dark hero of the player who lost the capital.
        for (const Unit* unit : std::vector<Unit*>(Unit::list))
            if (unit != nullptr && unit->isInUse() && unit->owner == fallen &&
                unit->type == unit_kinds::kDarkHero)
                real_del_unit(unit->id);
    }
    // The new owner starts with normal taxes, no mounted production and a new knight sequence.
    goldTax = eTaxNormal;
    foodQuitRent = eTaxNormal;
    mounted = 0;
    knightSequence.reset();
    return true;
}

bool City::getActions(std::vector<std::string>& actions, Army* army) {
    const Player* player = army != nullptr ? PlayerUtil::getPlayerById(army->owner) : nullptr;
    if (player != nullptr && player->isDark() && isDarkCastle()) {
        // A dark player at the dark castle sees only Sacrifice, and no action at all when its
        // selected army does not qualify.
        if (!Army::selectedQualify(army))
            return false;
        actions.push_back("Sacrifice");
        return true;
    }
    return StaticMapObj::getActions(actions, army);
}

void City::performAction(const std::string& action, Army* army) {
    // The base action runs first; Sacrifice then spends the army for mana.
    StaticMapObj::performAction(action, army);
    if (action == "Sacrifice" && army != nullptr)
        Army::sacrificeForMana(army, PlayerUtil::getPlayerById(army->owner));
}

// --- Information -----------------------------------------------------------------------------

void City::getInfo(InfoTable& table) {
    table.addLabelRow(getTypeName(), 4);
    // The dark castle shows only its type and range.
    if (isDarkCastle()) {
        table.addPairRow("Range/detect", range, detect, 0);
        return;
    }
    if (!name.empty())
        table.addLabelRow(name, 4);
    table.addNumberRow("Population", population, 0);
    addWealthRow(table, wealth);
    const bool dark = isDarkOwned();
    if (!dark) {
        const int income = getMoneyIncome();
        table.addNumberRow("Gold income", income, income == 0 ? 2 : 0);
    }
    const int foodIncome = getFoodIncome();
    // The row is marked when a men's castle's own villages yield less than the third of its people
    // that evolve feeds them each turn.
    table.addNumberRow("Food income", foodIncome, isMen() && foodIncome < population / 3 ? 2 : 0);
    table.addNumberRow("Food", food, 0);
    if (!dark && isMen() && getStables() != nullptr)
        table.addNumberRow("Horses", getHorses(), 0);
    table.addPairRow("Range/detect", range, detect, 0);
    if (dark)
        return;
    table.addEmptyRow();
    tax_level_row(table, "Gold tax (townsfolk)", goldTax);
    tax_level_row(table, "Food quit-rent (villagers)", foodQuitRent);
    // Everything below is for testing only.
    if (!show_test_data)
        return;
    table.addLabelRow("test data", 4);
    table.addNumberRow("id", id, 0);
    table.addRow("position", getPosition().toString(), 0);
    if (isMen())
        table.addPairRow("knight left/total turns", knightSequence.getCountdown(), knightSequence.getPeriod(), 0);
    if (Player* player = PlayerUtil::getPlayerById(owner)) {
        const qvx::ByChanceSequence& hero = player->getHeroChance();
        const qvx::ByChanceSequence& merc = player->getMercenaryChance();
        table.addRow("hero chance / inc",
                     std::to_string(hero.getChance()) + " % / " + std::to_string(hero.getIncrement()) + " %", 0);
        table.addRow("merc chance / inc",
                     std::to_string(merc.getChance()) + " % / " + std::to_string(merc.getIncrement()) + " %", 0);
    }
}

// --- Villages and reputation -----------------------------------------------------------------

std::vector<Village*> City::getVillages() const {
    std::vector<Village*> villages;
    // Empty slots, ids outside Village::list and empty list slots are skipped.
    for (const std::int32_t villageId : villageIds)
        if (villageId >= 0 && villageId < static_cast<int>(Village::list.size()) &&
            Village::list[villageId] != nullptr)
            villages.push_back(Village::list[villageId]);
    return villages;
}

void City::addVillage(Village* village, float bonus) {
    if (village == nullptr)
        return;
    // The village takes the first free slot; when all slots are full it is not linked and gets no
    // bonus.
    for (std::int32_t& place : villageIds)
        if (place == -1) {
            place = village->id;
            village->cityId = id;
            village->addWealth(bonus);
            return;
        }
}

void City::removeVillage(const Village* village) {
    if (village == nullptr)
        return;
    // Only the first matching slot is freed; the village's cityId stays as it is.
    for (std::int32_t& place : villageIds)
        if (place == village->id) {
            place = -1;
            return;
        }
}

int City::getFoodIncome() const {
    float yield = 0.0f;
    for (const Village* village : getVillages())
        if (village->owner == owner)
            yield += village->getFoodYield();
    // Yields are summed before being cut once: 1.5 + 1.5 gives 3, not the 2 that cutting each
    // would give.
    return static_cast<int>(yield);
}

Reputation& City::getReputationWith(const Player* player) {
    // Null or an id out of range is clamped to the first or last reputation.
    const int index = player != nullptr ? player->getId() : -1;
    return reputations.at(static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(reputations.size()) - 1)));
}

void City::registerReputationListeners() {
    // Only the first player_count reputations get the castle as a listener.
    for (int i = 0; i < player_count && i < static_cast<int>(reputations.size()); ++i) {
        const auto& listeners = reputations[i].getListeners();
        // A castle set up again (a reused pool entry) is not told twice.
        if (std::find(listeners.begin(), listeners.end(), this) == listeners.end())
            reputations[i].addListener(this);
    }
}

void City::setup(std::int32_t cityLevel, std::int32_t people, float cityWealth, std::int32_t cityRace,
                 std::unordered_set<std::string>* takenNames) {
    std::unordered_set<std::string> others;
    // Without a shared set, the names of other castles in use are gathered here; a caller setting
    // up many castles can pass one set so that no name repeats.
    if (takenNames == nullptr) {
        for (const City* city : list)
            if (city != this && city->isInUse())
                others.insert(city->name);
        takenNames = &others;
    }
    wealth = cityWealth;
    population = people;
    race = cityRace;
    level = cityLevel;
    if (level == 1) {
        range = 6;
        detect = 3;
    } else if (level == 2) {
        range = 7;
        detect = 4;
    }
    // Race 1 gets dwarven names and gear, race 0 men's; any other race keeps its name and gear and
    // gets no production period or boots.
    if (race == 1) {
        name = random_name_not_in(dwarf_city_names, *takenNames);
        weaponId = unit_kinds::kAxe;
        shieldId = unit_kinds::kDwarfStrongShield;
        helmetId = unit_kinds::kDwarfHelmet;
        mailId = unit_kinds::kDwarfLamellarPlate;
        elderSequence.setPeriod(3);
        elderSequence.setRandomized(true);
    } else if (race == 0) {
        name = random_name_not_in(men_city_names, *takenNames);
        weaponId = unit_kinds::kSword;
        shieldId = unit_kinds::kHumanBuckler;
        helmetId = usesAltHelmets() ? unit_kinds::kHumanHelmet2 : unit_kinds::kHumanHelmet;
        mailId = unit_kinds::kLeatherArmour;
        knightSequence.setPeriod(10);
        knightSequence.setRandomized(true);
    }
    if (race == 0 || race == 1) {
        // The chosen name is added to the set so that the next castle set up with it picks
        // another.
        takenNames->insert(name);
        productionSequence.setPeriod(1);
        bootsId = unit_kinds::kHumanBoots;
    }
    registerReputationListeners();
    onOwnerChange();
}

void City::upgradeCastle() {
    level = 2;
    range = 7;
    detect = 4;
    onOwnerChange();
    // The castle now sees farther, so the current player's fog is updated.
    update_fog_of_war(current_player);
}

void City::evacuateVillages() {
    for (Village* village : getVillages())
        if (village->state == eInOrder && village->owner == owner)
            village->evacuate();
}

void City::returnVillagers() {
    for (Village* village : getVillages())
        if (village->evacuated > 0 && village->owner == owner && village->state == eAbandoned)
            village->returnVillagers();
}

bool City::hasEvacuatedVillages() const {
    // Evacuees in any linked village count, whoever owns it.
    for (const Village* village : getVillages())
        if (village->evacuated > 0)
            return true;
    return false;
}

bool City::hasPopulatedVillages() const {
    for (const Village* village : getVillages())
        if (village->state == eInOrder && village->population > 0)
            return true;
    return false;
}

MapPos* City::findFreeCellNear() const {
    // Squares of radius 3, 4 and 5 around the centre are tried in turn; in each, plains cells
    // first, then terrain 0. The cells are copied for each try because get_deploy_cells filters
    // the list in place.
    for (int r = 3; r <= 5; ++r) {
        std::vector<zul::Point> cells;
        get_cells_in_square(cells, getCenter(), r, 3);
        for (const std::int32_t terrain : {Terrain::kPlains, 0}) {
            std::vector<zul::Point> kept = cells;
            get_deploy_cells(kept, terrain, false);
            if (!kept.empty())
                return get_map_pos(kept.front());
        }
    }
    return nullptr;
}
