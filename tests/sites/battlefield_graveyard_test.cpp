// Battlefields (where battles leave their dead, decay, burying, parasites and crows) and
// graveyards (defiled ones raising ghosts, the dark wind).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/battle/battle_records.h"
#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/battlefield.h"
#include "sites/production_events.h"
#include "sites/settlement_fixture.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Race index that SetUp flags as a beast race; battleOf gives its beasts this race, and the cases
// show that beast deaths add nothing to a battlefield's warriors or heroes.
constexpr int kBeastRace = 6;
// Sprite path that the dark wind test expects to find in the screen log line of a defiled
// graveyard.
const char* const kDarkWind = "assets/sprites/magic/dark_wind_magic.bmp";

// Fixture for the battlefield and graveyard tests; it builds on the settlement world and adds
// helpers that build battle outcomes and read back fields, queued unit events and info rows.
class CorpseSitesTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        // Without this flag, the beasts in battleOf would count as ordinary units, and the "only
        // beasts" case would expect a battlefield.
        tables.race(kBeastRace).beast = true;
    }

    // The copies of the units as a battle keeps its fallen.
    static std::vector<battle::DeadUnitInfo> fallen(const std::vector<Unit*>& units) {
        // Each unit is turned into a DeadUnitInfo through its constructor from a Unit, in the same
        // order as the input, so an empty input gives an empty list.
        std::vector<battle::DeadUnitInfo> copies;
        for (const Unit* u : units)
            copies.emplace_back(*u);
        return copies;
    }
    // A battle whose attackers lost warriors and heroes, the defenders warriors, each side also
    // beasts; undead destroyed on both sides leave nothing.
    battle::BattleOutcome battleOf(int attackerWarriors, int attackerHeroes, int defenderWarriors, int beasts = 0) {
        // Attackers are listed as warriors, then the heroes (flagged hero), then the beasts. For
        // battleOf(3, 1, 2, 2), six attackers and two defenders fall, and the field counts 5
        // warriors and 1 hero.
        battle::BattleOutcome outcome;
        std::vector<Unit*> attackers = units(attackerWarriors, 15, 0, kMen);
        for (Unit* hero : units(attackerHeroes, 15, 0, kMen)) {
            hero->hero = true;
            attackers.push_back(hero);
        }
        for (Unit* beast : units(beasts, 13, kBeastRace, kMen))
            attackers.push_back(beast);
        outcome.attackers.losses.killed = fallen(attackers);
        outcome.defenders.losses.killed = fallen(units(defenderWarriors, 15, 3, kDark));
        // Every outcome also carries two other losses on the defending side; the expected totals
        // in the tests never include them.
        outcome.defenders.losses.otherLosses = fallen(units(2, 22, 3, kDark));
        return outcome;
    }
    // Counts only the fields that report isInUse, not the size of the list, so the tests can check
    // that a placement did not leave a second field behind.
    static int fieldsInUse() {
        int n = 0;
        for (const BattleField* f : BattleField::list)
            n += f->isInUse() ? 1 : 0;
        return n;
    }
    // Queued events come first and posted events after them, so the index of each event in the
    // parasite and ghost tests follows this order.
    static std::vector<UnitProduceBaseEvent*> posted() {
        std::vector<UnitProduceBaseEvent*> events = unitProduceManager.queuedEvents();
        events.insert(events.end(), unitProduceManager.postedEvents().begin(),
                      unitProduceManager.postedEvents().end());
        return events;
    }
    // Formats each row as its label, then "=value" when the value is non-empty, then " (3)" when
    // the row's colour is 3. This gives strings such as "Fallen warriors=3" and "Parasite
    // detected! (3)".
    static std::vector<std::string> rowLabels(StaticMapObj& site) {
        InfoTable table;
        site.getInfo(table);
        std::vector<std::string> labels;
        for (const InfoRow& row : table.getRows())
            labels.push_back(row.label + (row.value.empty() ? "" : "=" + row.value) +
                             (row.colour == 3 ? " (3)" : ""));
        return labels;
    }
    // Exact whole-string match: a line that only contains the text does not count.
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Each case places a battle's dead at (5,4) and checks where they end up: on the cell itself, on a
// neighbouring cell, on a field already nearby, or nowhere.
TEST_F(CorpseSitesTest, BattlesLeaveTheirDeadOnTheCellOrInTheSquareAroundIt) {
    runCases({
        {"free plains: a new battlefield, then a second battle adds to it",
         [&] {
             LogCapture log(zul::eLogInfo);
             BattleField* field = place_battlefield(&cell(5, 4), battleOf(3, 1, 2, 2));
             ASSERT_NE(field, nullptr);
             EXPECT_EQ(field->x, 5);
             EXPECT_EQ(field->y, 4);
             // On a free cell, the new field takes the cell's overlay and belongs to the neutral
             // player.
             EXPECT_EQ(cell(5, 4).overlay_code, 124);
             EXPECT_EQ(field->warriors, 5);
             EXPECT_EQ(field->heroes, 1);
             EXPECT_EQ(field->owner, kNeutral);
             EXPECT_TRUE(log.contains("Fallen warriors =5"));
             EXPECT_TRUE(log.contains("Fallen heroes =1"));

             // A second battle on the same cell returns the same field and adds its single
             // warrior: 5 + 1 = 6.
             EXPECT_EQ(place_battlefield(&cell(5, 4), battleOf(1, 0, 0)), field);
             EXPECT_EQ(field->warriors, 6);
             EXPECT_TRUE(has(messages(), "Update battle field at (5,4)"));
             EXPECT_EQ(fieldsInUse(), 1);
         }},
        {"a road: a free cell of the 3 x 3 square",
         [&] {
             // A road cannot hold the field, so it goes to another cell of the 3 x 3 square and
             // the road overlay stays.
             cell(5, 4).overlay_code = kRoadOverlay;
             BattleField* field = place_battlefield(&cell(5, 4), battleOf(2, 0, 0));
             ASSERT_NE(field, nullptr);
             EXPECT_FALSE(field->x == 5 && field->y == 4);
             EXPECT_LE(std::abs(field->x - 5), 1);
             EXPECT_LE(std::abs(field->y - 4), 1);
             EXPECT_EQ(field->warriors, 2);
             EXPECT_EQ(cell(5, 4).overlay_code, kRoadOverlay);
         }},
        {"a site on the cell, a battlefield beside it: that one takes them",
         [&] {
             Temple::createItemAt(5, 4, &player(kMen));
             // A field at (6,5) is a diagonal neighbour of (5,4). It receives the new dead, 4 + 1
             // + 1 warriors and 0 + 1 heroes, and no second field is made.
             BattleField* beside = BattleField::createItemAt(6, 5, &player(kNeutral));
             beside->warriors = 4;
             EXPECT_EQ(place_battlefield(&cell(5, 4), battleOf(1, 1, 1)), beside);
             EXPECT_EQ(beside->warriors, 6);
             EXPECT_EQ(beside->heroes, 1);
             EXPECT_EQ(fieldsInUse(), 1);
         }},
        {"water all around a road: nowhere to lie",
         [&] {
             // Every cell of the square becomes deep water, then the centre becomes a plains road,
             // so no cell in the square can hold a field.
             for (int y = 3; y <= 5; ++y)
                 for (int x = 4; x <= 6; ++x)
                     cell(x, y).terrain_code = kDeepWaterCode;
             cell(5, 4).terrain_code = kPlainsCode;
             cell(5, 4).overlay_code = kRoadOverlay;
             EXPECT_EQ(place_battlefield(&cell(5, 4), battleOf(2, 0, 0)), nullptr);
             EXPECT_EQ(fieldsInUse(), 0);
         }},
        {"only beasts and undead fell: no battlefield",
         [&] {
             EXPECT_EQ(place_battlefield(&cell(5, 4), battleOf(0, 0, 0, 3)), nullptr);
             EXPECT_EQ(fieldsInUse(), 0);
             // With no other losses counted, count_fallen also gives 0 for this outcome when its
             // second argument is nullptr.
             EXPECT_EQ(count_fallen(battleOf(0, 0, 0, 3), nullptr), 0);
         }},
    });
}

// One evolve removes a decay amount of bodies, warriors first and then heroes with what is left. A
// field that reaches zero bodies is removed from its cell.
TEST_F(CorpseSitesTest, BodiesRotWarriorsFirstUntilTheBattlefieldIsGone) {
    const struct {
        const char* name;
        int warriors, heroes;
        int draw;  // decay = draw % 3 + 3
        int warriorsLeft, heroesLeft;
        bool gone;
    } rows[] = {
        {"4 on 2 + 1", 2, 1, 1, 0, 0, true},
        {"3 on 6 heroes", 0, 6, 0, 0, 3, false},
        {"5 on 5 + 1", 5, 1, 2, 0, 1, false},
        {"3 on 7 warriors", 7, 2, 0, 4, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh world for each row keeps earlier fields and overlays from changing the next
        // row's checks.
        freshWorld();
        BattleField* field = BattleField::createItemAt(5, 4, &player(kNeutral));
        field->warriors = row.warriors;
        field->heroes = row.heroes;
        // The scripted draw lasts until the end of the loop body, so evolve takes row.draw as its
        // next random value.
        zul::RandomScript draws({row.draw});
        field->evolve();
        EXPECT_EQ(field->isInUse(), !row.gone);
        if (!row.gone) {
            EXPECT_EQ(field->warriors, row.warriorsLeft);
            EXPECT_EQ(field->heroes, row.heroesLeft);
            EXPECT_EQ(field->turnCount, 1);
        } else {
            EXPECT_EQ(cell(5, 4).overlay_code, 0);
            EXPECT_EQ(get_static_obj_at(5, 4), nullptr);
        }
    }
}

// Burying needs a builder in the army and bodies on the field. It moves every body into graveyards
// and removes the emptied field.
TEST_F(CorpseSitesTest, BuildersBuryTheBodiesIntoAGraveyardNearby) {
    BattleField* field = BattleField::createItemAt(5, 4, &player(kNeutral));
    field->warriors = 2;
    field->heroes = 1;
    Unit* digger = soldier();
    // The first army holds a unit without the builder skill, so no "Bury bodies" action may be
    // offered.
    Army* diggers = armyAt(5, 4, {soldier()});
    std::vector<std::string> actions;
    field->getActions(actions, diggers);
    EXPECT_FALSE(has(actions, "Bury bodies")) << "no builder";

    diggers->addUnits({digger});
    learn(digger, eBuilderSkill, 1);
    // The builder joins the army, and all of its units are selected before the actions are asked
    // for again.
    diggers->selectAll();
    actions.clear();
    field->getActions(actions, diggers);
    EXPECT_TRUE(has(actions, "Bury bodies"));

    field->performAction("Bury bodies", diggers);
    EXPECT_FALSE(field->isInUse()) << "emptied, it is gone";
    const std::vector<std::string> texts = messages();
    EXPECT_TRUE(has(texts, "Rest in peace, brothers..."));
    EXPECT_TRUE(has(texts, "3 warrior(s) buried."));
    int buried = 0;
    // The graveyard count is summed over every graveyard in use, so the test does not depend on
    // which nearby cell received the bodies.
    for (const GraveYard* g : GraveYard::list)
        if (g->isInUse())
            buried += g->warriors + g->heroes;
    EXPECT_EQ(buried, 3);

    BattleField* empty = BattleField::createItemAt(8, 4, &player(kNeutral));
    Army* there = armyAt(8, 4, {soldier()});
    learn(there->getUnit(0), eBuilderSkill, 1);
    actions.clear();
    empty->getActions(actions, there);
    EXPECT_FALSE(has(actions, "Bury bodies")) << "no bodies";
}

// Each startEmergeEvents makes a parasite check and a crow check. When the parasite breeds, a
// spider count draw sits between the two, which is why the second script has three values.
TEST_F(CorpseSitesTest, ParasitesBreedForTheirPlayerAndCrowsGather) {
    BattleField* field = BattleField::createItemAt(5, 4, &player(kNeutral));
    field->warriors = 3;
    field->setParasited(true, kDark);
    {
        // The parasite stays at 50; no crows at 5.
        zul::RandomScript draws({50, 5});
        field->startEmergeEvents();
    }
    EXPECT_TRUE(field->isParasited());
    // Neither check succeeded, so no unit event is queued or posted.
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(has(rowLabels(*field), "Parasite detected! (3)"));
    EXPECT_TRUE(has(rowLabels(*field), "Fallen warriors=3"));

    {
        // It breeds at 49: 7 spiders (2 % 3 + 5); crows gather at 4.
        zul::RandomScript draws({49, 2, 4});
        field->startEmergeEvents();
    }
    EXPECT_FALSE(field->isParasited());
    // Once the parasite breeds, it is cleared completely: no flag, no player, and no red info row.
    EXPECT_EQ(field->parasitePlayerId, -1);
    EXPECT_FALSE(has(rowLabels(*field), "Parasite detected! (3)"));
    EXPECT_EQ(field->warriors, 3) << "the bodies are not used";
    const std::vector<UnitProduceBaseEvent*> events = posted();
    ASSERT_EQ(events.size(), 2u);
    // The spiders belong to the player given to setParasited, while the crows are neutral and come
    // in a batch of 20.
    EXPECT_EQ(events[0]->ownerId, kDark);
    ASSERT_EQ(events[0]->getTemplateCount(), 7);
    EXPECT_EQ(events[0]->unitTemplates[0].type, unit_kinds::kShelobSibling);
    EXPECT_EQ(events[1]->ownerId, kNeutral);
    ASSERT_EQ(events[1]->getTemplateCount(), 20);
    EXPECT_EQ(events[1]->unitTemplates[0].type, unit_kinds::kCrow);
}

// A defiled graveyard gains level over the evolve passes. Its ghost chance comes from that level,
// and each ghost uses up one body, heroes before warriors.
TEST_F(CorpseSitesTest, ADefiledGraveyardRaisesGhostsForTheDefilerOutOfItsDead) {
    GraveYard* graveyard = GraveYard::createItemAt(5, 4, &player(kNeutral));
    EXPECT_EQ(cell(5, 4).overlay_code, 123);
    graveyard->warriors = 3;
    graveyard->setDefiled(true, kDark);
    EXPECT_EQ(graveyard->level, 0);
    // Twelve passes raise a graveyard defiled at level 0 to level 9.
    for (int pass = 0; pass < 12; ++pass)
        graveyard->evolve();
    EXPECT_EQ(graveyard->level, 9);

    {
        zul::RandomScript draws({40});  // level 9: 40 %, missed
        graveyard->startEmergeEvents();
    }
    // A draw of 40 at a 40 % chance is a miss, so the hit must need a draw below the chance.
    EXPECT_TRUE(posted().empty());
    {
        zul::RandomScript draws({39});
        graveyard->startEmergeEvents();
    }
    // The ghost belongs to the defiler and uses up one warrior: 3 becomes 2.
    const std::vector<UnitProduceBaseEvent*> events = posted();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->ownerId, kDark);
    ASSERT_EQ(events[0]->getTemplateCount(), 1);
    EXPECT_EQ(events[0]->unitTemplates[0].type, unit_kinds::kGhost);
    EXPECT_EQ(graveyard->warriors, 2);

    // With a hero and warriors both present, a draw of 0 makes a sure hit that shows which body
    // goes first.
    graveyard->heroes = 1;
    {
        zul::RandomScript draws({0});
        graveyard->startEmergeEvents();
    }
    EXPECT_EQ(graveyard->heroes, 0) << "a hero's body first";
    EXPECT_EQ(graveyard->warriors, 2);

    const std::vector<std::string> rows = rowLabels(*graveyard);
    EXPECT_TRUE(has(rows, "Is defiled (3)"));
    EXPECT_TRUE(has(rows, "Evil ghost chance=40"));

    graveyard->warriors = 0;
    // The earlier ghost events are cleared so that an empty posted() can only mean that no new
    // ghost was queued, even though draw 0 always hits.
    unitProduceManager.deleteAllEvents();
    {
        zul::RandomScript draws({0});
        graveyard->startEmergeEvents();
    }
    EXPECT_TRUE(posted().empty()) << "no bodies, no ghost";

    // Cleaning the graveyard resets its level and defiler, so the chance starts again from level 0
    // on the next defiling.
    graveyard->setDefiled(false, -1);
    EXPECT_EQ(graveyard->level, 0);
    EXPECT_EQ(graveyard->defilerId, -1);
    EXPECT_FALSE(has(rowLabels(*graveyard), "Is defiled (3)"));
    graveyard->evolve();
    EXPECT_EQ(graveyard->level, 0) << "a clean graveyard stays at level 0";
}

// The wind sprite is tied to the defiled state. Defiling again keeps the one sprite, the visual
// calls hide and reshow it, and cleaning removes it for good.
TEST_F(CorpseSitesTest, TheDarkWindIsShownOnceWhileDefiled) {
    GraveYard* graveyard = GraveYard::createItemAt(5, 4, &player(kNeutral));
    graveyard->setDefiled(true, kDark);
    graveyard->setDefiled(true, kMen);  // defiled again: the defiler changes, level and wind stay
    EXPECT_EQ(graveyard->defilerId, kMen);
    // createDefiledSprite returns the id it already holds instead of showing a second sprite, so
    // only one entry appears on screen.
    EXPECT_EQ(graveyard->createDefiledSprite(), graveyard->defiledSpriteId);
    ASSERT_EQ(services.screen.shown.size(), 1u);
    EXPECT_TRUE(screen().contains(std::string("sprite: ") + kDarkWind + " 5x5 at 5,4 loop scale 0.50"));

    // clearVisualEvents removes the sprite from the screen and resets the id to -1.
    // recreateVisualEvents shows it again only while the graveyard is defiled.
    graveyard->clearVisualEvents();
    EXPECT_TRUE(services.screen.shown.empty());
    EXPECT_EQ(graveyard->defiledSpriteId, -1);
    graveyard->recreateVisualEvents();
    EXPECT_EQ(services.screen.shown.size(), 1u);

    graveyard->setDefiled(false, -1);
    EXPECT_TRUE(services.screen.shown.empty());
    graveyard->recreateVisualEvents();
    EXPECT_TRUE(services.screen.shown.empty()) << "a clean graveyard shows nothing";
}

}  // namespace
}  // namespace qvtest
