// The temple: a holy site that grows a level each game turn from its second on (its owner's;
// a neutral temple stays), blesses its owner's units for a crusade, banishes undead that come
// near, calls healers and temple guards and gives quests to heroes. An evil owner gets neither
// blessings, quests nor healers; the dark side taking a temple destroys it, and a knight errant
// rides out to avenge it. Its cell shows code 78.
#ifndef QV_SITES_TEMPLE_H
#define QV_SITES_TEMPLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "world/sequence.h"

// The temple's values by level: the guards it wants, healers per visit, blessings per turn.
struct TempleLevels {
    struct Row {
        std::int32_t guards, healers, blessings;
    };
    static const Row* rows();
};

// What a temple costs its builder, in gold.
constexpr std::int32_t temple_cost = 300;

class Temple : public PooledSite<Temple, 78>, public QuestLocation, public HasLevels<TempleLevels> {
public:
    // The crusades a blessing is for: the slayer skill it gives.
    enum Crusade { eUndeadCrusade = 0, eDemonCrusade = 1 };

    // Level 0, healers every second turn, no blessings until the first evolution, no quest;
    // vision 3, detection 1, guarded.
    int reset() override;
    // Base, then the temple's quest ends and an avenger is posted.
    void onDestruction() override;
    // The base actions; "Bless" unless the owner is evil; for an army with a hero, "Decline
    // Quest" while the quest runs, else "Quest" (not for an evil owner), from level 2.
    bool getActions(std::vector<std::string>& actions, Army* army) override;
    void performAction(const std::string& action, Army* army) override;
    bool isClaimable() const override { return true; }
    // The base rows, then the blessings and the quest, or the evil owner's four rows.
    void getInfo(InfoTable& table) override;
    std::string getTypeName() const override { return "temple"; }
    bool isWalkThrough() const override { return false; }
    // One turn older; an owned temple one level up from its second turn on (at most 9); the
    // blessings of the level (unspent ones are lost).
    void evolve() override;
    // Guards while fewer than the level wants stand in the temple; unless the owner is evil,
    // healers every second turn. Nothing for the neutral player.
    void startEmergeEvents() override;
    // The quest given ends, undead capturers are banished, then the base capture; the dark
    // side taking it destroys it (5 evil deeds for the capturer).
    bool onCapture(const UnitList& units) override;
    // Each undead unit of a passing army is banished half the time.
    void onApproach(Army* army) override;
    // The base cells in a random order.
    std::vector<zul::Point> getDeployCells() const override;

    // From level 2.
    bool canOfferQuest() override { return level >= 2; }
    bool isQuestActive() override;
    void finishQuest() override;

    // The army's selected units that lack the crusade's slayer skill and are no beasts learn
    // it (level 1) and are blessed, at most blessingsLeft of them; the number blessed (0 for
    // another crusade or no blessings left).
    int bless(Army* army, int crusade);

    qvx::PerTurnsSequence healerSequence;
    std::int32_t blessingsLeft = 0;
    std::int32_t questId = -1;  // the objective of the quest given here; -1 none

    // The saved fields (sites/site_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    // The temple's "Quest" for the army's first hero.
    void startQuest(Army* army);
};

// Deletes the undead units among the list, each with the chance in percent (100: all); shows
// the lightning on the cell and tells the count when any went. The number banished.
int banish_undead(const std::vector<Unit*>& units, int chance, const zul::Point& cell);

#endif
