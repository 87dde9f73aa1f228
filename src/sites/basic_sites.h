// The site kinds besides castles, huts and villages: those a map file places, those the random
// deployment, abilities and army commands make, and the buildings a castle raises beside
// itself. For now each is its pool, its kind word, whether armies walk through it and the way
// the map loader creates it; their actions, production and information come with the kinds'
// own work.
#ifndef QV_SITES_BASIC_SITES_H
#define QV_SITES_BASIC_SITES_H

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/ruin.h"
#include "sites/sea_port.h"
#include "sites/spider_web.h"
#include "sites/site_mixins.h"
#include "zul/point.h"

// The kinds with their own files.
#include "sites/castle_buildings.h"
#include "sites/portal.h"
#include "sites/temple.h"
#include "sites/towers.h"

class MapPos;
class Player;
namespace ai {
class Disposition;
}  // namespace ai
namespace battle {
struct BattleOutcome;
}  // namespace battle
namespace zul {
struct Rect;
}  // namespace zul

// What the guard of a dwarven lair does each turn.
enum LairOrders { eLairIdle = 0, eLairForage = 1, eLairTraps = 2, eLairTrapsAndForage = 3 };
// "idle", "forage", "traps", "traps / forage"; any other value "unknown".
std::string lairOrdersWord(int orders);

// A dwarven guard's hidden lair: empty it shows code 112 and sees nothing; held by one guard
// it shows 111, sees farther and lets the guard forage and lay traps around it each turn.
class Lair : public PooledSite<Lair, 112> {
public:
    static constexpr int kEmptyTileCode = 112;
    static constexpr int kHeldTileCode = 111;
    // The turns an empty lair stands before it crumbles.
    static constexpr int kEmptyTurnsLimit = 3;

    // Hidden (invisibility 3), units placed around it, not hiding the armies on it.
    int reset() override;
    bool isClaimable() const override { return armyId != -1; }
    // The base rows, then "action" with the orders' word.
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "lair"; }
    bool isWalkThrough() const override { return false; }
    // Each turn of its owner: empty, one turn nearer its end (gone at the third); held, the
    // guard's forage and traps as ordered.
    void growResources() override;
    // The guard leaves: its food-finding goes with it, the lair is empty and blind again.
    void onUnitsLeave(const UnitList& units) override;
    // Foreigners go on to attack and capture. Of the owner's units only one dwarven guard
    // moves into an empty lair; others are told why and asked whether to destroy it.
    bool askBeforeEnter(const UnitList& units) override;
    // One guard moves in (any other number of units: nothing): it becomes the lair's army,
    // learns to find food and takes its orders from the owner.
    void onEnter(const UnitList& units) override;
    // A foreign capture destroys the lair.
    bool onCapture(const UnitList& units) override;

    std::int32_t emptyTurns = 0;
    std::int32_t orders = eLairIdle;  // LairOrders

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The bodies a battlefield or a graveyard holds.
class CorpsesObjectInterface {
public:
    // Takes up to n bodies, heroes first; the number taken.
    int takeBodies(int n);
    bool isEmpty() const { return warriors == 0 && heroes == 0; }

    std::int32_t warriors = 0;  // bodies of fallen units that were not heroes
    std::int32_t heroes = 0;    // bodies of fallen heroes
};

// The bodies a battle left on a cell (sites/battlefield.h places them). They rot a few each
// neutral turn until none is left and the battlefield goes; builders bury them in a graveyard
// nearby ("Bury bodies"), carrion feeders, marauders and the raise-dead spell take some; a
// parasite laid in them may breed spiders for its player, and crows may gather there. Always the
// neutral player's; its cell shows code 124.
class BattleField : public PooledSite<BattleField, 124>, public CorpsesObjectInterface {
public:
    // No bodies and no parasite; sees nothing, not capturable, hides no army.
    int reset() override;
    void onConstruction() override;
    // A battlefield sees nothing.
    void updateVisibility() override {}
    // The base actions, then "Bury bodies" for an army with builders while there are bodies
    // (not on a battlefield of the dark side).
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;
    // The base rows, "Fallen heroes", "Fallen warriors" and "Parasite detected!".
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "battlefield"; }
    bool isWalkThrough() const override { return true; }
    // Three to five bodies rot, warriors first; an emptied battlefield leaves the game.
    void evolve() override;
    // A parasite breeds 5 to 7 spiders for its player (half the time, then it is gone); now and
    // then 20 crows gather.
    void startEmergeEvents() override;

    // A battlefield of the neutral player on the cell, with 10 to 14 warriors and no heroes.
    static BattleField* createFromMap(const MapPos* cell);
    // A new battlefield of the neutral player at the position holding the battle's bodies
    // (sites/battlefield.h), logged ("Fallen warriors =N", "Fallen heroes =N"); null when
    // nobody left a body.
    static BattleField* create(const zul::Point& position, const battle::BattleOutcome& battle);
    // "Update battle field at (x,y)" to the messages; the battle's bodies join the field's.
    static void update(BattleField* field, const battle::BattleOutcome& battle);

    // An empty battlefield leaves its pool.
    void removeIfEmpty();

    // A parasite laid in the bodies breeds for the player whose unit laid it.
    bool isParasited() const { return parasited; }
    // On: the player's parasite (its id); off: none (-1).
    void setParasited(bool on, std::int32_t playerId);

    bool parasited = false;
    std::int32_t parasitePlayerId = -1;
    // Kept and saved; nothing of the game fills it.
    std::vector<std::int32_t> idList;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A hidden store of food and arrows (its cell shows code 126). Armies stepping in take food
// and fill their quivers; a dump without food goes.
class Dump : public PooledSite<Dump, 126>, public HasFood {
public:
    static constexpr int kFoodLimit = 40;

    // Full (40 food, 20 arrows), hidden (invisibility 2), razable, not hiding the armies on
    // it.
    int reset() override;
    int getMaxHitPoints() const override { return 1; }
    std::string getTypeName() const override { return "dump"; }
    bool isWalkThrough() const override { return false; }
    // A dump holds food.
    bool getContentName(std::string& name) override;
    // The base rows, then "Arrows" and "Food".
    void getInfo(InfoTable& table) override;
    // A dump left without food goes at the evolution.
    void evolve() override;
    // A razed dump goes.
    void raze() override;
    // The entering units fill their quivers (shooters in list order) and take food; the dump
    // goes when its food is gone; "<food> food taken! <arrows> arrows taken!".
    void onEnter(const UnitList& units) override;
    // Taken by another owner: "Commander! Enemy dump found and captured!".
    bool onCapture(const UnitList& units) override;

    int getFood() override { return food; }
    // Within 0 .. 40; the change applied.
    int addFood(int amount) override;

    std::int32_t dumpValue = -1;  // kept with the dump, read by nothing
    std::int32_t food = kFoodLimit;
    std::int32_t arrows = 20;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A barrier of felled trees (its cell shows code 138). Finished, it blocks its cell: an army
// sent onto it is asked to raze it instead. Gone, it gives the cell back its road.
class Abatis : public PooledSite<Abatis, 138> {
public:
    // The picture of an abatis (the map also knows it as 139).
    static constexpr int kBuiltTileCode = 138;

    // Hidden (invisibility 2) until discovered, razable, not capturable.
    int reset() override;
    // The base, then the cell shows what it showed before the abatis.
    void onDestruction() override;
    std::string getTypeName() const override { return "abatis"; }
    bool isWalkThrough() const override { return false; }
    // No army stands on it.
    bool isVacant() const override;
    // Builders raise it from nothing to 30 hit points: three per builder level off the plains,
    // one on them (demolishers take one off the plains, three on them).
    int getMaxHitPoints() const override { return 30; }
    void getHitPointsPerLevel(int& builder, int& demolisher) const override;
    // Razed, it leaves the game at once.
    void raze() override;
    // Under construction it is entered unasked. Finished, the first unit's army is asked to
    // raze it (its demolishers work) and the move never enters: false.
    bool askBeforeEnter(const UnitList& units) override;
    // "Abatis discovered!".
    void onDiscovered(const UnitList& units) override;
    // An abatis of the current player on the cell, in order with full hit points, keeping the
    // cell's road code (0 without a road), seen by its owner. Null for a null cell or when the
    // pool gives none.
    static Abatis* create_from_tile(const MapPos* cell);
    // What builders start: create_from_tile, then under construction with no hit points.
    static Abatis* build(const MapPos* cell);

    // The cell's overlay code before the abatis: a road's code, else 0.
    std::int32_t previousObjectCode = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A gold mine; its cell shows code 140. Its free workers earn a gold each per turn, the slaves
// that armies bring in two; bandits guard it for its owner.
class Mine : public PooledSite<Mine, 140>, public HasMoneyIncome {
public:
    static constexpr int kCapacity = 30;

    // Vision 2, guarded, 9 to 11 free workers and no slaves.
    int reset() override;
    std::string getTypeName() const override { return "gold mine"; }
    bool isWalkThrough() const override { return false; }
    bool isClaimable() const override { return true; }
    // Workers and slaves together.
    int getWorkforce() const { return workers + slaves; }
    // Workers + 2 x slaves.
    int getMoneyIncome() override { return workers + 2 * slaves; }
    // "Deploy slaves" while there is room and a selected unit is a slave, else "Free slaves"
    // while there are slaves and the owner is not evil.
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;
    // The base rows, then "Income", "Free workers", "Slaves" and "Max capacity".
    void getInfo(InfoTable& table) override;
    // A slave may be lost: the chance in percent is the number of slaves.
    void evolve() override;
    // Guards for the owner each turn while anyone works.
    void startProduction() override;
    // A garrison of bandits that sees twice its number coming, with no army on the mine and no
    // allied army of its owner around it, offers to surrender to them (and the mine with it);
    // otherwise as every guarded site.
    bool askBeforeEnter(const UnitList& units) override;
    // The captor is told that the bandits keep the mine for it.
    bool onCapture(const UnitList& units) override;

    std::int32_t workers = 0;
    std::int32_t slaves = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A water mill (code 143, 10 gold a turn) or a wind mill (144 or 170, 30 gold); local guards
// for its owner each turn.
class Mill : public PooledSite<Mill>, public HasMoneyIncome {
public:
    // Vision 2, guarded.
    int reset() override;
    // A cell without a mill's code (143, 144, 170) shows a water mill (143).
    void onConstruction() override;
    // "wind mill" on codes 144 and 170, "water mill" on 143, else "mill".
    std::string getTypeName() const override;
    bool isWalkThrough() const override { return false; }
    bool isClaimable() const override { return true; }
    // The base rows, then "Income".
    void getInfo(InfoTable& table) override;
    void startProduction() override;
    // By the cell's code; 0 (and an error line) for a cell of no mill's code.
    int getMoneyIncome() override;
    static bool isMillTileCode(int code) { return code == 143 || code == 144 || code == 170; }

    std::int32_t millValue = 0;  // kept with the mill, read by nothing

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Hidden (invisibility 2) until discovered, razable, not capturable; its cell shows code 145.
// Its halflings grow by two a cycle; visitors hire them or buy a food cart from its merchants.
class HalflingHome : public PooledSite<HalflingHome, 145>, public HasPopulation {
public:
    static constexpr int kPopulationLimit = 12;
    static constexpr int kHireLimit = 6;         // hired per cycle
    static constexpr int kFoodStockLimit = 200;
    static constexpr int kCartFood = 120;        // stock a food cart takes
    static constexpr int kCartPrice = 200;

    int reset() override;
    int getMaxHitPoints() const override { return 5; }
    std::string getTypeName() const override { return "halfling home"; }
    bool isWalkThrough() const override { return false; }
    // "halflings".
    bool getContentName(std::string& name) override;
    // For a thinking visitor: "Demand tribute" alone for an evil owner; else "Enlist halflings"
    // (good owner) or "Hire halflings" while halflings are ready, and "Buy Food" while the
    // stock holds a cart and the owner its price.
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;
    void getInfo(InfoTable& table) override;
    // Two more halflings, hiring open again, 50 more food (to 200).
    void evolve() override;
    // A razed home leaves its pool.
    void raze() override { removeFromList(); }

    int getPopulation() override { return population; }
    int getPopulationRace() override { return 19; }  // halflings
    // Within 0 .. 12: emptied it is abandoned, peopled again in order.
    int addPopulation(int amount) override;

    std::int32_t population = 0;
    std::int32_t hiredThisTurn = 0;  // hired since the last evolution
    std::int32_t foodStock = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// "Halflings!": the home's halflings (up to three) offered for hire to the current player; run
// at once when accepted. Nothing when none could be made.
void offer_halflings(HalflingHome* home);

// The neutral player's hidden camp of bandits; its cell shows code 151. Its band grows each
// turn; it keeps a gold stash and perhaps a prisoner taken from a castle near it, offers its
// full band for hire to the players whose turns begin, and keeps one peace treaty with the
// player who hired from it last. Captured, it is destroyed and gives up its gold and prisoner.
class BanditLair : public PooledSite<BanditLair, 151>,
                   public CanInteractWithPlayerOnNewTurn,
                   public HasNeutralPlayerActiveBehavior,
                   public HasPeaceTreatiesWithPlayers {
public:
    // Vision 4, detection 2, invisibility 2, razable, discoverable, guarded, units placed
    // around it rather than on it, not capturable; the sequences by "NeutralsActivity", an
    // empty stash under a limit of 340 to 360, no prisoner, treaty or rumour.
    int reset() override;
    // The base, then its first bandits: once, three times at "NeutralsStrength" 2, never at 0.
    void onConstruction() override;
    std::string getTypeName() const override { return "bandit lair"; }
    bool isWalkThrough() const override { return false; }
    // "bandits" while it holds a band.
    bool getContentName(std::string& name) override;
    // Older, more bandits, perhaps a prisoner, and 2 gold a bandit (at most 35) to its limit.
    void evolve() override;
    // A visitor with a friend of bandits may hire the band on the doorstep (the move then
    // stops); bandits born here refuse to attack it; a treaty partner is asked to break the
    // treaty, which sends this lair's bandits in its service away.
    bool askBeforeEnter(const UnitList& units) override;
    // Units that are not all small beasts destroy it: deeds, the stash (by "Rewards") and the
    // prisoner for the captor; it counts as destroyed.
    bool onCapture(const UnitList& units) override;
    // "A bandit lair has been revealed!".
    void onDiscovered(const UnitList& units) override;
    // The 3 x 3 block around it on the map, without its own cell.
    std::vector<zul::Point> getDeployCells() const override;

    // The full band (20) offers itself to the player whose turn begins (see the source).
    void interactOnNewTurn(Player* player) override;
    // The neutral player's turn: the band attacks weak enemies near it, then walks home.
    void performActiveBehavior() override;
    bool hasPeaceTreatyWith(Player* player) override;
    // The one treaty of this lair is now with the player.
    void makePeaceTreaty(Player* player) override;
    bool breakPeaceTreaty(Player* player) override;

    // The band joins the player around the lair, paid for in gold; most of the stash goes with
    // it as the bandits' own gold; a treaty with the player. False (nothing changed) when the
    // band could not be placed.
    bool hireBandits(Player* player);
    // 3 more bandits (4 from the lair's tenth turn), up to 20 of its own near it.
    void raiseBandits();
    // Deletes the player's units born here as bandits; their number.
    int dismissBandits(Player& player);
    // A campaign objective of the owner asks to hold the lair's cell.
    bool isHeldByCampaign() const;
    // The prisoner held: a unit in use that carries the imprisonment, else null.
    Unit* getPrisoner() const;
    // The area around the lair for its owner: units born here of the owner are its own; the
    // neutral player's bandits and the treaty partner's armies its allies; scanned.
    std::shared_ptr<ai::Disposition> makeDisposition(int radius);
    // The enemy armies the band attacks: on forest only (anywhere at "NeutralsActivity" 2), of
    // no friend of bandits unless a campaign holds the lair; strongest first.
    std::vector<Army*> enemyTargets(const ai::Disposition& area) const;
    // Every own unit of the area walks back to the lair.
    void sendBanditsHome(ai::Disposition& area);

    qvx::ByChanceSequence joinChance;
    qvx::ByChanceSequence prisonerChance;
    std::int32_t gold = 0;
    std::int32_t prisonerId = -1;
    std::int32_t goldLimit = 0;
    std::int32_t treatyPlayerId = -1;
    bool rumourShown = false;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    bool isBornHere(const Unit& unit) const;
    // No army but its own band within the radius: the area holds neither armies to attack nor
    // bandits to call home.
    bool isQuietAround(int radius) const;
    void takePrisoner();
    void offerBand(Player* player, int price);
    void releasePrisoner(Unit& prisoner, const Player* captor);
};

// The unit of the pool id while it is in use; null for a negative id, one past the pool or a
// free slot.
Unit* get_live_unit(int id);

// Bandit lairs captured so far in this game (fewer wild lairs are topped up for them).
extern std::int32_t destroyed_bandit_lairs;

// The crossing the map draws as a bridge. Whole, every unit crosses it for 1/1; razed, it shows
// its broken picture and the water's cost applies; rebuilt, both come back.
class Bridge : public PooledSite<Bridge> {
public:
    // Not capturable, razable; a whole bridge is crossed for its own cost.
    int reset() override;
    // The whole bridge's code is what the cell shows (its whole form when it shows a broken
    // one).
    void onConstruction() override;
    int getMaxHitPoints() const override { return 25; }
    void getHitPointsPerLevel(int& builder, int& demolisher) const override;
    std::string getTypeName() const override { return "bridge"; }
    bool isWalkThrough() const override { return true; }
    // Base, then the broken picture, and the terrain's cost applies again: a broken bridge is
    // water.
    void raze() override;
    // Base, then the whole picture and the bridge's own cost.
    void rebuild() override;
    // A whole bridge is crossed for 1/1.
    MoveCost getMoveCost() const override { return MoveCost(1, 1); }
    // A bridge of the current player at (x, y), razed at once on a broken bridge's code.
    static Bridge* create_from_map(int x, int y);

    std::int32_t intactCode = 0;  // the cell's code while the bridge is whole

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The bridges' codes, whole and broken in pairs: 68/158, 69/159, 70/160, 71/161, 76/162,
// 77/163. The broken code of a whole one (others unchanged), the whole code of a broken one
// (others unchanged), and whether the code is one of the twelve.
int broken_bridge_code(int code);
int intact_bridge_code(int code);
bool is_bridge_tile(int code);

// A hidden snare (invisibility 3) that nobody captures; its cell shows code 125. A foreign
// army that steps on it with units on foot tries to disarm it, else loses one of them.
class Trap : public PooledSite<Trap, 125> {
public:
    // The blood shown where a trap springs: five 40 x 40 frames in a row, played once.
    static constexpr const char* kBloodSprite = "assets/sprites/blood.bmp";

    int reset() override;
    std::string getTypeName() const override { return "trap"; }
    bool isWalkThrough() const override { return true; }
    // Allies of the owner and armies of flyers and sneakers alone pass. Otherwise the trap
    // goes: the disarmers try in turn (true at the first success); else it springs and kills
    // one walker at random (a lone walker: its whole army) and answers false.
    bool onCapture(const UnitList& units) override;

    std::int32_t trapValue = 0;  // kept with the trap, read by nothing
    std::int32_t trapState = 0;  // kept with the trap, read by nothing

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A graveyard's level is its evil level while it is defiled.
struct GraveYardLevels {
    struct Row {
        std::int32_t evilGhostChance;
    };
    static const Row* rows();
};

// The dead buried by builders or killed in their homes. The bodies do not rot. Defiled, the
// graveyard grows in evil level each neutral turn, shows a dark wind, and raises an evil ghost
// out of its dead now and then for the defiler. The neutral player's; its cell shows code 123.
class GraveYard : public PooledSite<GraveYard, 123>, public CorpsesObjectInterface,
                  public HasLevels<GraveYardLevels> {
public:
    // No bodies, not defiled, no sprite (the level stays).
    int reset() override;
    // Buries the bodies in the square of the radius around (x, y): place_graveyard_near.
    static GraveYard* addDead(int x, int y, int radius, int warriors, int heroes, bool search);
    // The base rows, "Dead warriors", "Dead heroes", and while defiled "Is defiled" and "Evil
    // ghost chance".
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "graveyard"; }
    bool isWalkThrough() const override { return false; }
    // Base, then one evil level more while defiled (at most 9).
    void evolve() override;
    // While defiled, a ghost for the defiler by the level's chance, out of one body (a hero's
    // first).
    void startEmergeEvents() override;
    void clearVisualEvents() override;
    void recreateVisualEvents() override;

    bool isDefiled() const { return defiled; }
    // Defiling (on) or cleansing (off); a change of state starts the level at 0. While defiled
    // the defiler is the player's id and the dark wind is shown; otherwise -1 and no wind.
    void setDefiled(bool on, std::int32_t playerId);
    // The dark wind over the graveyard (half-size, looping); posted once. Its display id.
    int createDefiledSprite();

    bool defiled = false;
    std::int32_t defilerId = -1;
    std::int32_t defiledSpriteId = -1;  // the dark wind's display event; not saved

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The bodies go to a graveyard of the area: with search set, the first found among the area's
// cells on the map in a random order gains them; else (or with none there) a new graveyard of
// the neutral player takes them, on a random cell of the area where units could be placed
// walking (passable and safe, no site, no road, no army). Null when no such cell is left: the
// bodies are lost.
GraveYard* place_graveyard_near(const zul::Rect& area, int warriors, int heroes, bool search);
// Appends the area's positions that lie on the map, row by row.
void collect_cells_on_map(const zul::Rect& area, std::vector<zul::Point>& out);

// Which enemies an ambush strikes.
enum AmbushMode { eAmbushHide = 0, eAmbushAll = 1, eAmbushScouts = 2, eAmbushArmies = 3 };
// "Hide", "Ambush all enemy parties", "Ambush enemy scouts", "Ambush enemy armies": the
// entries of the ambush's orders, in mode order.
const std::vector<std::string>& ambush_mode_texts();

// The marker of an army lying in wait on its cell (code 164; the cell's earlier code comes
// back when it goes). The army's units are invisible while it lasts; armed, it strikes enemies
// of its mode that come near. Any army stepping onto or off the cell ends it.
class Ambush : public PooledSite<Ambush, 164> {
public:
    static constexpr const char* kIconPicture = "assets/images/ambush-icon.bmp";
    static constexpr const char* kAmbushedPicture = "assets/images/ambushed.bmp";

    // Hidden (invisibility 2), not capturable, not hiding the armies on it; not set up, not
    // armed, hiding; no icon.
    int reset() override;
    // Keeps the cell's code (a road's) to give it back, then shows 164.
    void onConstruction() override;
    // The base, then the cell shows its earlier code again.
    void onDestruction() override;
    std::string getTypeName() const override { return "ambush"; }
    bool isWalkThrough() const override { return true; }
    // Taken by nobody (capturable stays false), but the move code lets it react.
    bool isCapturable() const override { return true; }
    // Stepping onto an ambush of an ally (the owner's own included) asks first; the neutral
    // player's and enemies' are not asked about.
    bool askBeforeEnter(const UnitList& units) override;
    // The first army to arrive sets it up: a human owner is asked whether to lie in wait and
    // for its orders; a computer's ambushes strike every enemy. Every later arrival ends it.
    void onEnter(const UnitList& units) override;
    // The units get their invisibility back, the icon goes and so does the ambush.
    void onExit(const UnitList& units) override;
    // The icon follows who can see the ambushers; an enemy of the mode that the ambushers can
    // reach is struck: a battle with the ambushers attacking, the ambush gone.
    void onApproach(Army* army) override;
    void onMovingAway(Army* army) override;
    void clearVisualEvents() override;
    // The owner's pulsing icon on the cell, once set up (hidden in computer players' turns).
    void recreateVisualEvents() override;

    // The army would be struck by the mode: some unit of it cannot sneak, and mode 1 takes any
    // army, 2 one of a single unit, 3 one of 16 or more; other modes none.
    bool matchesMode(const Army& army) const;

    bool setUp = false;
    bool armed = false;
    std::int32_t mode = eAmbushHide;  // AmbushMode
    // (unit id, invisibility level before the ambush) of the units it hid.
    std::vector<std::pair<std::int32_t, std::int32_t>> invisibilityRecords;
    // The cell's code before the ambush (a road's).
    std::int32_t previousObjectCode = 0;
    int iconEventId = -1;  // not saved: the register makes the icon again

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    void hideUnits(const UnitList& units);
};

// Nothing creates hideouts and military camps; only saved games bring them. A hideout shows a
// halfling home's picture (145) and is hidden (invisibility 2, sees 2 cells, detects at 1); a
// camp shows code 141. Neither does more than every site.
class Hideout : public PooledSite<Hideout, 145> {
public:
    int reset() override;
    std::string getTypeName() const override { return "hideout"; }
    bool isWalkThrough() const override { return false; }
};

class MilitaryCamp : public PooledSite<MilitaryCamp, 141> {
public:
    std::string getTypeName() const override { return "military camp"; }
    bool isWalkThrough() const override { return false; }
};

// A white mushroom (code 149) or a red flower (code 148), hidden, walked over by armies. It
// grows a portion a cycle; each unit that eats one gets the plant's effect.
class Plant : public PooledSite<Plant> {
public:
    enum Kind { eWhiteMushroom = 0, eRedFlower = 1 };

    // Hidden (invisibility 2) until discovered, not capturable, one portion, and a kind drawn
    // at random (half red flowers).
    int reset() override;
    // The cell shows the kind's picture (nothing for an unknown kind).
    void onConstruction() override;
    // "white mushroom", "red flower", or "unknown plant" for another kind.
    std::string getTypeName() const override;
    bool isWalkThrough() const override { return true; }
    // The base actions, then "Eat plant".
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    // "Eat plant": the acting army's selected units, in slot order, eat while portions last;
    // eaten up, the plant goes. An unknown kind feeds nobody.
    void performAction(const std::string& action, Army* army) override;
    // The portions, then what the kind does.
    void getInfo(InfoTable& table) override;
    // One more portion.
    void evolve() override;
    // The effect eating gives (25 the mushroom's poison, 26 the red flower's), -1 for an
    // unknown kind.
    int getEffect() const;

    std::int32_t kind = eWhiteMushroom;
    std::int32_t portions = 1;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
