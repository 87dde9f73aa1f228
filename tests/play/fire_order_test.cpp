// A siege engine's fire order on four_realms' play screen, chosen from the army's menu by real
// clicks, once opened by a right click on the army (the pointer on the map) and once by the
// "Army commands" button beside the map: both times the square of 7 x 7 tiles around the engine
// in its castle, white in the corners, and a red ">>" on the enemy three cells east. ">>" and
// Return on "Hurl boulders!" post and file what the same order does without a screen on the
// same draws, and the points of the shots not needed once the enemy has fallen stay unspent.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "app/common/end_turn.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/battle/battle_report_manager.h"
#include "army/near_cell_orders.h"
#include "army/unit.h"
#include "play/army_menu.h"
#include "play/choice_dialogs.h"
#include "play/map_view.h"
#include "play/near_cell_dialogs.h"
#include "play_hands.h"
#include "sites/city.h"
#include "world/action_report.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/random.h"

namespace fire_order_test {

using qvtest::BuiltDialogs;
using qvtest::Rgb;

// The program's doors, but the list of loads: answered in its dialog by the player, or here
// (the order without a screen); either way the shot's draws are fixed right after the answer,
// so that no frame before it takes any of them.
class ScriptedLoadsScreen : public qvtest::UnattendedTurnsPlayScreen {
public:
    int listDialog(const std::string& title, const std::vector<std::string>& entries, bool cancellable, int selected,
                   int* firstVisibleRow) override {
        titles.push_back(title);
        lists.push_back(entries);
        const int answer = shown ? ShellPlayScreenService::listDialog(title, entries, cancellable, selected,
                                                                      firstVisibleRow)
                                 : 0;
        script = std::make_unique<zul::RandomScript>(draws);
        return answer;
    }

    bool shown = true;
    std::vector<std::int32_t> draws;
    std::unique_ptr<zul::RandomScript> script;
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> lists;
};

// What one fire order did: the message it posted, its report, the engines' points after it.
struct Outcome {
    std::string posted;
    std::int32_t killed = -1;
    std::int32_t damage = -1;
    std::vector<int> moves;
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.posted == b.posted && a.killed == b.killed && a.damage == b.damage && a.moves == b.moves;
}
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "'" << o.posted << "', " << o.killed << " killed, " << o.damage << " damage, moves";
    for (int m : o.moves)
        out << " " << m;
    return out;
}

bool reddish(const Rgb& c) { return c.r > c.g + 60 && c.r > c.b + 60; }

class FireOrder : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        // A map with free castles in its middle, away from the edges the square would cross.
        ASSERT_TRUE(loadMap("maps/four_realms.map", "hh"));
        enterPlay(game::kStateNewGame);
        ASSERT_TRUE(current_player);
        men_ = current_player;
        ASSERT_EQ(men_->getId(), 1);
        dwarves_ = PlayerUtil::getPlayerById(2);
        ASSERT_TRUE(dwarves_);
        battle::BattleReportManager::instance().clear();
        dialogs_ = std::make_unique<BuiltDialogs>();
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        screen_.script.reset();
        dialogs_.reset();
        battle::BattleReportManager::instance().clear();
        PlayHands::TearDown();
    }

    // A free castle, empty, with a free cell three cells east where an enemy can stand, given
    // to Men.
    City* castleWithRoomEast() {
        for (City* city : PlayerUtil::getPlayerCities(Player::list.at(0))) {
            const MapPos* east = get_map_pos(city->x + 3, city->y);
            if (east != nullptr && east->getArmy() == nullptr && east->getStaticObject() == nullptr &&
                get_map_pos(city->x, city->y)->getArmy() == nullptr && city->getArmy() == nullptr) {
                city->setOwner(men_);
                return city;
            }
        }
        return nullptr;
    }
    // Two engines of 9 points each in the castle, all selected; the dwarves' two units of 10
    // hit points three cells east, seen.
    void placeArmies() {
        engines_ = qvtest::make_swordsmen(castle_->x, castle_->y, men_, 2);
        engines_->kind = Army::kSiegeEngine;
        for (Unit* unit : engines_->getUnits())
            unit->moves = unit->maxMoves = unit->energy = unit->maxEnergy = 9;
        engines_->selectAll();
        placeEnemy();
        selected_army = engines_;
    }
    void placeEnemy() {
        enemy_ = qvtest::make_swordsmen(castle_->x + 3, castle_->y, dwarves_, 2);
        for (Unit* unit : enemy_->getUnits())
            unit->hitPoints = 10;
        update_fog_of_war(men_);
    }
    Outcome outcome() const {
        Outcome o;
        if (messanger != nullptr)
            for (const qvx::MessageEntry& entry : messanger->getEntries())
                if (entry.getText().find("Delivered") != std::string::npos)
                    o.posted = entry.getText();
        const auto& reports = battle::BattleReportManager::instance().getReports();
        if (!reports.empty())
            if (const auto* fire = dynamic_cast<const CatapultFireReport*>(reports.back())) {
                o.killed = fire->getUnitsKilled();
                o.damage = fire->getDamageDelivered();
            }
        for (const Unit* unit : engines_->getUnits())
            o.moves.push_back(unit->moves);
        return o;
    }

    // On the hands' thread: the army's menu (built after `after` dialogs) is up; its row of the
    // siege order is clicked and the fire dialog it opens is returned once drawn.
    IndirectFireDialog* chooseSiegeFire(std::size_t after) {
        if (dialogs_->wait<ArmyMenuDialog>(after) == nullptr)
            return nullptr;
        zul::Point row(-1, -1);
        reads_.atTop<ArmyMenuDialog>([&](ArmyMenuDialog& menu) {
            const ArmyMenuModel model = build_army_menu();
            const auto entry = std::find(model.labels.begin(), model.labels.end(), "Indirect fire(siege)");
            if (entry == model.labels.end())
                return;
            const int rowHeight = get_font_sylfaen15()->getHeight();
            const int index = static_cast<int>(entry - model.labels.begin());
            row = zul::Point(menu.getX() + 40, menu.getY() + 1 + index * rowHeight + rowHeight / 2);
        });
        if (row.x < 0)
            return nullptr;
        const std::size_t built = dialogs_->count();
        click(row);
        auto* dialog = dialogs_->wait<IndirectFireDialog>(built);
        if (dialog != nullptr)
            settle(6);
        return dialog;
    }

    // What the fire dialog shows, read from the screen against the map before it opened.
    struct Shown {
        int whiteCorners = 0;
        bool redOnEnemy = false;
        bool outsideUntouched = false;
        zul::Point enemyButton;
        zul::Point cancel;
    };
    Shown readFireDialog(const alw::albitmap& before) {
        Shown shown;
        const alw::albitmap now = watch_->grab();
        zul::Point corner(-1, -1);
        reads_.atTop<IndirectFireDialog>([&](IndirectFireDialog& dialog) {
            corner = zul::Point(dialog.getX(), dialog.getY());
            shown.enemyButton = map_cell_to_screen(enemy_->x, enemy_->y) + zul::Point(20, 20);
        });
        if (!now.get() || !before.get() || corner.x < 0)
            return shown;
        // Near the top-left corner of the square's corner tiles (where the terrain shows beside
        // a site's picture): the map lightened towards white.
        for (const zul::Point& tile : {zul::Point(0, 0), zul::Point(6, 0), zul::Point(0, 6), zul::Point(6, 6)}) {
            const zul::Point p = corner + zul::Point(tile.x * 40 + 3, tile.y * 40 + 3);
            const Rgb was = qvtest::rgb_at(before.get(), p.x, p.y);
            const Rgb is = qvtest::rgb_at(now.get(), p.x, p.y);
            const auto lighter = [](int a, int b) { return b >= a + (255 - a) / 4 - 2; };
            shown.whiteCorners += lighter(was.r, is.r) && lighter(was.g, is.g) && lighter(was.b, is.b);
        }
        // The cell left of the square is the map's own.
        const zul::Point outside = corner + zul::Point(-20, 140);
        shown.outsideUntouched = outside.x < 0 || qvtest::rgb_at(before.get(), outside.x, outside.y) ==
                                                      qvtest::rgb_at(now.get(), outside.x, outside.y);
        shown.redOnEnemy = reddish(qvtest::rgb_at(now.get(), shown.enemyButton.x - 10, shown.enemyButton.y - 10));
        shown.cancel = corner + zul::Point(10, -10);
        return shown;
    }

    ScriptedLoadsScreen screen_;
    std::unique_ptr<BuiltDialogs> dialogs_;
    Player* men_ = nullptr;
    Player* dwarves_ = nullptr;
    City* castle_ = nullptr;
    Army* engines_ = nullptr;
    Army* enemy_ = nullptr;
};

TEST_F(FireOrder, FromTheMapOrTheArmyCommandsTheEnemyIsOfferedAndHurlingDoesWhatTheOrderDoesWithoutAScreen) {
    castle_ = castleWithRoomEast();
    ASSERT_TRUE(castle_) << "no free castle with a free cell three cells east";
    placeArmies();
    ASSERT_EQ(siege_fire_range(*engines_), 3) << "an engine in its castle";
    ASSERT_TRUE(can_attack_cell(engines_, enemy_->getPosition())) << "the enemy is seen";
    center_map_view_on(engines_->getPosition());
    // Shot 1: the first unit hit for 0 + 12 (falls, 10 lost), the second missed; shot 2: the
    // second hit for 2 + 12 (falls): the army is gone, the third shot's points stay. Then the
    // fire's cell.
    screen_.draws = {0, 0, 99, 0, 2, 0, 0};

    struct Run {
        const char* name;
        bool byButton;  // the "Army commands" button beside the map, else a right click on the army
        bool fire;      // ">>" on the enemy, else the "X"
    };
    const Run runs[] = {{"the pointer on the map", false, false}, {"Army commands", true, true}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        Shown shown;
        std::vector<std::string> listShown;
        withHands([&] {
            const alw::albitmap before = watch_->grab();
            const std::size_t built = dialogs_->count();
            if (run.byButton) {
                const zul::Point button = get_resolution_config()->armyIconsPos;
                click(button + zul::Point(10, 10));
            } else {
                click(map_cell_to_screen(engines_->x, engines_->y) + zul::Point(20, 20), 3);
            }
            IndirectFireDialog* dialog = chooseSiegeFire(built);
            ASSERT_TRUE(dialog) << "the fire dialog";
            shown = readFireDialog(before);
            if (!run.fire) {
                click(shown.cancel);
                ASSERT_TRUE(BuiltDialogs::gone(dialog));
                return;
            }
            const std::size_t beforeList = dialogs_->count();
            click(shown.enemyButton);
            auto* list = dialogs_->wait<ListControlDialog>(beforeList);
            ASSERT_TRUE(list) << "the loads' list";
            for (int attempt = 0; attempt < 4 && BuiltDialogs::alive(list); ++attempt) {
                key("Return");
                BuiltDialogs::gone(list, 4);
            }
            ASSERT_TRUE(BuiltDialogs::gone(dialog));
        });
        EXPECT_EQ(shown.whiteCorners, 4) << "the four corner tiles, whitened";
        EXPECT_TRUE(shown.outsideUntouched) << "seven tiles across, no more";
        EXPECT_TRUE(shown.redOnEnemy) << "a red button on the enemy";
    }
    ASSERT_EQ(screen_.lists.size(), 1u);
    EXPECT_EQ(screen_.titles[0], "Fire!");
    EXPECT_EQ(screen_.lists[0], std::vector<std::string>{"Hurl boulders!"});
    const Outcome onScreen = outcome();
    EXPECT_FALSE(enemy_->isInUse()) << "both units fell";
    EXPECT_EQ(onScreen.posted, "Fire!\nDelivered 20 damage to units. 2 units killed.\n ");
    EXPECT_EQ(onScreen.moves, (std::vector<int>{3, 9})) << "two shots paid, the third left unspent";

    // The same order without a screen, on engines and an enemy as they were.
    battle::BattleReportManager::instance().clear();
    if (messanger != nullptr)
        messanger->clear();
    for (Unit* unit : engines_->getUnits())
        unit->moves = unit->energy = 9;
    placeEnemy();
    screen_.shown = false;
    IndirectFireOrder order(*engines_, siege_fire_range(*engines_), false);
    const std::vector<MapObj*>& targets = order.targets();
    const auto target = std::find(targets.begin(), targets.end(), enemy_);
    ASSERT_NE(target, targets.end());
    order.perform(static_cast<int>(target - targets.begin()));
    EXPECT_EQ(outcome(), onScreen);
}

}  // namespace fire_order_test
