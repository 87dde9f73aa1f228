// Temples (levels, blessings, banishing undead, guards and healers, the dark side's capture)
// and portals (levels and mana, the Dark Knight, creatures, capture).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "campaign/campaign.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "sites/settlement_fixture.h"
#include "world/achievements.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Race index that SetUp marks as a beast; the blessing cases give a unit this race to show that
// beasts are passed over.
constexpr int kTempleBeastRace = 6;
// Sprite path expected on screen when a temple banishes undead; it is drawn on the approaching
// army's cell.
const char* const kLightning = "assets/sprites/magic/lightning_magic.bmp";

class TemplePortalTest : public SettlementTest {
protected:
    // Marks the beast race before each case and empties the achievements, so the Dark Lord gate in
    // the portal cases starts unset.
    void SetUp() override {
        SettlementTest::SetUp();
        tables.race(kTempleBeastRace).beast = true;
        achievements.clear();
    }
    // Empties the achievements again, so a flag a case sets, such as Dark_Lord, does not reach
    // later cases.
    void TearDown() override {
        achievements.clear();
        SettlementTest::TearDown();
    }
    // Joins the manager's queued events with its posted ones, queued first, so counts include an
    // event whichever list it currently sits in.
    static std::vector<UnitProduceBaseEvent*> posted() {
        std::vector<UnitProduceBaseEvent*> events = unitProduceManager.queuedEvents();
        events.insert(events.end(), unitProduceManager.postedEvents().begin(),
                      unitProduceManager.postedEvents().end());
        return events;
    }
    // Counts events whose dynamic type is exactly Event; the typeid comparison means a subclass of
    // Event is not counted.
    template <class Event>
    static int postedOf() {
        int n = 0;
        for (const UnitProduceBaseEvent* event : posted())
            n += typeid(*event) == typeid(Event) ? 1 : 0;
        return n;
    }
    // Flattens the site's info table into "label" or "label=value" strings, such as "blessings=4"
    // or "Level=10", so the cases can look up rows by plain text.
    static std::vector<std::string> labels(StaticMapObj& site) {
        InfoTable table;
        site.getInfo(table);
        std::vector<std::string> rows;
        for (const InfoRow& row : table.getRows())
            rows.push_back(row.label + (row.value.empty() ? "" : "=" + row.value));
        return rows;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::vector<std::string> actionsOf(StaticMapObj& site, Army* army) {
        std::vector<std::string> actions;
        site.getActions(actions, army);
        return actions;
    }
    // Builds a band and sets lifeType to 2 on each unit; the banishing and capture cases expect
    // units built this way to be removed as undead.
    std::vector<Unit*> undead(int n, int owner) {
        std::vector<Unit*> members = band(n, owner);
        for (Unit* u : members)
            u->lifeType = 2;
        return members;
    }
    // Calls evolve the given number of times and returns the same temple, so creation and growth
    // fit in one expression.
    static Temple* evolved(Temple* temple, int passes) {
        for (int i = 0; i < passes; ++i)
            temple->evolve();
        return temple;
    }
};

// Each evolve pass after the first raises an owned temple's level by one, up to a cap of 9, and
// blessings follow the level. A neutral temple never grows.
TEST_F(TemplePortalTest, AnOwnedTempleGrowsFromItsSecondTurnANeutralOneStays) {
    struct Case {
        int owner;
        int passes;
        int level;
        int blessings;
    };
    // Traced rows: 2 passes give level 1; 3 passes give level 2 and 4 blessings; 10 and 14 passes
    // both stop at level 9 with 10 blessings; levels 0 and 1 give 2 blessings.
    const Case cases[] = {{kMen, 1, 0, 2}, {kMen, 2, 1, 2}, {kMen, 3, 2, 4},
                          {kMen, 10, 9, 10}, {kMen, 14, 9, 10}, {kNeutral, 10, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + " after " + std::to_string(c.passes));
        Temple* temple = evolved(Temple::createItemAt(3, 3, &player(c.owner)), c.passes);
        EXPECT_EQ(temple->level, c.level);
        EXPECT_EQ(temple->blessingsLeft, c.blessings);
        // The temple's overlay code is 78 for every owner and level shown here.
        EXPECT_EQ(cell(3, 3).overlay_code, 78);
        // Removes the temple and drops its events, so the next case starts at the same cell with
        // no leftover temple or produce events.
        temple->removeFromList();
        unitProduceManager.deleteAllEvents();
    }
}

TEST_F(TemplePortalTest, BlessingsGoToTheFirstUnblessedUnitsUntilTheGodsAreSilent) {
    runCases({
        {"two blessings for five units, then silence",
         [&] {
             Temple* temple = evolved(Temple::createItemAt(3, 3, &player(kMen)), 1);
             std::vector<Unit*> five = band(5, kMen);
             Army* army = armyAt(3, 3, five);
             // Pick index 0 chooses the first list entry, "Undead crusade", which grants the
             // undead slayer skill checked below.
             services.screen.listPicks = {0};
             temple->performAction("Bless", army);
             ASSERT_EQ(services.screen.lists.size(), 1u);
             EXPECT_EQ(services.screen.lists[0].title, "Pray for?");
             EXPECT_EQ(services.screen.lists[0].entries,
                       (std::vector<std::string>{"Undead crusade", "Demon crusade"}));
             // With 2 blessings at level 0, only the first two of the five units are blessed;
             // units 2 to 4 get neither the skill nor the effect.
             for (int i = 0; i < 5; ++i) {
                 EXPECT_EQ(five[i]->skills.has(eUndeadSlayerSkill), i < 2) << i;
                 EXPECT_EQ(five[i]->effects.has(eBlessed), i < 2) << i;
             }
             EXPECT_EQ(temple->blessingsLeft, 0);
             EXPECT_TRUE(has(messages(), "2 unit(s) have been blessed."));
             // With no blessings left, a second Bless opens no new list, so the count stays 1, and
             // only the silence message is added.
             temple->performAction("Bless", army);
             EXPECT_EQ(services.screen.lists.size(), 1u);
             EXPECT_TRUE(has(messages(), "Gods are silent... No more blessings this turn."));
         }},
        {"slayers and beasts are skipped without using a blessing",
         [&] {
             Temple* temple = evolved(Temple::createItemAt(3, 3, &player(kMen)), 1);
             std::vector<Unit*> members = band(2, kMen);
             // A unit that already has a slayer skill counts as blessed, and a beast-race unit
             // cannot be blessed. Neither one uses up a blessing.
             learn(members[0], eDemonSlayerSkill, 1);
             members[1]->raceRecord = &tables.race(kTempleBeastRace);
             EXPECT_EQ(temple->bless(armyAt(3, 3, members), Temple::eDemonCrusade), 0);
             EXPECT_EQ(temple->blessingsLeft, 2);
             // Pick index 1 chooses "Demon crusade"; with no unit eligible, the player gets the
             // already-blessed message.
             services.screen.listPicks = {1};
             temple->performAction("Bless", Army::getItemAt(3, 3));
             EXPECT_TRUE(has(messages(), "You've been blessed already"));
         }},
        {"a dialog closed, an unknown crusade: nobody blessed",
         [&] {
             Temple* temple = evolved(Temple::createItemAt(3, 3, &player(kMen)), 1);
             Army* army = armyAt(3, 3, band(2, kMen));
             // No list pick is scripted, so the dialog returns without a choice and nobody is
             // blessed.
             temple->performAction("Bless", army);
             EXPECT_TRUE(has(messages(), "You've been blessed already"));
             // Crusade value 2 matches neither listed crusade, so bless returns 0 and the count of
             // blessings left is unchanged.
             EXPECT_EQ(temple->bless(army, 2), 0);
             EXPECT_EQ(temple->blessingsLeft, 2);
         }},
        {"only the selected units",
         [&] {
             Temple* temple = evolved(Temple::createItemAt(3, 3, &player(kMen)), 1);
             std::vector<Unit*> members = band(3, kMen);
             Army* army = armyAt(3, 3, members);
             // Only members[2] stays selected, and bless acts on selected units alone, so it
             // returns 1 and members[0] is left untouched.
             army->unselectAll();
             army->selectUnitList({members[2]});
             EXPECT_EQ(temple->bless(army, Temple::eUndeadCrusade), 1);
             EXPECT_TRUE(members[2]->skills.has(eUndeadSlayerSkill));
             EXPECT_FALSE(members[0]->skills.has(eUndeadSlayerSkill));
         }},
    });
}

// A temple banishes each undead unit next to it whose random roll is below 50.
TEST_F(TemplePortalTest, UndeadPassingATempleAreBanishedHalfTheTime) {
    runCases({
        {"four undead, two rolls below 50",
         [&] {
             Temple* temple = Temple::createItemAt(3, 3, &player(kMen));
             Army* army = armyAt(4, 3, undead(4, kDark), kDark);
             // Scripted rolls: 10 and 49 are below 50 and banish; 60 and 50 do not. Four undead
             // therefore become two, and the message counts 2.
             zul::RandomScript rolls({10, 60, 49, 50});
             temple->onApproach(army);
             EXPECT_EQ(army->getUnitCount(), 2);
             EXPECT_TRUE(has(messages(), "2 undead creature(s) banished!"));
             // The lightning sprite is drawn on the army's cell, 4,3, which is next to the temple
             // at 3,3.
             EXPECT_TRUE(screen().contains("sprite: " + std::string(kLightning) + " 5x4 at 4,3"));
         }},
        {"no undead: no lightning, no message",
         [&] {
             // Living units are never rolled for, so nothing is drawn and no message is posted.
             Temple* temple = Temple::createItemAt(3, 3, &player(kMen));
             Army* army = armyAt(4, 3, band(3, kDark), kDark);
             temple->onApproach(army);
             EXPECT_EQ(army->getUnitCount(), 3);
             EXPECT_TRUE(messages().empty());
             EXPECT_EQ(screen().count("sprite: " + std::string(kLightning) + " 5x4 at 4,3"), 0);
         }},
    });
}

// A temple captured by the dark side is destroyed and posts an avenger event. Any other side keeps
// it.
TEST_F(TemplePortalTest, TheDarkSideTakingATempleDestroysIt) {
    runCases({
        {"dark capturers: gone, avenged, five evil deeds; undead banished first",
         [&] {
             // The capturers are two living dark units plus one undead. The undead is banished
             // before the capture is handled, which gives the "1 undead creature(s) banished!"
             // message.
             Temple* temple = Temple::createItemAt(3, 3, &player(kMen));
             std::vector<Unit*> capturers = band(2, kDark);
             std::vector<Unit*> ghosts = undead(1, kDark);
             capturers.push_back(ghosts.front());
             armyAt(3, 3, capturers, kDark);
             // The evil-deed count is taken before capture so that the expected gain of exactly 5
             // can be checked.
             const int before = player(kDark).getReputation().getEvilDeeds();
             EXPECT_TRUE(temple->onCapture(capturers));
             EXPECT_FALSE(temple->isInUse());
             EXPECT_FALSE(ghosts.front()->isInUse());
             // Overlay code 0 means the temple's mark is removed from the cell along with the
             // temple.
             EXPECT_EQ(cell(3, 3).overlay_code, 0);
             EXPECT_EQ(postedOf<TempleAvengerEvent>(), 1);
             EXPECT_EQ(player(kDark).getReputation().getEvilDeeds(), before + 5);
             EXPECT_TRUE(has(messages(), "1 undead creature(s) banished!"));
         }},
        {"dwarves take it and keep it",
         [&] {
             // Dwarven capturers take ownership, the temple stays in use, and no avenger event is
             // posted.
             Temple* temple = Temple::createItemAt(3, 3, &player(kMen));
             std::vector<Unit*> capturers = band(1, kDwarves);
             armyAt(3, 3, capturers, kDwarves);
             EXPECT_TRUE(temple->onCapture(capturers));
             EXPECT_TRUE(temple->isInUse());
             EXPECT_EQ(temple->owner, kDwarves);
             EXPECT_EQ(postedOf<TempleAvengerEvent>(), 0);
         }},
    });
}

// Emerge events depend on level, owner and reputation; the info rows and hero actions follow
// reputation.
TEST_F(TemplePortalTest, GuardsHealersAndWhatAnEvilOwnerIsRefused) {
    runCases({
        {"level 0 wants no guards; healers every second turn",
         [&] {
             // At level 0 no guards are wanted, and four turns yield two healer
             // (UnitTypeProduceEvent) posts, one every second turn.
             Temple* temple = Temple::createItemAt(3, 3, &player(kMen));
             for (int turn = 1; turn <= 4; ++turn)
                 temple->startEmergeEvents();
             EXPECT_EQ(postedOf<TempleGuardsEvent>(), 0);
             EXPECT_EQ(postedOf<UnitTypeProduceEvent>(), 2);
         }},
        {"guards are asked for every turn while too few stand in it",
         [&] {
             // At level 1 with no guards standing in the temple, each of the two turns posts a
             // guards event.
             Temple* temple = evolved(Temple::createItemAt(3, 3, &player(kMen)), 2);
             temple->startEmergeEvents();
             temple->startEmergeEvents();
             EXPECT_EQ(postedOf<TempleGuardsEvent>(), 2);
         }},
        {"the neutral player's temple calls nobody",
         [&] {
             // Level is forced to 5 to show that even a grown neutral temple calls neither guards
             // nor healers.
             Temple* temple = Temple::createItemAt(3, 3, &player(kNeutral));
             temple->level = 5;
             temple->startEmergeEvents();
             temple->startEmergeEvents();
             EXPECT_TRUE(posted().empty());
         }},
        {"an evil owner: guards but no healers, no blessing, the low reputation rows",
         [&] {
             // setDeeds takes good deeds first and evil second, as in the mage tower cases, so
             // this makes the owner evil.
             player(kMen).getReputation().setDeeds(0, 100, 0, 0);
             Temple* temple = evolved(Temple::createItemAt(3, 3, &player(kMen)), 3);
             temple->startEmergeEvents();
             temple->startEmergeEvents();
             EXPECT_EQ(postedOf<UnitTypeProduceEvent>(), 0);
             EXPECT_EQ(postedOf<TempleGuardsEvent>(), 2);
             // A hero is needed to be offered temple actions, as the good-owner case shows; here
             // the evil owner's hero still gets none.
             Unit* hero = band(1, kMen).front();
             hero->hero = true;
             EXPECT_TRUE(actionsOf(*temple, armyAt(3, 3, {hero})).empty());
             const std::vector<std::string> rows = labels(*temple);
             for (const char* row : {"Your reputation is low!", "No quests", "No blessings",
                                     "White Mages will not join you"})
                 EXPECT_TRUE(has(rows, row)) << row;
         }},
        {"a good owner: blessings and the quest rows",
         [&] {
             // Three passes give level 2, which shows "blessings=4" and, for a good owner, a new
             // quest.
             Temple* temple = evolved(Temple::createItemAt(3, 3, &player(kMen)), 3);
             const std::vector<std::string> rows = labels(*temple);
             EXPECT_TRUE(has(rows, "blessings=4"));
             EXPECT_TRUE(has(rows, "New Quest available"));
             Unit* hero = band(1, kMen).front();
             hero->hero = true;
             EXPECT_EQ(actionsOf(*temple, armyAt(3, 3, {hero})), (std::vector<std::string>{"Bless", "Quest"}));
             // A quest of the owner's still open in the campaign.
             auto quest = std::make_shared<qvx::campaign::Objective>();
             quest->id = 4;
             quest->player = kMen;
             qvx::game_campaign().addObjective(quest);
             temple->questId = 4;
             EXPECT_EQ(actionsOf(*temple, Army::getItemAt(3, 3)),
                       (std::vector<std::string>{"Bless", "Decline Quest"}));
             EXPECT_TRUE(has(labels(*temple), "Quest in progress"));
             // Once the campaign no longer holds objective 4, getActions resets questId to -1 and
             // offers "Quest" again.
             qvx::game_campaign().clear();
             EXPECT_EQ(actionsOf(*temple, Army::getItemAt(3, 3)), (std::vector<std::string>{"Bless", "Quest"}));
             EXPECT_EQ(temple->questId, -1);
             // With no unexplored ruins nearby, asking for a quest only shows this message.
             temple->performAction("Quest", Army::getItemAt(3, 3));
             EXPECT_EQ(services.screen.messages.back().text, "No unexplored ruins nearby...");
         }},
    });
}

// Unlike a temple, a portal grows even when neutral: level is pass - 1 up to 9, and the overlay
// code changes by level band.
TEST_F(TemplePortalTest, APortalGrowsWhoeverOwnsItAndPaysTheManaOfItsLevel) {
    Portal* portal = Portal::createItemAt(3, 3, &player(kNeutral));
    EXPECT_EQ(cell(3, 3).overlay_code, 23);
    EXPECT_EQ(portal->getManaIncome(), 20);
    EXPECT_EQ(portal->gargoyleChance.getChance(), 0);
    // Overlay codes by level: levels 0 to 2 show 23, levels 3 to 6 show 116, levels 7 to 9 show
    // 117.
    const int codes[] = {23, 23, 23, 116, 116, 116, 116, 117, 117, 117};
    for (int pass = 1; pass <= 10; ++pass) {
        portal->evolve();
        EXPECT_EQ(portal->level, pass - 1) << pass;
        EXPECT_EQ(cell(3, 3).overlay_code, codes[pass - 1]) << pass;
    }
    // At level 9 the portal gives 55 mana, up from 20 at level 0, with range 4, detect 3, gargoyle
    // chance 40 and dark mage initial chance 35.
    EXPECT_EQ(portal->getManaIncome(), 55);
    EXPECT_EQ(portal->range, 4);
    EXPECT_EQ(portal->detect, 3);
    EXPECT_EQ(portal->gargoyleChance.getChance(), 40);
    EXPECT_EQ(portal->darkMageChance.getInitialChance(), 35);
    const std::vector<std::string> rows = labels(*portal);
    // The info table shows the level plus one, so the internal level 9 appears as "Level=10".
    for (const char* row : {"Level=10", "Mana income=55", "Dark domain radius=4", "Gargoyles", "Dark Mages", "max=10"})
        EXPECT_TRUE(has(rows, row)) << row;
}

TEST_F(TemplePortalTest, ACapturedPortalGoesWithItsDarkKnightAndOnlyItsOwnerLosesIt) {
    // The owner's portal count starts at 2 and the men's at 1, so the capture can show that only
    // the owner's count drops.
    Portal* portal = Portal::createItemAt(3, 3, &player(kDark));
    player(kDark).setDarkPortalCount(2);
    player(kMen).setDarkPortalCount(1);
    Unit* knight = band(1, kDark, 0, unit_kinds::kDarkKnight).front();
    armyAt(6, 6, {knight}, kDark);
    // The knight is marked not reusable; capture must remove it and set it reusable again.
    knight->reusable = false;
    portal->darkKnightId = knight->id;
    std::vector<Unit*> capturers = band(2, kMen);
    armyAt(3, 3, capturers, kMen);
    EXPECT_TRUE(portal->onCapture(capturers));
    EXPECT_FALSE(portal->isInUse());
    EXPECT_FALSE(knight->isInUse());
    EXPECT_TRUE(knight->reusable);
    EXPECT_EQ(player(kDark).getDarkPortalCount(), 1);
    EXPECT_EQ(player(kMen).getDarkPortalCount(), 1);
    EXPECT_EQ(cell(3, 3).overlay_code, 0);

    // A portal of the map never raised the count: it stays at 0.
    Portal* mapPortal = Portal::createItemAt(5, 5, &player(kDark));
    player(kDark).setDarkPortalCount(0);
    mapPortal->removeFromList();
    EXPECT_EQ(player(kDark).getDarkPortalCount(), 0);
}

// Guards, creatures and the Dark Knight are all held back until the Dark_Lord achievement is set.
TEST_F(TemplePortalTest, GuardsCreaturesAndTheDarkKnightWaitForTheDarkLord) {
    Portal* portal = Portal::createItemAt(3, 3, &player(kDark));
    portal->startProduction();
    portal->startEmergeEvents();
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(screen().count("offer: Dark Knight emerges!"), 0);

    // With the achievement set, the level 0 portal posts one guards event and offers the knight
    // once, but offers no creatures.
    achievements["Dark_Lord"] = 1;
    // Level 0: no creatures yet, but guards; the knight offered while he has not come.
    portal->startProduction();
    portal->startEmergeEvents();
    EXPECT_EQ(postedOf<PortalGuardsFormEvent>(), 1);
    EXPECT_EQ(screen().count("offer: Dark Knight emerges!"), 1);
    EXPECT_EQ(screen().count("offer: Creatures emerge! (0 units)") + screen().count("offer: Creatures emerge!"), 0);

    // Level 9 gargoyles: 9 or 10 of them offered when the chance comes; nothing in mode 2.
    portal->level = 9;
    portal->gargoyleChance.setChance(100);
    portal->startProduction();
    EXPECT_TRUE(screen().contains("offer: Creatures emerge! (9 units)") ||
                screen().contains("offer: Creatures emerge! (10 units)"));
    portal->releaseMode = Portal::eNothing;
    screen().lines.clear();
    portal->startProduction();
    EXPECT_EQ(postedOf<PortalGuardsFormEvent>(), 3);
    EXPECT_EQ(screen().lines.size(), 0u);

    // The knight fell: one resurrection, not a second while it waits; a later death waits
    // one turn longer.
    Unit* knight = band(1, kDark, 0, unit_kinds::kDarkKnight).front();
    portal->darkKnightId = knight->id;
    portal->canResurrect = true;
    // in_use = 0 marks the knight as dead. The first emerge call uses canResurrect to post one
    // resurrection; the second finds it cleared and posts nothing.
    knight->in_use = 0;
    portal->startEmergeEvents();
    portal->startEmergeEvents();
    EXPECT_EQ(postedOf<DarkKnightRessurectEvent>(), 1);
    EXPECT_EQ(portal->resurrections, 1);
    // Re-arming canResurrect lets a second death be handled, which raises resurrections to 2.
    portal->canResurrect = true;
    portal->startEmergeEvents();
    EXPECT_EQ(portal->resurrections, 2);
    int longest = 0;
    for (const UnitProduceBaseEvent* event : posted())
        if (typeid(*event) == typeid(DarkKnightRessurectEvent))
            longest = std::max(longest, event->countdown);
    // Among the resurrection events, the largest countdown is 2, so the second resurrection waits
    // one turn longer than the first.
    EXPECT_EQ(longest, 2);
}

TEST_F(TemplePortalTest, APortalBuiltOrRemovedRenewsItsOwnersDarkDomain) {
    // Two dark creatures: one two cells from the portal (inside level 0's radius of 2), one
    // four cells off; a creature of another player beside it is not the portal's concern.
    Unit* near = band(1, kDark).front();
    Unit* far = band(1, kDark).front();
    Unit* foreign = band(1, kMen).front();
    for (Unit* u : {near, far, foreign})
        learn(u, eDarkDomainCreatureSkill, 1);
    // The portal is at 3,3: near is at 5,3, two cells away; far is at 7,3, four cells away;
    // foreign is at 3,4 but belongs to the men.
    armyAt(5, 3, {near}, kDark);
    armyAt(7, 3, {far}, kDark);
    armyAt(3, 4, {foreign}, kMen);
    Portal* portal = Portal::createItemAt(3, 3, &player(kDark));
    EXPECT_TRUE(near->effects.has(eDarkDomainEffect));
    EXPECT_FALSE(far->effects.has(eDarkDomainEffect));
    EXPECT_FALSE(foreign->effects.has(eDarkDomainEffect));
    // Removing the portal takes the dark domain effect back from the creature it had given it to.
    portal->removeFromList();
    EXPECT_FALSE(near->effects.has(eDarkDomainEffect));
}

TEST_F(TemplePortalTest, PortalActionsSacrificeAndQuests) {
    Portal* portal = Portal::createItemAt(3, 3, &player(kDark));
    Unit* hero = band(1, kDark).front();
    hero->hero = true;
    Army* army = armyAt(3, 3, {hero}, kDark);
    // At level 0 the hero is offered only Sacrifice; Quest appears once the level is set to 2.
    EXPECT_EQ(actionsOf(*portal, army), std::vector<std::string>{"Sacrifice"});
    portal->level = 2;
    EXPECT_EQ(actionsOf(*portal, army), (std::vector<std::string>{"Sacrifice", "Quest"}));
    qvx::game_campaign().clear();
    // Quest is performed for the current player, so that player is switched to the portal's dark
    // owner here and set back to kMen at the end.
    current_player = &player(kDark);
    portal->performAction("Quest", army);
    ASSERT_EQ(qvx::game_campaign().objectives.size(), 1u);
    EXPECT_EQ(portal->questId, qvx::game_campaign().objectives[0]->getId());
    EXPECT_EQ(actionsOf(*portal, army), (std::vector<std::string>{"Sacrifice", "Decline Quest"}));
    // Declining posts one entry to the hook tracker's queue.
    portal->performAction("Decline Quest", army);
    EXPECT_EQ(qvx::game_hook_tracker().getPostedQueue().size(), 1u);
    qvx::game_campaign().clear();
    current_player = &player(kMen);
}

}  // namespace
}  // namespace qvtest
