// The castle: a 3 x 3 site with four gates, the seat of men or dwarves and the place where
// soldiers are made. Its people pay their owner gold by their wealth and the gold tax, eat from
// the food store that up to four villages fill (city.cpp); every turn it posts a batch of units
// whose size, type and price follow from its people and the equipment its owner chose
// (city_production.cpp).
//
// The nine cells show codes 1 to 9 row by row (10 to 18 at level 2), the top-left one 156 (157)
// while an army with units is kept inside; they are drawn when the owner or the inner army
// changes. Code 129 in the top-left cell marks the Dark Castle, which the castle never draws
// over: the dark side's seat, which makes no batches, is never taken by tryCapture and offers
// dark armies the "Sacrifice".
#ifndef QV_SITES_CITY_H
#define QV_SITES_CITY_H

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "world/reputation.h"
#include "world/sequence.h"

class Army;
class MapPos;
class SeaPort;
class Stables;
class StoneHenge;
class TrainingGround;
class Village;
struct ArmourData;
struct ShieldData;
struct WeaponData;

// The war machine a castle makes instead of soldiers (City::cart).
enum CartKind : std::int32_t {
    eSupplyCart = 1,
    eGoldCart = 2,
    eCatapult = 3,
    eSlaveCart = 6,
    eNoCart = 7,
};

// A castle's gold tax on its townsfolk and food quit-rent on its villagers.
enum TaxLevel : std::int32_t {
    eTaxNone = 0,
    eTaxNormal = 1,
    eTaxDouble = 2,
};

// "None", "Normal", "Double"; an empty text for another value.
std::string tax_level_name(int level);

class City : public PooledSite<City>,
             public HasWealth,
             public HasFood,
             public HasPopulation,
             public HasMoneyIncome,
             public HasProduction,
             public ReputationChangeListener {
public:
    static constexpr int kDarkCastleCode = 129;
    static constexpr int kVillagePlaces = 4;
    static constexpr int kFoodLimit = 200;

    // --- Site operations (city.cpp) ---
    // Vision 6, detection 3, a 3 x 3 footprint whose entry costs the site's own 2/2, not
    // razable; level 1, Normal taxes, no villages, food, equipment or buildings. The
    // reputation records and the sequences stay.
    int reset() override;
    // The base, then the picture of its level: a castle made during play stands on the map at
    // once (the map's set-up draws it again by the level it reads).
    void onConstruction() override;
    std::string getTypeName() const override { return isDarkCastle() ? "Dark Castle" : "castle"; }
    bool isWalkThrough() const override { return false; }
    bool isRemovable() const override { return false; }
    bool isClaimable() const override { return false; }
    // Not the four corner cells.
    bool isEnterableAt(const MapPos* cell) const override;
    // The middle cell of each side.
    bool isGateCell(const MapPos* cell) const override;
    // Every castle but the Dark Castle.
    bool isCapturable() const override { return !isDarkCastle(); }
    // The centre, then the cells before the gates: below, right, left, above.
    std::vector<zul::Point> getDeployCells() const override;
    // The centre.
    std::vector<zul::Point> getEntryCells() const override;
    // Held by the dark side (the Dark Castle excepted), or by men or dwarves of the other
    // race than the castle's people; never by the neutral player.
    bool isEnslaved() const override;
    // The army standing at the centre.
    Army* getArmyAtPosition() const override;
    // The base, then the picture (the garrison flag follows the inner army).
    void setArmy(Army* army) override;
    // The codes of the castle's level into its nine cells, the garrison flag while the inner
    // army holds units; nothing on the Dark Castle.
    void onOwnerChange() override;
    // The walls by level: level 1 volleys every 2 rounds from walls of height 3, level 2 every
    // round from walls of 4; any other level only marks the castle.
    void getStaticDefenses(battle::StaticDefenses& defenses) const override;
    // A siege shot's chances on wealth, food and people are divided by the level.
    void applyDefenceLevel(BombardmentRecord& record) override;
    // Title, then (not for the Dark Castle, which shows its ranges only) people, wealth, gold
    // and food income, food, horses, ranges and the two taxes; the test rows while the test
    // data switch is on.
    void getInfo(InfoTable& table) override;
    // The villages fill their stores by their yield; men eat a third of their number from the
    // store, dwarves grow a quarter; the castle takes each own village's food beyond one a head.
    void evolve() override;
    // Starving (no food): a tenth of the people, those the batch takes and 0.1 wealth are lost.
    // Fed: the people grow by their band (less those the batch takes, never negative; nothing
    // on Double tax), the wealth by the tax's rate, 0.1 more with a sea port.
    void growResources() override;
    // The units entering are garrisoned ("In garrison") with full quivers.
    void onEnter(const UnitList& units) override;
    // The base capture; a castle taken gives its food to the captors, puts its taxes back to
    // Normal, dismounts its production and restarts the knights. Taking the Dark Castle from
    // the dark side ends its Dark Lords.
    bool onCapture(const UnitList& units) override;
    // The units leaving are no longer garrisoned.
    void onExit(const UnitList& units) override;
    // The base actions; "Sacrifice" for dark armies at the Dark Castle (only that when the
    // selected units qualify, nothing else there).
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;

    // --- Production turn (city_production.cpp) ---
    // A neutral castle draws its equipment; a batch (a war machine, two beside a siege master)
    // while the sequence says so; a men's garrison; the Dark Castle's guards.
    void startProduction() override;
    // The neutral leader; the knights of a men's castle and the elder of an empty dwarven one
    // when their sequences say so (not on the first turn, not while enslaved).
    void startEmergeEvents() override;

    // --- Mix-ins (city.cpp) ---
    // Wealth never falls below 0, and a neutral castle keeps at most 2.0; the change applied.
    float addWealth(float amount) override;
    float getWealth() override { return wealth; }
    int getFood() override { return food; }
    // Within 0 .. 200; the change applied.
    int addFood(int amount) override;
    // The castle's people are of its race; at most 50 of them, 20 under the neutral player.
    int getPopulation() override { return population; }
    int getPopulationRace() override { return race; }
    int addPopulation(int amount) override;
    // people x wealth x gold tax, truncated; 0 for the dark side.
    int getMoneyIncome() override;
    // "None" when nothing is made (or enslaved); else the batch ("3 " with the count) as the
    // cart's name or the unit type's singular / plural name.
    void getProductionText(std::string& text, bool withCount) override;
    // A men's castle's knights come every 10 - d / 10 turns (at least 6), d the good minus evil
    // plus noble minus mean deeds of its owner's record with it.
    void onReputationChange(Reputation& reputation) override;

    bool isDarkCastle() const { return getTileCode() == kDarkCastleCode; }
    bool isMen() const { return race == 0; }
    bool isDwarven() const { return race == 1; }

    // --- Villages and reputation (city.cpp) ---
    // The villages of the four places that hold one, in place order.
    std::vector<Village*> getVillages() const;
    // The village takes the first free place (nothing when full or null), belongs to the
    // castle and gains the bonus wealth.
    void addVillage(Village* village, float bonus);
    void removeVillage(const Village* village);
    // The yield of the villages of the castle's owner, truncated.
    int getFoodIncome() const;
    // The castle's record of the player's deeds (a null player, or an id outside 0 .. 4, reads
    // the nearest record: the castle never throws).
    Reputation& getReputationWith(const Player* player);
    // The castle listens to its records of every player (once each).
    void registerReputationListeners();
    // The map's set-up: level 1 (vision 6, detection 3) or 2 (7 and 4), people, wealth, race;
    // a name and the equipment of the race (dwarves: axes, strong shields, dwarven helmets and
    // lamellar plate, an elder now and then; men: swords, bucklers, helmets and leather, knights
    // every 10 turns), boots and a batch every turn; listeners and picture. The name is none of
    // takenNames (the names of the other castles in use when null) while the race's list has a
    // free one, and joins takenNames.
    void setup(std::int32_t cityLevel, std::int32_t people, float cityWealth, std::int32_t cityRace,
               std::unordered_set<std::string>* takenNames = nullptr);
    // Level 2 for good: vision 7, detection 4, the new picture; the current player's sight.
    void upgradeCastle();
    // Own villages in order are evacuated; own abandoned ones with evacuees get them back.
    void evacuateVillages();
    void returnVillagers();
    bool hasEvacuatedVillages() const;
    bool hasPopulatedVillages() const;
    // A cell 3 to 5 cells from the centre where units could stand (plains first at each
    // distance); null when there is none.
    MapPos* findFreeCellNear() const;

    // --- Production numbers (city_production.cpp) ---
    // Units of a batch: 0 with production off or no unit type to make; under the neutral player
    // 4 (2 in heavy mail) within the room the army at the centre leaves (17 units for men, 14
    // for others); else 0 without a weapon, one machine (two beside a siege master) while a
    // cart is chosen, or 2 / 4 soldiers (1 / 2 in heavy mail) below / from 20 people, more
    // with an infantry general at the centre on foot; mounted no more than the horses; never
    // more than the people.
    int getProductionAmount() const;
    // The unit type of a batch: pikemen (or trained guardsmen in heavy mail with a training
    // ground) for a men's castle with pikes on foot, else the first castle-built template of
    // the castle's race with its weapon and mount; 0 with production off or none matching.
    int getProductionUnitType() const;
    // The price of one unit (of the batch with perBatch): the equipment, plus 20 for a supply
    // cart and 100 for a catapult; 0 under the neutral player, without people or weapon.
    int getUnitCost(bool perBatch) const;
    int getBatchCost() const { return getUnitCost(true); }
    // 1, 3 in heavy mail; 2 more mounted.
    int getUnitUpkeep() const;
    // The chosen mail weighs more than light.
    bool isHeavyArmour() const;
    // Dwarven castles' chances (percent) that one unit of a batch becomes a champion (heavy
    // mail, no crossbow) or a guard (crossbows); more with an infantry general at the centre
    // and with a Stonehenge; 0 elsewhere, enslaved, neutral, or while a cart is chosen.
    int getChampionChance(bool infantryGeneral) const;
    int getGuardChance(bool infantryGeneral) const;
    // A unit with the siege master skill stands within one cell of (x, y).
    bool hasSiegeMaster() const;
    // The records of the chosen weapon, shield and mail (null for none); the protection of
    // helmet, mail and boots together.
    const WeaponData* getWeaponRecord() const;
    const ShieldData* getShieldRecord() const;
    const ArmourData* getMailRecord() const;
    int getArmourProtection() const;
    // "Supply Cart", "Gold Cart", "Catapult", "Slave Cart", "None"; empty for another value.
    std::string getCartName() const;
    // What generals, the race, a Stonehenge, a training ground and a siege master add to a
    // batch, by sections with their headings ("From General:\n+75 to attexp\n" ...).
    std::string getProductionBonusText() const;

    // --- Equipment choice (city_production.cpp) ---
    // Men: pike, bow (no shield, leather), sword (no cart) or lance mounted, pike ...; dwarves:
    // pike, flail, crossbow (no shield, dwarven leather), axe, pike ...
    void selectNextWeapon();
    // The castle's lists of its race; mail and shield stay while a throwing weapon is chosen.
    void selectNextHelmet();
    void selectNextArmour();
    void selectNextBoots();
    void selectNextShield();
    // The equipment dialog's longer lists of the castle's race, on the caller's id.
    void selectNextHelmetOf(int& id) const;
    void selectNextArmourOf(int& id) const;
    void selectNextBootsOf(int& id) const;
    void selectNextShieldOf(int& id) const;
    // Mounted: on foot with pikes. On foot: with lances on horseback while the stables have
    // horses; otherwise nothing.
    void toggleMounted();

    // --- Buildings (city_production.cpp) ---
    // The castle's buildings; null without one or when it is not in use.
    Stables* getStables() const;
    TrainingGround* getTrainingGround() const;
    StoneHenge* getStoneHenge() const;
    SeaPort* getSeaPort() const;
    // The horses of the stables, 0 without them.
    int getHorses() const;
    // Stables / a training ground for the owner on a free cell three cells from the centre;
    // only for a men's castle of a men's player. Null, and nothing changed, without a cell.
    Stables* buildStables();
    TrainingGround* buildTrainingGround();
    // A Stonehenge, with a dwarven shaman beside it; only for a dwarven castle of a dwarven
    // player.
    StoneHenge* buildStoneHenge();
    // A village of the owner's (not the dark side's) with wealth 1.0, while fewer than four.
    Village* buildVillage();
    // A sea port on the first shallow water cell three cells from the centre; only for a men's
    // castle of a men's player.
    SeaPort* buildSeaPort();
    // A men's castle without a port in use takes the port, which becomes its owner's.
    bool attachSeaPort(SeaPort* port);
    // A random cell at distance 3 from the centre where units could be placed on plains or on
    // hills (no site, road or army); null when there is none.
    MapPos* findBuildCell() const;
    // The first such cell at distance 3 on shallow water, and at 3 to 4 on hills.
    MapPos* findSeaPortCell() const;
    MapPos* findGriffinNestCell() const;

    // Saved in this order.
    std::int32_t level = 1;  // 1 or 2
    float wealth = 0.0f;
    std::int32_t population = 0;
    std::int32_t race = 0;  // 0 men, 1 dwarves
    std::int32_t goldTax = eTaxNormal;
    std::int32_t foodQuitRent = eTaxNormal;
    std::array<std::int32_t, kVillagePlaces> villageIds{-1, -1, -1, -1};
    std::int32_t food = 0;
    // The equipment of the units made here (rule table ids; 0 none) and the war machine.
    std::int32_t weaponId = 0;
    std::int32_t shieldId = 0;
    std::int32_t mounted = 0;
    std::int32_t helmetId = 0;
    std::int32_t mailId = 0;
    std::int32_t bootsId = 0;
    std::int32_t cart = eNoCart;  // CartKind
    std::int32_t stablesId = -1;
    std::int32_t seaPortId = -1;
    std::int32_t trainingGroundId = -1;
    std::int32_t stoneHengeId = -1;
    // Paces of the batches, of the knights of men and of the elders of dwarves; idle (period 0)
    // until the map's set-up gives them a period.
    qvx::PerTurnsSequence productionSequence = idleSequence();
    qvx::PerTurnsSequence knightSequence = idleSequence();
    qvx::PerTurnsSequence elderSequence = idleSequence();
    // The castle's record of each player's deeds with its people (by player id).
    std::array<Reputation, 5> reputations;
    // Kept through saved games; nothing reads them.
    bool spareFlag1 = false;
    bool spareFlag2 = false;
    std::int32_t spareValue = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    static qvx::PerTurnsSequence idleSequence() {
        qvx::PerTurnsSequence sequence;
        sequence.setCounter(1);
        return sequence;
    }
    bool isMenCastleOfMenPlayer() const;
    bool isNeutralOwned() const;
    bool isDarkOwned() const;
    // A unit with the infantry general skill stands in the army at the centre.
    bool hasInfantryGeneral() const;
    // The men's castle lists of helmets by the parity of the id.
    bool usesAltHelmets() const { return id % 2 != 0; }
};

#endif
