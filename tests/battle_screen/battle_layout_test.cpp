// The layout of a redraw on a recording canvas, with our balance data and picture tokens of
// chosen sizes: the units' drawing order and their places in their 40 x 40 boxes, a missing
// picture drawn as a box and logged once, the side panels' lines and the help lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_view.h"
#include "army/balance_battle_fixture.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "rules/unit_template.h"
#include "support/battle_setup.h"
#include "support/fake_services.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace {

// Every call as one line: "picture <name> x,y", "box x,y", "banner x,y", "text x,y rrggbb: ...".
class RecordingCanvas : public game::BattleCanvas {
public:
    // Keeps a reference to the fixture's pictures, which are declared before the canvas and so
    // outlive it.
    explicit RecordingCanvas(const qvtest::FakePictures& pictures) : pictures_(pictures) {}
    void fieldPicture(const std::shared_ptr<alw::albitmap>& picture, int x, int y) override {
        add("picture " + pictures_.nameOf(picture) + " " + at(x, y));
    }
    void fieldBox(int x, int y) override { add("box " + at(x, y)); }
    void screenPicture(const std::shared_ptr<alw::albitmap>& picture, int x, int y) override {
        add("banner " + pictures_.nameOf(picture) + " " + at(x, y));
    }
    // The colour is written as six hex digits, for example 0x646464 as "646464", with " large"
    // appended for large text.
    void screenText(const std::string& text, int x, int y, std::int32_t colour, bool large) override {
        char head[64];
        std::snprintf(head, sizeof head, "text %d,%d %06x%s: ", x, y, static_cast<unsigned>(colour),
                      large ? " large" : "");
        add(head + text);
    }
    // A fixed 18, so each help line sits 18 below the last: 585, 603, 621, 639.
    int lineHeight() override { return 18; }

    std::vector<std::string> calls;

private:
    static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void add(const std::string& line) { calls.push_back(line); }
    const qvtest::FakePictures& pictures_;
};

class BattleLayout : public qvtest::BalanceBattleTest {
protected:
    void SetUp() override {
        BalanceBattleTest::SetUp();
        attackerColour = Player::list[1]->getColour();
    }

    // The battle picture name of the unit's template as the side sees it.
    static std::string pictureOf(const Unit* unit, bool front) {
        // Rear or front view, never dismounted, under the units_v1/ prefix that FakePictures names
        // it by.
        return "units_v1/" + unit->getTemplate()->battlePictureName(front, false);
    }
    // Matches calls that start with "text x," and returns the text after ": "; the comma keeps x
    // 55 from matching 550.
    std::vector<std::string> textsAt(int x) const {
        std::vector<std::string> texts;
        const std::string head = "text " + std::to_string(x) + ",";
        for (const std::string& call : canvas.calls)
            if (call.rfind(head, 0) == 0)
                texts.push_back(call.substr(call.find(": ") + 2));
        return texts;
    }

    qvtest::FakePictures pictures;
    // Installed for the whole test, so picture fetches go to the fake, which counts them in
    // resources.
    qvx::ScopedPictureService picturesInstalled{pictures};
    RecordingCanvas canvas{pictures};
    // The cache of fetched battle pictures, carried from one compose call to the next.
    game::BattlePictures kept;
    std::int32_t attackerColour = 0;
};

TEST_F(BattleLayout, UnitsAreDrawnByRowThenLeftToRightEachInTheMiddleOrAtTheBottomOfItsBox) {
    const std::vector<Unit*> attackers = side(4, kSwordsman, 1);
    const std::vector<Unit*> defenders = side(1, kOrcWarrior, 2);
    battle::Battle fight;
    qvtest::set_up_battle(fight, attackers, defenders, {}, true);
    const std::string rear = pictureOf(attackers[0], false);
    const std::string front = pictureOf(defenders[0], true);
    // The rear picture is 30 x 30 and is centred, +5 on each side; the front is 40 x 50, so it is
    // raised 10.
    pictures.available[rear] = {30, 30};
    pictures.available[front] = {40, 50};
    // (x, y) of the attackers, then of the defender.
    const int places[][2] = {{100, 50}, {60, 50}, {10, 51}, {200, 80}};
    for (int i = 0; i < 4; ++i) {
        fight.attackerFighters[i]->x = places[i][0];
        fight.attackerFighters[i]->y = places[i][1];
    }
    fight.defenderFighters[0]->x = 300;
    fight.defenderFighters[0]->y = 49;

    game::compose_battle_units(fight, canvas, kept);
    const std::vector<std::string> expected = {
        "picture " + front + " 300,39",  // y 49, 50 high: raised 10 pixels
        "picture " + rear + " 65,55",    // y 50, left first; 30 x 30: centred
        "picture " + rear + " 105,55",
        "picture " + rear + " 15,56",    // one pixel lower: drawn after, over the row above
        "picture " + rear + " 205,85",
    };
    EXPECT_EQ(expected, canvas.calls);

    // The pictures were fetched once per template and side, and kept for the next redraw.
    canvas.calls.clear();
    game::compose_battle_units(fight, canvas, kept);
    EXPECT_EQ(expected, canvas.calls);
    // The second compose fetches nothing new: two fetches, one per template and side.
    EXPECT_EQ(2u, pictures.resources.size());
}

TEST_F(BattleLayout, AMissingPictureIsAnOutlinedBoxAndOneErrorLineATemplateAndFight) {
    const std::vector<Unit*> attackers = side(2, kSwordsman, 1);
    const std::vector<Unit*> defenders = side(1, kOrcWarrior, 2);
    battle::Battle fight;
    qvtest::set_up_battle(fight, attackers, defenders, {}, true);
    // Only the defender's picture exists, so both attackers fall back to boxes.
    pictures.available[pictureOf(defenders[0], true)] = {40, 40};
    const std::string typeName = attackers[0]->getTemplate()->typeName;

    for (int fightNumber = 0; fightNumber < 2; ++fightNumber) {
        qvtest::LogCapture log;
        for (int redraw = 0; redraw < 2; ++redraw) {
            canvas.calls.clear();
            EXPECT_NO_THROW(game::compose_battle_units(fight, canvas, kept));
            int boxes = 0;
            for (const battle::BattleUnit* unit : fight.attackerFighters)
                for (const std::string& call : canvas.calls)
                    boxes += call == "box " + std::to_string(unit->x) + "," + std::to_string(unit->y);
            EXPECT_EQ(2, boxes);
            // Three calls: two boxes and the defender's picture.
            EXPECT_EQ(3u, canvas.calls.size());
        }
        int errors = 0;
        for (const std::string& line : log.lines())
            errors += line.find("Error") != std::string::npos &&
                      line.find("battlepic not found for unit=" + typeName + ")") != std::string::npos;
        // One error across both redraws of a fight.
        EXPECT_EQ(1, errors) << "fight " << fightNumber << "\n" << log.text();
        // Clearing the cache lets the next fight log its own single error.
        kept.clear();  // the next fight
    }
}

TEST_F(BattleLayout, PanelsCountTheirUnitsSumTheirValuesAndAnEmptySideHasNone) {
    const struct {
        const char* name;
        int attackers;
        int defenders;
        bool tireless;            // every attacker
        const char* countLine;    // the attacker's
        bool defenderPanel;
        int defenderPlayer;       // 3 is black: his panel is grey
        std::int32_t defenderColour;
    } cases[] = {
        {"one unit", 1, 1, false, "1  unit", true, 2, Player::list[2]->getColour()},
        {"two units", 2, 1, false, "2  units", true, 2, Player::list[2]->getColour()},
        {"tireless side", 2, 2, true, "2  units", true, 2, Player::list[2]->getColour()},
        {"no defenders", 3, 0, false, "3  units", false, 2, 0},
        {"a black player's defenders", 1, 2, false, "1  unit", true, 3, game::kBattleGrey},
    };
    ASSERT_EQ(0, Player::list[3]->getColour());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Unit*> attackers = side(c.attackers, kSwordsman, 1);
        std::vector<Unit*> defenders = side(c.defenders, kOrcWarrior, c.defenderPlayer);
        // Energy is summed only for units that are not tireless, so an all-tireless side shows "ep
        // 0"; with 3 arrows each, two units show "arr 6".
        long hitPoints = 0, energy = 0, armour = 0, arrows = 0;
        for (Unit* unit : attackers) {
            if (c.tireless)
                unit->maxEnergy = 65535;
            unit->arrows = 3;
            hitPoints += unit->hitPoints;
            energy += unit->isTireless() ? 0 : unit->energy;
            armour += unit->getArmourTotal();
            arrows += unit->arrows;
        }
        battle::Battle fight;
        qvtest::set_up_battle(fight, attackers, defenders, {}, true);
        // Round 7 must appear as the last call, "7 turn", large and white.
        fight.roundCounter = 7;
        canvas.calls.clear();
        game::draw_battle_panels(fight, canvas);

        const std::vector<std::string> attackerLines = {
            "Player 1", "______", c.countLine, "hp  " + std::to_string(hitPoints),
            "ep  " + std::to_string(energy), "arm " + std::to_string(armour), "arr " + std::to_string(arrows)};
        EXPECT_EQ(attackerLines, textsAt(550));
        if (c.tireless) {
            EXPECT_EQ("ep  0", textsAt(550)[4]);
        }
        char first[64];
        // The name line is drawn in the attacker's colour at (550, 230).
        std::snprintf(first, sizeof first, "text 550,230 %06x: Player 1", static_cast<unsigned>(attackerColour));
        EXPECT_NE(std::find(canvas.calls.begin(), canvas.calls.end(), first), canvas.calls.end());
        // "______" one line below, the count a line and a third below that.
        EXPECT_NE(std::find_if(canvas.calls.begin(), canvas.calls.end(),
                               [](const std::string& call) { return call.rfind("text 550,272 ", 0) == 0; }),
                  canvas.calls.end());
        const std::vector<std::string> defenderLines = textsAt(40);
        if (c.defenderPanel) {
            ASSERT_EQ(7u, defenderLines.size());
            std::snprintf(first, sizeof first, "text 40,230 %06x: Player %d",
                          static_cast<unsigned>(c.defenderColour), c.defenderPlayer);
            EXPECT_NE(std::find(canvas.calls.begin(), canvas.calls.end(), first), canvas.calls.end()) << first;
            EXPECT_EQ(c.defenders == 1 ? "1  unit" : "2  units", defenderLines[2]);
            // The defender's armour and arrow lines start with two spaces after the label, where
            // the attacker's line has one.
            EXPECT_EQ(0u, defenderLines[5].rfind("arm  ", 0));
            EXPECT_EQ(0u, defenderLines[6].rfind("arr  ", 0));
        } else {
            EXPECT_TRUE(defenderLines.empty());
        }
        EXPECT_EQ("text 300,50 ffffff large: 7 turn", canvas.calls.back());
    }
}

TEST_F(BattleLayout, HelpLinesAreGreyFromY525OrLoweredTo585) {
    battle::Battle fight;
    qvtest::set_up_battle(fight, side(1, kSwordsman, 1), side(1, kOrcWarrior, 2), {}, true);
    fight.settings.detailed = true;
    // Passing true lowers the help lines to start at 585; false starts them at 525.
    game::draw_battle_help(fight, canvas, true);
    const std::vector<std::string> lowered = {
        "text 20,585 646464: Detailed mode is ON",
        "text 20,603 646464: Press 'm' to switch detailed mode on/off.",
        "text 20,621 646464: While in detailed mode press any key to show next message or Enter to skip less "
        "important messages.",
        "text 20,639 646464: While in normal mode press Esc to speed up the battle."};
    EXPECT_EQ(lowered, canvas.calls);
    canvas.calls.clear();
    fight.settings.detailed = false;
    game::draw_battle_help(fight, canvas, false);
    EXPECT_EQ("text 20,525 646464: Detailed mode is OFF", canvas.calls.front());
}

}  // namespace
