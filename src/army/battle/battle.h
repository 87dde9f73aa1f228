// One battle: the attacker's units against one or two defending armies' units on a
// battlefield of 400 x 280 pixels, fought in rounds of 20 ticks until a side is gone. The
// battle object serves one fight (or one silent simulation, or one replay) and is destroyed
// after it; it owns the battle units, never the units (they belong to their armies and pools,
// or, in a simulation, to whoever cloned them).
//
// A fight is set up in steps: the three unit lists are filled, buildFighterLists makes the
// battle units, prepareUnits the settings, message area, fortification and rows,
// prepareUnitsForBattle and chooseStartingWeapons ready the units; then mainLoop fights.
//
// While it is watched (settings.display) the battle draws, sleeps and reads keys through the
// battle screen service (app/common/battle_screen.h); every random choice goes through
// zul::random, so a seed repeats a fight exactly.
#ifndef QV_ARMY_BATTLE_BATTLE_H
#define QV_ARMY_BATTLE_BATTLE_H

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "army/battle/battle_records.h"
#include "army/battle/battle_unit.h"
#include "army/text_line_printer.h"
#include "zul/point.h"

class Army;
class Player;
class Unit;

namespace alw {
class albitmap;
}

namespace battle {

class BattleReplay;

// Allegro's scancodes of the keys a watched battle answers, and the scancode of a key value
// (its high byte; the low byte is the character).
namespace keys {
constexpr int kM = 13;
constexpr int kS = 19;
constexpr int kT = 20;
constexpr int kF1 = 47;
constexpr int kEsc = 59;
constexpr int kEnter = 67;
constexpr int scancode(int key) { return (key >> 8) & 0xFF; }
}  // namespace keys

struct BattleSettings {
    BattleSettings() = default;
    // From the sides: a siege master among the attackers (skill 66), a hero on either side;
    // 50 ms pause, shown, not a simulation, not detailed.
    BattleSettings(std::vector<Unit*> attackers, std::vector<Unit*> defenders);

    bool siegeMaster = false;
    bool attackerHero = false;
    bool defenderHero = false;
    std::int32_t delay = 50;  // ms slept for every drawn tick; 0 after Esc and when unwatched
    bool display = true;      // drawn, and keys are read
    bool simulation = false;  // no lasting effects (the advisor's runs, replays)
    bool detailed = false;    // messages printed, every strike waits for a key
    bool skipMinor = false;   // in detailed mode only important strikes wait (Enter)
};

// The strike result: penetration roll, defence outcome, effect class, zone die, damage.
using StrikeResult = std::array<std::int32_t, 5>;

class Battle {
public:
    static constexpr int kTicksPerRound = 20;
    static constexpr int kWallLine = 120;
    // A fight in which no side falls within this many rounds (sides that cannot hurt each
    // other) ends undecided, the defender holding the field.
    static constexpr int kMaxRounds = 200;
    // Strike modes.
    static constexpr int kMelee = 0;
    static constexpr int kShot = 2;

    Battle();
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // --- From the map ---------------------------------------------------------------------

    // The attacking army's selected units against the defending army (and the second one on
    // its cell, or null), fought to the end and applied to the armies: carriers let their
    // cargo fight, a partly selected attacker splits, defenders that retreat when attacked
    // leave (none left: "Won without a fight! Enemy is scattered!" and true), the fight is
    // seeded by the clock and kept as a replay, shown unless only computers watch; then
    // shutdown_run_battle, and a battle report for a human addressee. True when the attacking
    // side has units left and won; a fight stopped at the round limit is not won.
    bool run_battle(Army* attacker, Army* defender, Army* defender2);
    // The same fight, unseen, on copies of the units: nothing of the game changes. Seeded by
    // the clock's seconds plus the number of simulations run before in this game, so that
    // the advisor's runs within one second differ. The caller reads outcome afterwards.
    bool simulate(Army* attacker, Army* defender, Army* defender2);
    // Fights the stored battle again on the record's own units, shown, changing nothing of
    // the game; the units end in their state after the fight.
    void replay_battle(BattleReplay& record);

    // The fortification of the defended site, the army ids (a second defender with more
    // shooters, or only shooters beside the first's melee units, fights as the main defender:
    // sidesSwapped) and the three unit lists: the attacker's selected units, the defenders'
    // units.
    void placeArmies(Army* attacker, Army* defender, Army* defender2);
    // The end of a fight from the map: survivors back into their armies (slots, end-of-battle
    // state, stack effects), battle-only effects off, mounts back, arrows recovered, the
    // winner named, the replay offered for saving, beaten armies off the map. A dark lord who
    // fell takes his creatures and his side's mana now. True when the attacker won.
    bool shutdown_run_battle(Army* attacker);

    // --- Set-up -----------------------------------------------------------------------------

    // An attacking or defending carrier (a transport record) lets the army it carries fight in
    // its place, and the carrier's id is kept; a longship puts the battle on water, whether it
    // carries an army or not. Attacker first, then defender.
    void useCarriedArmies(Army** attacker, Army** defender);
    // One battle unit per unit of the three side lists (attacker, defender, second defender),
    // then allUnits and fighters in that order.
    void buildFighterLists();
    // The settings from the sides (shown, with the 50 ms pause), the message area at (20, 405),
    // the fortification, the walls' countdown and each side's rows: the attacker at y 210 and
    // 240, the defender at 40 and 10, the second defender at 100 and 70 (all at 70 when it has
    // ten units or fewer), ten a row, 24 pixels apart around x 195.
    void prepareUnits();
    // The fortification pseudo unit that shoots from the walls: a unit of the wall crossbow's
    // template (56) for the first player, made outside the unit pool and deleted with the
    // battle. Made for every battle, also without walls.
    void makeFortification();
    // Battle-start values, mounts (everyone fights on foot at an enterable site or on rough
    // ground) and the battle skills made ready, for every unit.
    void prepareUnitsForBattle();
    // Dismounted melee units take their second weapon when they have one.
    void chooseStartingWeapons();

    // --- The fight ----------------------------------------------------------------------------

    // Ticks until a side is gone (or the round limit); then the sides' remaining hit points.
    void mainLoop();
    void tick();
    // The acting unit's strikes of the round (after its morale check).
    void unitAct(BattleUnit* actor);
    // False when the unit loses its action; with a surrender it also leaves the battle.
    bool moraleCheck(BattleUnit* actor);
    void climbCountdown();
    void climb(BattleUnit* climber);
    void wallFire();
    // The victim leaves the battle (killer null: it surrendered) and is deleted, unless this
    // is a simulation; the battle is over when a side has no battle units left.
    void killUnit(BattleUnit* killer, BattleUnit* victim);

    // One strike with its key wait (detailed mode) and redraw; the strike itself.
    void doStrike(BattleUnit* striker, int mode);
    void strike(BattleUnit* striker, int mode, StrikeResult& result);
    void tryPoison(Unit* attacker, Unit* defender, int damage, int zone, const StrikeResult& result);
    void tryDisease(Unit* attacker, Unit* defender, int damage, int zone, const StrikeResult& result);

    // --- Targeting ----------------------------------------------------------------------------

    // One step of a melee unit toward its chosen enemy: reach, friends in the way, the walls.
    void approach(BattleUnit* walker);
    void rollAllDefenceDice();
    // The ordinary targeting rule: select_nearest_target over all fighters.
    void selectNearestEnemy(BattleUnit* unit);

    // --- Screen and keys ----------------------------------------------------------------------

    // One redraw of a watched battle (nothing when unwatched).
    void outputb();
    void drawBackground();
    // Shows the frame and waits for a key (0 at once when unwatched): M and T switch the
    // detailed mode, F1 saves a screenshot, any other key sets skipMinor to whether it is
    // Enter. Returns Allegro's key value.
    int readKey();
    // A photo session of a shown fight from the map (none for unseen fights, simulations and
    // replays).
    void startPhotoSession();
    void endPhotoSession();

    // --- Queries ------------------------------------------------------------------------------

    // The battle unit is still on the field (a side's fighter, or the fortification).
    bool isInBattle(const BattleUnit* unit) const;
    // The unit fights for the attacker.
    bool isAttacker(const BattleUnit* unit) const;
    // The player a killer's kills count for: the fortification fights for the defending army's
    // player; any other killer for its unit's owner.
    Player* getKillerPlayer(const BattleUnit* killer) const;
    // Owner ids of dark lords who fell in this fight; the consequences of their death (their
    // creatures, their side's mana) are left to the end of the battle.
    const std::vector<int>& getFallenDarkLords() const { return fallenDarkLords; }

    BattleOutcome outcome;
    std::vector<Unit*> allUnits;
    BattleUnitList fighters;  // owns the battle units
    TextLinePrinter messages;
    std::shared_ptr<alw::albitmap> fieldPicture;
    BattleSettings settings;
    std::int32_t defenderArmyId = -1;
    std::int32_t defender2ArmyId = -1;
    std::int32_t defenderTransportArmyId = -1;
    std::int32_t attackerTransportArmyId = -1;
    BattleUnitList attackerFighters;
    BattleUnitList defenderFighters;
    BattleUnitList defender2Fighters;
    std::vector<Unit*> attackerUnits;
    std::vector<Unit*> defenderUnits;
    std::vector<Unit*> defender2Units;
    StaticDefenses defenses;
    BattleUnit* fortification = nullptr;  // owned, with its unit
    std::int32_t tickCounter = kTicksPerRound;
    float loot = 0.0f;
    bool over = false;
    bool wholeArmyAttacks = false;
    std::int32_t wallLine = kWallLine;
    std::int32_t wallFireCountdown = 0;
    std::int32_t roundCounter = 0;
    bool sidesSwapped = false;
    // The record of a fight from the map, made before its first round (run_battle).
    std::unique_ptr<BattleReplay> replay;
    // The fight ended at the round limit, undecided.
    bool roundLimitReached = false;
    // A unit's choice of target is kept from tick to tick while nothing that decides it has
    // changed. Switched off, every unit chooses afresh in every tick: the fight is the same,
    // only slower (tests compare the two).
    bool keepTargeting = true;

private:
    // What the battle report needs, taken before the fight: the actor (the attacker when he
    // is the current player, else the defender) and the addressee, each side's unit types at
    // the start, and the defending army's cell.
    struct ReportData {
        bool actorIsAttacker = false;
        std::int32_t actor = -1;
        std::int32_t reader = -1;
        std::vector<std::int32_t> attackerTypes;
        std::vector<std::int32_t> defenderTypes;
        zul::Point position;
    };
    ReportData takeReportData(const Army& attacker) const;
    // The report for a human addressee, into the report list.
    void makeReport(bool won, const ReportData& data, const Army* attacker);
    // The closing lines; then a human current player's key: S offers the save-replay dialog,
    // and a replay that cannot be written is told without stopping the battle's end.
    void closingLines(bool won);
    void offerReplay();
    // Units gone from the game during the fight's aftermath (a dark lord's creatures) leave
    // the lists, and their battle units are deleted.
    void dropUnitsNoLongerInUse();

    // Step one of a tick: every unit's acting order and, unless it climbs, its target.
    void chooseTargets();
    // The units' steps of a tick that is not the round's last; true when a unit moved.
    bool walk();
    // An unseen tick in which every unit kept its target and nobody moved repeats itself until
    // the round's last tick: those ticks are passed over, their random draws skipped.
    void skipIdleTicks();
    // The last tick's actions in acting order; false when the battle ended in them.
    bool actInTurn();
    // A key wait in detailed mode; the same unless only important strikes are to wait.
    void waitForKeyInDetailedMode();
    void waitUnlessMinorSkipped();
    void drawCircleAround(const BattleUnit* unit, int radius, std::int32_t colour);
    void recordLoss(const BattleUnit* victim);
    void removeFromLists(BattleUnit* victim);

    // Friends of the walker standing where it would step: sideways to (stepX, y), diagonally
    // to (stepX, stepY), straight up or down to (x, stepY).
    struct FriendsInTheWay {
        bool sideways = false;
        bool diagonal = false;
        bool straightOn = false;
    };
    FriendsInTheWay friendsInTheWay(const BattleUnit& walker, int stepX, int y, int stepY) const;
    // While the units choose their targets (nobody moves or falls meanwhile) positions and
    // owners are read from one compact snapshot of the field, grouped by owner and ordered by
    // x within a group: no walk over the battle units themselves.
    void takeFieldSnapshot();

    struct Spot {
        std::int32_t x;
        std::int32_t y;
        std::int32_t owner;
        std::int32_t index;  // in fighters
        BattleUnit* unit;
    };
    struct OwnerRun {
        std::int32_t owner;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Spot> field_;
    std::vector<OwnerRun> owners_;
    bool fieldTaken_ = false;

    // The ordinary targeting of a unit is kept from the last tick (BattleUnit::memo) while the
    // field stays the same, or while the units that moved since can change nothing of it.
    bool movesConcern(const BattleUnit& unit) const;

    // The fighters and their positions at the last targeting, what moved since, and the epoch
    // that counts the changes of the field.
    struct Move {
        const BattleUnit* unit;
        std::int32_t owner;
        std::int32_t oldX;
        std::int32_t oldY;
        std::int32_t newX;
        std::int32_t newY;
    };
    std::vector<const BattleUnit*> lastFighters_;
    std::vector<std::int32_t> lastPositions_;
    std::vector<Move> moves_;
    std::uint32_t fieldEpoch_ = 0;
    // The last targeting kept every unit's choice (or left it climbing) and saw nothing move.
    bool targetsKept_ = false;
    // The units still to act in the tick, highest order first.
    BattleUnitList waiting_;
    bool photoSession = false;
    std::vector<int> fallenDarkLords;
    // The players of the attacking and the (first) defending army.
    std::int32_t attackerOwner_ = -1;
    std::int32_t defenderOwner_ = -1;
    // Units of the attacking army that sat the fight out: the army could not be split, so its
    // unselected units stayed in it.
    std::vector<Unit*> bystanders_;
};

// Simulations run in this game: the advisor's runs within one second get seeds of their own.
extern std::uint32_t simulations_run;

// --- Preparation ------------------------------------------------------------------------------

// The army's units carrying effect 35 (retreat when attacked) are deleted from the game; true
// when that was every unit of the army. False for no army.
bool army_retreats_on_attack(Army* army);
// (units holding the effect - at the level when it is 0 or more -, the others), in order.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_by_effect(const std::vector<Unit*>& units,
                                                                        int effectId, int level);
// Deletes the listed units in use that hold the effect; how many were deleted.
int delete_units_with_effect(const std::vector<Unit*>& units, int effectId, int level);
// (melee, missile) by whether the first weapon shoots, in order.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_melee_missile(const std::vector<Unit*>& units);
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_army_melee_missile(const Army& army);
// Two rows of up to ten, 24 pixels apart and centred near x 195: the first ten at row1, the
// rest at row2.
void place_in_rows(const BattleUnitList& units, int row1, int row2);
// value - value x percent / 100 in unsigned arithmetic; the value itself for percent 0.
std::uint32_t reduce_by_percent(std::uint32_t value, std::uint32_t percent);

// --- Targeting ------------------------------------------------------------------------------

// The nearest candidate of another owner (squared pixel distance, the earlier one on a tie)
// becomes the shooter's target, or the melee unit's chosen enemy, toward which it approaches.
void select_nearest_target(Battle* battle, BattleUnit* unit, const BattleUnitList& candidates);

}  // namespace battle

#endif
