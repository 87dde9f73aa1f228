// The site kinds besides castles, huts and villages: those a map file places, those the random
// deployment, abilities and army commands make, and the buildings a castle raises beside
// itself. For now each is its pool, its kind word, whether armies walk through it and the way
// the map loader creates it; their actions, production and information come with the kinds'
// own work.
#ifndef QV_SITES_BASIC_SITES_H
#define QV_SITES_BASIC_SITES_H

#include <cstdint>
#include <string>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "zul/point.h"

class MapPos;
class Player;
namespace battle {
struct BattleOutcome;
}  // namespace battle
namespace zul {
struct Rect;
}  // namespace zul

// A ruin. Its creatures and the three treasures come with its population event.
class Site : public PooledSite<Site> {
public:
    // The treasures at 0.
    int reset() override;
    std::string getTypeName() const override { return "ruin"; }
    bool isWalkThrough() const override { return false; }

    std::int32_t treasureGold = 0;  // found by the searching hero
    std::int32_t rewardGold = 0;    // paid for the killed creatures
    std::int32_t energyMana = 0;    // found by a dark hero

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The portal's values by level.
struct PortalLevels {
    struct Creatures {
        std::int32_t type, min, max, chance;
    };
    struct Row {
        std::int32_t manaIncome;
        Creatures gargoyles;
        Creatures darkMages;
        // The owner's dark-domain creatures standing this close are strengthened.
        std::int32_t darkDomainRadius;
    };
    static const Row* rows();
};

// Its cell shows code 23.
class Portal : public PooledSite<Portal, 23>, public HasLevels<PortalLevels> {
public:
    // Level 0, gargoyles, no Dark Knight.
    int reset() override;
    std::string getTypeName() const override { return "portal"; }
    bool isWalkThrough() const override { return false; }
    bool isCapturable() const override { return false; }

    std::int32_t releaseMode = 0;     // 0 gargoyles, 1 dark mages, 2 nothing
    std::int32_t darkKnightId = -1;   // the portal's Dark Knight (unit pool index)
    std::int32_t resurrections = 0;   // resurrections started so far
    bool canResurrect = false;        // the knight may be resurrected once he falls

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The temple's values by level: the guards it wants, healers per visit, blessings per turn.
struct TempleLevels {
    struct Row {
        std::int32_t guards, healers, blessings;
    };
    static const Row* rows();
};

// What a temple costs its builder, in gold.
constexpr std::int32_t temple_cost = 300;

// Its cell shows code 78.
class Temple : public PooledSite<Temple, 78>, public HasLevels<TempleLevels> {
public:
    // Level 0.
    int reset() override;
    std::string getTypeName() const override { return "temple"; }
    bool isWalkThrough() const override { return false; }

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A watch tower. Its cell shows a tower's code (110, or 120 to 122 by the side), 110 when it
// showed none.
class Tower : public PooledSite<Tower> {
public:
    void onConstruction() override;
    std::string getTypeName() const override { return "watch tower"; }
    bool isWalkThrough() const override { return false; }
};

class Lair : public PooledSite<Lair> {
public:
    std::string getTypeName() const override { return "lair"; }
    bool isWalkThrough() const override { return false; }
};

class MageTower : public PooledSite<MageTower> {
public:
    std::string getTypeName() const override { return "mage tower"; }
    bool isWalkThrough() const override { return false; }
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

// Its cell shows code 126.
class Dump : public PooledSite<Dump, 126> {
public:
    std::string getTypeName() const override { return "dump"; }
    bool isWalkThrough() const override { return false; }
    // A dump holds food.
    bool getContentName(std::string& name) override;
};

// Its cell shows code 128.
class SpiderWeb : public PooledSite<SpiderWeb, 128> {
public:
    // Seen from one cell away, razable, not capturable; its own cost applies.
    int reset() override;
    std::string getTypeName() const override { return "spider web"; }
    bool isWalkThrough() const override { return false; }
    // Entering the web costs 1/1 instead of the terrain's cost.
    MoveCost getMoveCost() const override { return MoveCost(1, 1); }
};

class Abatis : public PooledSite<Abatis> {
public:
    // The picture of an abatis that builders raise.
    static constexpr int kBuiltTileCode = 138;

    // Hidden (invisibility 2) until discovered, razable, not capturable.
    int reset() override;
    std::string getTypeName() const override { return "abatis"; }
    bool isWalkThrough() const override { return false; }
    // No army stands on it.
    bool isVacant() const override;
    // Builders raise it from nothing to 30 hit points: three per builder level off the plains,
    // one on them (demolishers take one off the plains, three on them).
    int getMaxHitPoints() const override { return 30; }
    void getHitPointsPerLevel(int& builder, int& demolisher) const override;
    // An abatis of the current player on the cell, keeping the cell's road code (0 without a
    // road), seen by its owner.
    static Abatis* create_from_tile(const MapPos* cell);
    // What builders start: create_from_tile with the abatis picture (138) on the cell, under
    // construction with no hit points. Null for a null cell or when the pool gives none.
    static Abatis* build(const MapPos* cell);

    std::int32_t roadCode = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A gold mine; its cell shows code 140.
class Mine : public PooledSite<Mine, 140> {
public:
    static constexpr int kCapacity = 30;

    // Vision 2, guarded, 9 to 11 free workers and no slaves.
    int reset() override;
    std::string getTypeName() const override { return "gold mine"; }
    bool isWalkThrough() const override { return false; }
    // Workers and slaves together.
    int getWorkforce() const { return workers + slaves; }

    std::int32_t workers = 0;
    std::int32_t slaves = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class Mill : public PooledSite<Mill> {
public:
    // Vision 2, guarded.
    int reset() override;
    // A cell without a mill's code (143, 144, 170) shows a water mill (143).
    void onConstruction() override;
    // "wind mill" on codes 144 and 170, "water mill" on 143, else "mill".
    std::string getTypeName() const override;
    bool isWalkThrough() const override { return false; }
    static bool isMillTileCode(int code) { return code == 143 || code == 144 || code == 170; }
};

// Hidden (invisibility 2) until discovered, razable, not capturable; its cell shows code 145.
class HalflingHome : public PooledSite<HalflingHome, 145>, public HasPopulation {
public:
    static constexpr int kPopulationLimit = 12;

    int reset() override;
    std::string getTypeName() const override { return "halfling home"; }
    bool isWalkThrough() const override { return false; }

    int getPopulation() override { return population; }
    int getPopulationRace() override { return 19; }  // halflings
    // Within 0 .. 12: emptied it is abandoned, peopled again in order.
    int addPopulation(int amount) override;

    std::int32_t population = 0;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The neutral player's hidden camp of bandits; its cell shows code 151.
class BanditLair : public PooledSite<BanditLair, 151> {
public:
    // Vision 4, detection 2, invisibility 2, razable, discoverable, guarded, units placed
    // around it rather than on it, not capturable.
    int reset() override;
    std::string getTypeName() const override { return "bandit lair"; }
    bool isWalkThrough() const override { return false; }
};

// Bandit lairs captured so far in this game (fewer wild lairs are topped up for them).
extern std::int32_t destroyed_bandit_lairs;

class DwarvenMortar : public PooledSite<DwarvenMortar> {
public:
    std::string getTypeName() const override { return "Ancient Dwarven Mortar"; }
    bool isWalkThrough() const override { return false; }
};

class SeaPort : public PooledSite<SeaPort> {
public:
    // Entering the port costs its own 2/2.
    int reset() override;
    std::string getTypeName() const override { return "Sea Port"; }
    bool isWalkThrough() const override { return false; }
    // A sea port of the current player at the position.
    static SeaPort* createFromMap(const zul::Point& position);
};

class Bridge : public PooledSite<Bridge> {
public:
    // Not capturable, razable; a whole bridge is crossed for its own cost.
    int reset() override;
    std::string getTypeName() const override { return "bridge"; }
    bool isWalkThrough() const override { return true; }
    // Base, then the terrain's cost applies again: a broken bridge is water.
    void raze() override;
    // A whole bridge is crossed for 1/1.
    MoveCost getMoveCost() const override { return MoveCost(1, 1); }
    // A bridge of the current player at (x, y), razed at once on a broken-bridge code
    // (158 to 163).
    static Bridge* create_from_map(int x, int y);
    static bool isBrokenCode(int code) { return code >= 158 && code <= 163; }
};

class Stables : public PooledSite<Stables, 152> {
public:
    int reset() override;
    std::string getTypeName() const override { return "stables"; }
    bool isWalkThrough() const override { return false; }

    std::int32_t horses = 0;
    std::int32_t cityId = -1;  // the castle the stables belong to

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TrainingGround : public PooledSite<TrainingGround, 154> {
public:
    int reset() override;
    std::string getTypeName() const override { return "Guardsmen training ground"; }
    bool isWalkThrough() const override { return false; }
};

// A griffon's nest. Its cell shows code 114, written by the army that builds it.
class Gnest : public PooledSite<Gnest> {
public:
    static constexpr int kNestTileCode = 114;

    std::string getTypeName() const override { return "griffon's nest"; }
    bool isWalkThrough() const override { return false; }
    // A player keeps at most one nest for every two castles: true when the player's nests in
    // use are at least half the castles it owns (whole-number division). True for null.
    static bool isNestLimitReached(const Player* player);
};

// A hidden snare (invisibility 3) that nobody captures; its cell shows code 125.
class Trap : public PooledSite<Trap, 125> {
public:
    int reset() override;
    std::string getTypeName() const override { return "trap"; }
    bool isWalkThrough() const override { return true; }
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

// Hidden (invisibility 2), not capturable, not hiding the armies on it; its cell shows code
// 164.
class Ambush : public PooledSite<Ambush, 164> {
public:
    int reset() override;
    std::string getTypeName() const override { return "ambush"; }
    bool isWalkThrough() const override { return true; }
};

class StoneHenge : public PooledSite<StoneHenge> {
public:
    std::string getTypeName() const override { return "Stonehenge"; }
    bool isWalkThrough() const override { return false; }
};

// Nothing creates hideouts and military camps; only saved games bring them.
class Hideout : public PooledSite<Hideout> {
public:
    std::string getTypeName() const override { return "hideout"; }
    bool isWalkThrough() const override { return false; }
};

class MilitaryCamp : public PooledSite<MilitaryCamp> {
public:
    std::string getTypeName() const override { return "military camp"; }
    bool isWalkThrough() const override { return false; }
};

// A white mushroom (code 149) or a red flower (code 148), hidden, walked over by armies.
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

    std::int32_t kind = eWhiteMushroom;
    std::int32_t portions = 1;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
