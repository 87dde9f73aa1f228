// Orders given on a cell near an army: rebuilding or repairing a site next to it, boarding a
// neighbouring transport or landing a transport's cargo, and shooting arrows or hurling loads
// at an enemy within range. Each order lists its candidate cells once, when it is made, says
// which of them it can act on (with the caption and tool tip of that cell's button) and
// carries the order out for one of them. The play screen's near-cell dialogs lay the cells
// out over the map and call these; nothing here needs a display.
//
//     IndirectFireOrder fire(*army, 3, false);      // a siege engine, range 3
//     NearCellOffer offer;
//     if (fire.describeCell(0, offer))              // ">>", "Hurl boulders! (x4)..."
//         fire.perform(0);                          // asks the load, hurls, posts, files
//
// The choices of volleys and loads go through the list dialog's door; a choice of none (-1)
// fires nothing, posts nothing and files no report.
#ifndef QV_ARMY_NEAR_CELL_ORDERS_H
#define QV_ARMY_NEAR_CELL_ORDERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "zul/point.h"

class Army;
class MapObj;
class MapPos;
class StaticMapObj;
class Unit;

// What a cell's button shows: its caption and tool tip, and whether it is an attack (drawn in
// red).
struct NearCellOffer {
    std::string caption;
    std::string tooltip;
    bool attack = false;
};

// Of a cell's two armies the one drawn there: the one with the lower pool id; null for none.
Army* army_shown_on_cell(const MapPos* cell);

// The selected army could attack the cell: the army is the current player's and may act, it is
// not the army standing there, an enemy stands there (an army of another player, or a site
// of another player that is capturable or holds another player's garrison), and that army or
// site is visible. The army on the cell is the one of its two with the lower pool id. Cells
// off the map never.
bool can_attack_cell(const Army* selected, const zul::Point& cell);

class NearCellOrder {
public:
    NearCellOrder(const zul::Point& centre, int radius) : centre_(centre), radius_(radius) {}
    virtual ~NearCellOrder() = default;
    NearCellOrder(const NearCellOrder&) = delete;
    NearCellOrder& operator=(const NearCellOrder&) = delete;

    // The army's cell and how far the order reaches (the square of cells around the centre).
    const zul::Point& centre() const { return centre_; }
    int radius() const { return radius_; }

    // The candidate cells; a cell's index in this list names it to the two operations below.
    virtual std::vector<zul::Point> getCells() const = 0;
    // Whether the order can act on the candidate now; fills the offer. False for an index
    // that is no candidate's.
    virtual bool describeCell(int index, NearCellOffer& offer) const = 0;
    // Carries the order out on the candidate; nothing for an index that is no candidate's.
    virtual void perform(int index) = 0;

private:
    zul::Point centre_;
    int radius_;
};

// The sites on the army's cell and the eight around it that its builders can build or repair
// ("Build"): allied or not capturable, vacant, and razed, under construction or damaged.
class RebuildOrder : public NearCellOrder {
public:
    explicit RebuildOrder(Army& army);
    std::vector<zul::Point> getCells() const override;
    bool describeCell(int index, NearCellOffer& offer) const override;
    // The army's selected builders use the builder skill on the site. Hit points still missing
    // are posted as "<n> build hour(s) left."; a site made whole posts "Construction
    // complete!", is rebuilt, and the army standing on it captures and enters it; the current
    // player's fog of war is recomputed.
    void perform(int index) override;

    const std::vector<StaticMapObj*>& sites() const { return sites_; }

private:
    Army& army_;
    std::vector<StaticMapObj*> sites_;
};

// Embark: the current player's transports on the eight cells around the army ("<<", when the
// army's selected units fit aboard). Deploy (landing): for a transport, the free cells around
// it where its cargo walks off (">>", red "Deploy into battle!" where an enemy stands); an
// army that is no transport lands nothing.
class EmbarkOrder : public NearCellOrder {
public:
    EmbarkOrder(Army& army, bool embark);
    std::vector<zul::Point> getCells() const override;
    bool describeCell(int index, NearCellOffer& offer) const override;
    // Embark: the army's selected units board the transport. Deploy: the carried army moves
    // onto the cell (attacking an enemy there).
    void perform(int index) override;

    const std::vector<Army*>& transports() const { return transports_; }

private:
    Army& army_;
    bool embark_;
    std::vector<Army*> transports_;
    std::vector<zul::Point> cells_;
};

// Archery: the visible ordinary armies of players not allied with the current player within
// the distance (the army's own cell left out). Siege: every cell within the distance, the
// army's own included: a visible site of such a player on it, else such an army (of any
// kind). A target is offered where the army could attack (">>", red).
class IndirectFireOrder : public NearCellOrder {
public:
    IndirectFireOrder(Army& army, int distance, bool archery);
    std::vector<zul::Point> getCells() const override;
    bool describeCell(int index, NearCellOffer& offer) const override;
    // Asks the volleys or the load, fires, shows the arrows or the fire, posts "Fire!\n" with
    // the damage, the kills and the lines of the sites hit, and files an archery or catapult
    // report for the target's owner.
    void perform(int index) override;

    // "Fire arrows!", or for a siege weapon or an army with throwers (the giant skill) the
    // loads they can hurl and the warning that they stay put.
    std::string fireText() const;
    const std::vector<MapObj*>& targets() const { return targets_; }

private:
    Army& army_;
    bool archery_;
    std::vector<MapObj*> targets_;
    std::vector<zul::Point> cells_;
};

// One arrow at a unit: what was rolled and what came of it.
struct ShotRoll {
    std::int32_t damage = 0;
    std::int32_t armourChance = 0;  // percent
    bool armourPassed = false;
    std::int32_t shieldChance = 0;  // percent
    bool shieldPassed = false;
    std::int32_t hitChance = 0;  // percent
    bool hit = false;
};

// The result of one arrow: whether it hit and the hit points the victim lost.
struct ArrowShot {
    bool hit = false;
    std::int32_t damage = 0;
};

// One arrow of the shooter at the victim, the archer commander's bonus added to the chance.
// Only a shooter with 2 move points, 2 energy (or tireless) and an arrow for a weapon that
// shoots indirectly shoots; it pays 2 of each and an arrow. Hit chance: half its accuracy +
// 10 per bonus level; the d6 picks the armour part and scales the weapon's base damage; the
// shield is passed always (shield) or by half (none); armour by the weapon's penetration over
// the armour. The victim loses the damage, not below 0.
ArrowShot fire_arrow_shot(Unit* shooter, Unit* victim, int bonus);

// Volleys of the shooters at the victims: each shooter at a victim drawn at random; after each
// volley the fallen leave the game and are counted; no volley once none is left. Damage sums
// the hit points lost.
void fire_volleys(int volleys, const std::vector<Unit*>& shooters, std::vector<Unit*> victims, int bonus,
                  std::int32_t& killed, std::int32_t& damage);

// The loads the army can hurl from its cell: "Hurl boulders!" (kind 0) always, "Hurl dead body
// parts!" (1) beside a site with bodies, "Hurl fire bombs!" (3) for a siege weapon with a
// siege master on or next to its cell.
struct HurlChoices {
    std::vector<std::string> entries;
    std::vector<int> kinds;
};
HurlChoices hurl_choices(const Army& army);

// Each selected unit hurls while it can and the target is still in the game (the points of
// the shots a fallen target no longer needs stay unspent). Returns the shots that hurt; the
// sites' report lines go to messages.
int hurl_loads(Army& army, MapObj* target, std::int32_t& killed, std::int32_t& damage,
               std::vector<std::string>& messages);

#endif
