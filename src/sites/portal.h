// The portal: the dark side's gate. It yields mana every turn and grows a level each game turn
// from its second on (up to 9), widening its dark domain (the radius within which its owner's
// dark-domain creatures are strengthened). While a Dark Lord is on the map it forms guards, lets
// gargoyles or dark mages through for hire and brings forth the owner's Dark Knight, whom it
// resurrects after each death. Units may be sacrificed there for mana and heroes take quests. A
// captured portal is destroyed. Its cell shows code 23, then 116 from level 3 and 117 from 7.
#ifndef QV_SITES_PORTAL_H
#define QV_SITES_PORTAL_H

#include <cstdint>
#include <string>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "world/sequence.h"

class Unit;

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

class Portal : public PooledSite<Portal, 23>, public HasManaIncome, public QuestLocation,
               public HasLevels<PortalLevels> {
public:
    // What comes through the portal.
    enum ReleaseMode { eGargoyles = 0, eDarkMages = 1, eNothing = 2 };

    // Both chances rise with nothing but the level.
    Portal();
    // Level 0, gargoyles, no Dark Knight, no quest, chances 0; guarded, needs protection.
    int reset() override;
    // Base (code 23), then the dark domain around it is renewed.
    void onConstruction() override;
    // Base; the owner's count of portals one lower (not below 0); the Dark Knight dies with it;
    // the dark domain renewed.
    void onDestruction() override;
    // The base actions; "Sacrifice" when the selected units qualify; for an army with a hero,
    // "Decline Quest" while the quest runs, else "Quest", from level 2.
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;
    bool isClaimable() const override { return true; }
    // The base rows, the level (counted from 1), mana income, dark domain radius and each
    // creature block's chance, min and max.
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "portal"; }
    bool isWalkThrough() const override { return false; }
    // One turn older; from the second turn on one level up (any owner, at most 9) with the
    // level's creature chances; sight by the dark domain radius; the picture at levels 3 and 7.
    void evolve() override;
    // While a Dark Lord lives: guards, and the creatures of the release mode offered by chance.
    void startProduction() override;
    // While a Dark Lord lives: the Dark Knight offered until he came, resurrected once after
    // each death.
    void startEmergeEvents() override;
    // The base capture; a captured portal leaves the game (its former owner loses it).
    bool onCapture(const UnitList& units) override;
    // Never taken by tryCapture.
    bool isCapturable() const override { return false; }

    // The level's mana.
    int getManaIncome() override { return getLevelRow().manaIncome; }

    // From level 2.
    bool canOfferQuest() override { return level >= 2; }
    bool isQuestActive() override;
    void finishQuest() override;

    // The owner's armies within the dark domain radius: their dark-domain creatures are
    // strengthened or weakened for where they stand.
    void refreshDarkDomain();
    // The portal's Dark Knight (whether in use or not), or null.
    Unit* getDarkKnight() const;

    std::int32_t releaseMode = eGargoyles;
    std::int32_t darkKnightId = -1;   // the portal's Dark Knight (unit pool index)
    std::int32_t resurrections = 0;   // resurrections started so far
    bool canResurrect = false;        // the knight may be resurrected once he falls
    qvx::ByChanceSequence gargoyleChance;
    qvx::ByChanceSequence darkMageChance;
    std::int32_t questId = -1;        // the objective of the quest given here; -1 none

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    // The portal's "Quest" for the army's first hero.
    void startQuest(Army* army);
};

#endif
