// Watch towers and mage towers.
//
// A watch tower is garrisoned by the army standing openly on its cell (not the site's inner
// army). Garrisoned it sees far, its units are "In garrison", and its owner may set guard mode
// (the garrison sallies against any army not allied that comes near) and recruit mode (a few
// spearmen join every turn), each shown by a pulsing icon over the tower. It takes its name from
// the nearest castle within 10 cells.
//
// A mage tower gives mana every turn (a quarter to a dark owner), calls a White Mage for a good
// owner or a Necromancer for an evil one every third turn, and grows a level in each game turn
// a spell caster stands in it.
#ifndef QV_SITES_TOWERS_H
#define QV_SITES_TOWERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"

class Tower : public PooledSite<Tower> {
public:
    static constexpr int kRazedCode = 109;

    // Vision 7, detection 2, razable, no modes, no icons.
    int reset() override;
    // Base; a cell without a tower's code shows 110; the name of the nearest castle within 10
    // cells ("watch tower of " + its name), else none.
    void onConstruction() override;
    int getMaxHitPoints() const override { return 10; }
    // The base actions; unless razed "Guard Area" or "Dismiss Guard", "Recruit Garrison" or
    // "Cancel Recruitment".
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;
    std::string getTypeName() const override { return "watch tower"; }
    bool isWalkThrough() const override { return false; }
    // One turn older; no garrison: stands down; else the garrison's first unit forages once
    // (unless it can itself).
    void evolve() override;
    // In recruit mode a garrison event.
    void startEmergeEvents() override;
    // Base; code 109, no modes, no icons.
    void raze() override;
    // Base, and the picture of the owner's side.
    void rebuild() override;
    // Nothing for no units; else the first unit's player owns the tower, then rebuild().
    void rebuild(const UnitList& units);
    // The owner's units garrison it: far sight and the icons of its modes; every unit entering
    // is "In garrison".
    void onEnter(const UnitList& units) override;
    // Base; taken: no icons or modes, the first unit's player owns it, its side's picture.
    bool onCapture(const UnitList& units) override;
    // The whole garrison leaving: stand down; the leaving units are no longer in garrison.
    void onExit(const UnitList& units) override;
    // In guard mode the garrison sallies against an army not allied that it could reach: the
    // fight, back into the tower when it won, the fallen left near the tower.
    void onApproach(Army* army) override;
    void clearVisualEvents() override;
    void recreateVisualEvents() override;

    // The icon of each mode, posted when the mode is set and no icon of it is shown.
    void createGuardModeSprite();
    void createRecruitModeSprite();
    // No garrison any more: short sight unless an inner army holds the tower, no icons, recruit
    // mode off (guard mode stays).
    void standDown();
    void removeRecruitSprite();
    void removeGuardSprite();
    // The picture of the player's side: 120 dark, 121 men, 122 dwarves, else 110.
    static int tileCodeOf(const Player* player);

    bool guardMode = false;
    bool recruitMode = false;
    int guardSpriteId = -1;    // the guard icon's display event; not saved
    int recruitSpriteId = -1;  // the recruit icon's display event; not saved

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    void garrisonSight();
};

// The mage tower's values by level.
struct MageTowerLevels {
    struct Row {
        std::int32_t manaIncome, visionRange;
    };
    static const Row* rows();
};

class MageTower : public PooledSite<MageTower>, public HasManaIncome, public HasLevels<MageTowerLevels> {
public:
    // The turn sequences of its two mages (every third turn).
    static constexpr int kWhiteMageKey = 0;
    static constexpr int kNecromancerKey = 1;

    // Level 0, vision 7, detection 1, both mage sequences new.
    int reset() override;
    bool isClaimable() const override { return true; }
    // The base rows, "Mana Income", and "Needs magician to level up!" without one.
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "mage tower"; }
    bool isWalkThrough() const override { return false; }
    // One turn older; an owned tower with a magician in it one level up from its second turn
    // on; sight by the level while an army stands in it, else 1 and no detection.
    void evolve() override;
    // A White Mage for a good owner, a Necromancer for an evil one, each every third turn of
    // that reputation. Nothing for the neutral player.
    void startEmergeEvents() override;
    // The owner's units entering: sight by the level.
    void onEnter(const UnitList& units) override;
    // The whole army leaving: sight 1, no detection.
    void onExit(const UnitList& units) override;

    // The level's mana, a quarter of it for a dark owner.
    int getManaIncome() override;
    // A unit of the army standing in the tower casts spells.
    bool hasMagician() const;

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
