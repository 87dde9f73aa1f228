// A hotseat game on two_fords (Men against the Dark side, both human) played in the program's
// window with the program's own doors at the Debug level: Men open their castle by a click,
// pray at a temple, attack a Dark army by clicks and watch the fight, and both sides end their
// turns at the end-of-turn board. No door but the campaign's two still open ones answers "no
// service installed - nothing done" meanwhile.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "alw/dialog_component.h"
#include "app/battle_view.h"
#include "app/common/end_turn.h"
#include "army/army.h"
#include "play/choice_dialogs.h"
#include "play/city_edit_dialog.h"
#include "play/map_view.h"
#include "play/report_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_hands.h"
#include "sites/city.h"
#include "sites/temple.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace hotseat_doors_test {

// The doors the program leaves to their quiet default for now: the campaign's check after the
// end of a turn and its welcome of a player (the campaigns' screens are to fill them).
const std::set<std::string> kAwaitingOwners = {
    "qvx::WorldTurnService::postNewTurnHooks",
    "qvx::WorldTurnService::findWelcome",
};

// The functions that logged "no service installed - nothing done", once each.
std::set<std::string> quiet_doors(const std::string& log) {
    std::set<std::string> doors;
    const std::regex line(R"(\[Debug\] \[([^\]]+)\] no service installed - nothing done)");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        doors.insert((*it)[1]);
    return doors;
}

class HotseatDoors : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        men_ = PlayerUtil::getPlayerById(1);
        dark_ = PlayerUtil::getPlayerById(2);
        ASSERT_TRUE(men_ && dark_);
        ASSERT_EQ(men_, current_player);
        // The program's doors from here on; the offers and messages a turn begins with are
        // closed at once (the program's own boards for them are shown by their tests).
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(unattended_);
        origin(0, 0);
    }

    // A plains cell of the map view (19 x 15 cells from (0, 0)) without a site or an army,
    // not among those taken.
    zul::Point freeCell(const std::vector<zul::Point>& taken) const {
        for (int y = 1; y < 14; ++y)
            for (int x = 1; x < 18; ++x) {
                const MapPos* cell = get_map_pos(x, y);
                bool used = false;
                for (const zul::Point& point : taken)
                    used = used || (std::abs(point.x - x) <= 1 && std::abs(point.y - y) <= 1);
                if (!used && cell->isPlains() && !cell->getStaticObject() && !cell->first_army)
                    return {x, y};
            }
        return {-1, -1};
    }
    static zul::Point middle(int x, int y) { return map_cell_to_screen(x, y) + zul::Point(20, 20); }

    // The board on top closed: the battle reports by their "Close" button, another by Enter.
    void closeBoard() {
        zul::Point close(-1, -1);
        reads_.atTop<BattleReportsDialog>([&](BattleReportsDialog& reports) {
            if (const alw::DialogComponent* button = reports.findComponent("Close"))
                close = {button->x + button->w / 2, button->y + button->h / 2};
        });
        if (close.x >= 0)
            click(close);
        else
            key("Return");
    }
    // The end-of-turn board answered "Begin" by Enter, pressed again while it stays; then the
    // boards the next turn opens with (the battle's report) closed, until none has come for
    // two seconds.
    void endTurn() {
        withHands(
            [&] {
                const void* board = waitFor<EndTurnStateDialog>();
                ASSERT_TRUE(board) << "no end-of-turn board";
                for (int attempt = 0; attempt < 4 && top() == board; ++attempt) {
                    key("Return");
                    qvtest::wait_until([&] { return top() != board; }, 4000);
                }
                for (int board = 0; board < 10 && qvtest::wait_until([&] { return !noDialog(); }, 2000); ++board) {
                    settle();
                    closeBoard();
                    qvtest::wait_until([&] { return noDialog(); }, 4000);
                }
            },
            90000, [] { end_turn(true); });
    }

    Player* men_ = nullptr;
    Player* dark_ = nullptr;
    qvtest::UnattendedTurnsPlayScreen unattended_;
};

TEST_F(HotseatDoors, TwoTurnsWithACastleAPrayerAndABattleReachOnlyLandedDoors) {
    qvtest::LogCapture log(zul::eLogDebug);
    const std::vector<City*> castles = PlayerUtil::getPlayerCities(men_);
    ASSERT_FALSE(castles.empty());
    const City* castle = castles.front();
    ASSERT_TRUE(castle->x < 18 && castle->y < 14) << "the castle in view";

    // The castle by a click on it; Enter closes it.
    bool castleShown = false;
    withHands([&] {
        click(middle(castle->x, castle->y));
        castleShown = waitFor<CityEditDialog>() != nullptr;
        if (castleShown)
            key("Return");
    });
    EXPECT_TRUE(castleShown) << "no castle board";

    // A prayer: an army of Men at their temple asks for a blessing and picks the first crusade.
    std::vector<zul::Point> taken = {{castle->x, castle->y}};
    const zul::Point templeAt = freeCell(taken);
    ASSERT_NE(-1, templeAt.x);
    taken.push_back(templeAt);
    Temple* temple = Temple::createItemAt(templeAt.x, templeAt.y, men_);
    ASSERT_TRUE(temple);
    temple->blessingsLeft = 2;  // as a turn's evolution gives a new temple
    Army* pilgrims = makeArmy(templeAt.x, templeAt.y, men_, 2);
    pilgrims->selectAll();
    std::string prayed;
    withHands(
        [&] {
            ASSERT_TRUE(waitFor<ListControlDialog>()) << "no prayer";
            zul::Point first;
            reads_.atTop<ListControlDialog>([&](ListControlDialog& list) {
                prayed = list.getName();
                first = {list.getX() + 60, list.getY() + 30};
            });
            click(first);
            key("Return");
        },
        90000, [&] { temple->performAction("Bless", pilgrims); });
    EXPECT_EQ("Pray for?", prayed);

    // A battle: six swordsmen of Men attack a Dark swordsman next to them by two clicks, and
    // the fight is watched to its end (Escape hurries it and leaves its closing line).
    const zul::Point armyAt = freeCell(taken);
    ASSERT_NE(-1, armyAt.x);
    zul::Point enemyAt(-1, -1);
    for (const zul::Point& step : {zul::Point(1, 0), zul::Point(-1, 0), zul::Point(0, 1), zul::Point(0, -1)}) {
        const MapPos* cell = get_map_pos(armyAt.x + step.x, armyAt.y + step.y);
        if (enemyAt.x < 0 && cell && cell->isPlains() && !cell->getStaticObject() && !cell->first_army)
            enemyAt = armyAt + step;
    }
    ASSERT_NE(-1, enemyAt.x);
    Army* attackers = makeArmy(armyAt.x, armyAt.y, men_, 6);
    Army* defenders = makeArmy(enemyAt.x, enemyAt.y, dark_, 1);
    update_fog_of_war(men_);
    bool fought = false;
    // Read in a frame; while the fight holds the screen no frame runs, and the army stands.
    const auto standing = [&] {
        bool inUse = true;
        reads_.inFrame([&] { inUse = defenders->isInUse(); }, 300);
        return inUse;
    };
    withHands([&] {
        click(middle(attackers->x, attackers->y));
        ASSERT_TRUE(reads_.waitUntil([&] { return selected_army == attackers; }, 5000)) << "not selected";
        click(middle(enemyAt.x, enemyAt.y));
        for (int i = 0; i < 200 && standing(); ++i) {
            fought = fought || game::battle_holds_screen();
            key("Escape");
            qvtest::sleep_ms(300);
        }
        for (int i = 0; i < 20 && game::battle_holds_screen(); ++i) {
            key("Escape");
            qvtest::sleep_ms(300);
        }
    });
    EXPECT_FALSE(defenders->isInUse()) << "the Dark army fell";
    EXPECT_TRUE(fought) << "the fight was on the screen";

    // Men's turn ends, the Dark side's turn, then Men's second one.
    const int turn = turn_counter;
    endTurn();
    EXPECT_EQ(dark_, current_player);
    endTurn();
    EXPECT_EQ(men_, current_player);
    EXPECT_EQ(turn + 1, turn_counter);

    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("end_turn() - BEGIN")) << "the log is at the Debug level";
    for (const std::string& door : quiet_doors(text))
        EXPECT_EQ(1u, kAwaitingOwners.count(door)) << door << " answered \"no service installed - nothing done\"";
}

}  // namespace hotseat_doors_test
