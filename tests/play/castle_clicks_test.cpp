// Lesson 2, "Taking a Castle", on the play screen with real clicks: the castle the lesson marks
// is one target whichever of its nine cells is clicked. From the village two clicks on the
// marker walk the army to the castle's gate and on into the battle with its guard; from afar a
// first click on any cell plans the path to the nearest gate and a second click on any cell of
// the same castle walks it (a click in the stack panel between them keeps the plan); from beside
// a castle a click on any cell, a corner tower too, goes in or attacks.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "alw/colors.h"
#include "app/campaign_states.h"
#include "app/common/battle_screen.h"
#include "app/common/clock_service.h"
#include "app/common/game_logic.h"
#include "app/common/selection.h"
#include "app/resolution_config.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "play/map_input.h"
#include "play/outcome_dialogs.h"
#include "play/score_dialogs.h"
#include "play_hands.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/player.h"

namespace castle_clicks_test {

namespace fs = std::filesystem;

// The dwarves' castle: its corner (11, 4), its middle (12, 5), where the lesson's marker and the
// castle's guard stand; its west gate (11, 5).
constexpr int kCastleX = 11;
constexpr int kCastleY = 4;
const zul::Point kMiddle(12, 5);
const zul::Point kVillage(7, 4);
// The cell beside the west gate, where every path from the village ends.
const zul::Point kBesideGate(10, 5);
const zul::Point kGate(kCastleX, kMiddle.y);
// The player's own castle in the west, its middle (3, 5); the cell beside its east gate.
const zul::Point kOwnMiddle(3, 5);
const zul::Point kBesideOwnGate(5, 5);
// The picture dialog in the middle of the screen and its Ok.
const zul::Point kPictureOk(192 + 575, 144 + 445);

// A fight fought unseen (a shown one takes many seconds on a loaded machine), the guard of
// every fight it begins kept.
class FightLog : public qvx::BattleScreenService {
public:
    void drawBackground(const battle::Battle& fight) override { defenders.push_back(fight.defenderArmyId); }
    std::vector<int> defenders;  // read in a frame
};

// The turns' doors without boards, the advisor's verdicts counted.
class AdvisedScreen : public qvtest::BeginningPlayScreen {
public:
    void pictureMessage(const std::string& title, const std::string&, const qvx::DialogPicture&, int) override {
        if (title == "Military Adviser")
            ++advice;
    }
    int advice = 0;  // read in a frame
};

class CastleClicks : public qvtest::PlayHands {
protected:
    void prepare() override {
        PlayHands::prepare();
        fs::create_directory_symlink(fs::path(QV_SOURCE_DIR) / "campaign", "campaign");
    }
    // Lesson 2 begun as its board begins it: the player's first turn.
    void SetUp() override {
        config_ = "ARMY_SPEED = 0.05\n";
        PlayHands::SetUp();
        perform(game::kStateTutorials);
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            app_->freshGameWorld();
            ASSERT_TRUE(
                game::start_mission_world(qvx::campaign::read_mission_file("campaign/first_steps/t2.xml"), 1));
        }
        perform(game::kStatePlayGame);
        ASSERT_TRUE(app_->current_play_state());
        ASSERT_TRUE(current_player);
        ASSERT_EQ(1, current_player->getId());
        army_ = get_map_pos(kOwnMiddle.x, kOwnMiddle.y)->getArmy();
        ASSERT_NE(nullptr, army_) << "the lesson's army in its castle";
        castle_ = get_map_pos(kMiddle.x, kMiddle.y)->getStaticObject();
        ASSERT_NE(nullptr, castle_);
        ASSERT_EQ(kCastleX, castle_->x);
        ASSERT_EQ(kCastleY, castle_->y);
        ASSERT_EQ(2, castle_->owner);
        guard_ = get_map_pos(kMiddle.x, kMiddle.y)->getArmy();
        ASSERT_NE(nullptr, guard_) << "the castle's guard on its middle";
        // The army steps onto the village: the first objective is met and the castle's marker
        // comes up.
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        get_map_pos(kOwnMiddle.x, kOwnMiddle.y)->getStaticObject()->onExit(army_->getUnits());
        army_->setPosition(zul::Point(kVillage.x - 1, kVillage.y));
        ASSERT_TRUE(move_army(army_, kVillage.x, kVillage.y));
        clear_selection();
        const qvx::campaign::Objective* take = nullptr;
        for (int tick = 0; tick < 5 && take == nullptr; ++tick) {
            qvx::campaign::campaign_tick();
            for (const qvx::campaign::ObjectivePtr& objective : qvx::game_campaign().objectives)
                if (objective->name == "Take the castle" && objective->started && !objective->activeMarkers.empty())
                    take = objective.get();
        }
        ASSERT_NE(nullptr, take) << "the castle's marker, once the village is reached";
        bool centre = false;
        ASSERT_TRUE(qvx::campaign::parse_marker_position(take->marker, marker_, centre));
        fightLog_ = std::make_unique<FightLog>();
        fights_ = std::make_unique<qvx::ScopedBattleScreenService>(*fightLog_);
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
        origin(0, 0);
    }
    void TearDown() override {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            qvx::game_campaign().clear();
            qvx::game_hook_tracker().resume();
        }
        fights_.reset();
        fightLog_.reset();
        game::current_game_logic().gameType = game::GameType();
        PlayHands::TearDown();
    }

    static zul::Point at(const zul::Point& cell) { return {cell.x * 40 + 20, cell.y * 40 + 20}; }
    static qvtest::Rgb rgb(int colour) { return {getr(colour), getg(colour), getb(colour)}; }
    static std::vector<zul::Point> castleCells(int x, int y) {
        std::vector<zul::Point> cells;
        for (int row = y; row < y + 3; ++row)
            for (int column = x; column < x + 3; ++column)
                cells.push_back({column, row});
        return cells;
    }

    // In a frame: the army rested on the cell, its whole stack selected, no plan and no walk.
    // With points given, every unit has that many moves and as much energy in place of its own
    // maximum.
    void restAt(const zul::Point& cell, int points = 0) {
        ASSERT_TRUE(reads_.inFrame([&] {
            stop_army_walk();
            army_->setPosition(cell);
            army_->selectAll();
            for (Unit* unit : army_->getUnits()) {
                unit->moves = points > 0 ? points : unit->maxMoves;
                unit->energy = points > 0 ? points : unit->maxEnergy;
            }
            select_map_object(army_);
        }));
    }
    // Read in a frame.
    template <class T>
    T read(const std::function<T()>& look) {
        T value{};
        EXPECT_TRUE(reads_.inFrame([&] { value = look(); }));
        return value;
    }
    zul::Point armyCell() { return read<zul::Point>([&] { return army_->getPosition(); }); }
    // The planned path's last cell; invalid_pos without a path.
    zul::Point pathEnd() {
        return read<zul::Point>([&] { return army_->path.empty() ? invalid_pos : army_->getPathEnd(); });
    }
    // The screen with the pointer away from the map, where the ring of a path's cell stands.
    alw::albitmap pathOnScreen() {
        EXPECT_TRUE(qvtest::move_pointer(960, 300));
        EXPECT_TRUE(settle());
        alw::albitmap picture = watch_->grab();
        EXPECT_TRUE(picture.get());
        return picture;
    }
    static qvtest::Rgb ringOf(const alw::albitmap& picture, const zul::Point& cell) {
        return picture.get() ? qvtest::rgb_at(picture.get(), cell.x * 40 + 26, cell.y * 40 + 20) : qvtest::Rgb{};
    }

    // The hands: the victory's picture closed by its Ok, then the score by Enter; the world is
    // looked at while the victory is up.
    void closeVictoryThenScore(qvtest::BuiltDialogs& dialogs, const std::function<void()>& atVictory) {
        auto* shown = dialogs.wait<VictoryDialog>(0, 60);
        ASSERT_TRUE(shown) << "the victory's picture";
        atVictory();
        click(kPictureOk);
        ASSERT_TRUE(qvtest::BuiltDialogs::gone(shown));
        auto* table = dialogs.wait<GameScoreDialog>(0);
        ASSERT_TRUE(table) << "the score after the victory";
        key("Return");
        ASSERT_TRUE(qvtest::BuiltDialogs::gone(table));
    }
    // While the victory is up: the castle is the player's, the army stands in its middle and the
    // one fight was against the castle's guard.
    void expectCastleTaken() {
        const int guardId = guard_->id;
        EXPECT_TRUE(reads_.inFrame([&] {
            EXPECT_EQ(1, castle_->owner);
            EXPECT_EQ(kMiddle, army_->getPosition());
            EXPECT_EQ(std::vector<int>{guardId}, fightLog_->defenders);
        }));
    }

    Army* army_ = nullptr;
    zul::Point marker_;
    Army* guard_ = nullptr;
    StaticMapObj* castle_ = nullptr;
    std::unique_ptr<FightLog> fightLog_;
    std::unique_ptr<qvx::ScopedBattleScreenService> fights_;
    AdvisedScreen screen_;
    // A battle's dice are seeded from the clock: one second for every run.
    qvx::FixedClock clock_{1700000000};
    qvx::ScopedClockService clockInstalled_{clock_};
};

// The lesson as a new player plays it: the army walks to the village (the first objective), the
// castle's marker comes up, two clicks on it walk the army to the gate until its moves run out;
// with the next turn's moves a click on the castle's corner tower walks on, through the gate and
// into the battle with the guard, and the castle taken wins the lesson.
TEST_F(CastleClicks, TwoClicksOnTheMarkerWalkToTheCastleAndIntoTheBattleWithItsGuard) {
    const zul::Point marked = marker_;
    ASSERT_EQ(kMiddle, marked);
    {
        // A new turn's moves at the village: not enough to reach the castle in one.
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        for (Unit* unit : army_->getUnits()) {
            unit->moves = unit->maxMoves;
            unit->energy = unit->maxEnergy;
            ASSERT_LT(unit->maxMoves, 8);
        }
    }

    qvtest::BuiltDialogs dialogs;
    withHands([&] {
        click(at(kVillage));
        ASSERT_EQ(army_, read<Army*>([] { return selected_army; }));
        // The first click plans the way to the west gate.
        click(at(marked));
        EXPECT_TRUE(read<bool>([] { return path_planned; }));
        EXPECT_FALSE(read<bool>([] { return move_mode; }));
        const std::vector<zul::Point> path = read<std::vector<zul::Point>>([&] { return army_->path; });
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(kBesideGate, path.back());
        EXPECT_EQ(kVillage, armyCell());
        // On screen: a ring on every cell of the path, and one on the gate for the step in,
        // beyond the lesson's moves.
        const alw::albitmap picture = pathOnScreen();
        for (const zul::Point& cell : path) {
            const qvtest::Rgb c = ringOf(picture, cell);
            EXPECT_TRUE(c == rgb(alw::color_lime) || c == rgb(alw::color_red))
                << "the ring of " << cell.x << "," << cell.y;
        }
        EXPECT_EQ(rgb(alw::color_red), ringOf(picture, kGate)) << "the step in";
        shot("castle_planned");
        // The second walks until the moves run out, the rest of the path kept for a later click.
        click(at(marked));
        ASSERT_TRUE(reads_.waitUntil([&] { return !move_mode && army_->getPosition() != kVillage; }, 30000));
        EXPECT_FALSE(read<bool>([&] { return army_->path.empty(); }));
        EXPECT_TRUE(read<bool>([] { return path_planned; }));
        EXPECT_TRUE(read<bool>([&] { return fightLog_->defenders.empty(); }));
        // The next turn's moves, and a click on another cell of the castle: the walk goes on,
        // into the castle and the battle.
        ASSERT_TRUE(reads_.inFrame([&] {
            for (Unit* unit : army_->getUnits()) {
                unit->moves = unit->maxMoves;
                unit->energy = unit->maxEnergy;
            }
        }));
        click(at({kCastleX + 2, kCastleY + 2}));
        closeVictoryThenScore(dialogs, [&] { expectCastleTaken(); });
    });
}

// From the village a first click on any of the castle's nine cells plans the path to the west
// gate and a second click on another of its cells starts the walk; a click on a unit in the
// stack panel between them plans again and keeps the castle as the target.
TEST_F(CastleClicks, FromAfarAnyCellPlansAndAnyCellOfTheSameCastleWalks) {
    // No step is taken while the test looks.
    setConfig("ARMY_SPEED = 100000\n");
    const zul::Point stack = get_resolution_config()->stackPos;
    const std::vector<zul::Point> cells = castleCells(kCastleX, kCastleY);
    withHands([&] {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const zul::Point first = cells[i];
            const zul::Point second = cells[(i + 4) % cells.size()];
            SCOPED_TRACE(std::to_string(first.x) + "," + std::to_string(first.y) + " then " +
                         std::to_string(second.x) + "," + std::to_string(second.y));
            restAt(kVillage);
            click(at(first));
            EXPECT_TRUE(read<bool>([] { return path_planned; }));
            EXPECT_EQ(kBesideGate, pathEnd());
            // One unit fewer selected: the path is planned again to the same gate. (The last
            // round's click on the same unit is forgotten: on a quick machine it falls within the
            // double click's interval, and a double click without Ctrl or Shift selects nothing.)
            ASSERT_TRUE(reads_.inFrame([] { last_stack_click_unit = -1; }));
            click({stack.x + 20, stack.y + 10});
            EXPECT_EQ(kBesideGate, pathEnd());
            EXPECT_FALSE(read<bool>([] { return move_mode; }));
            EXPECT_EQ(1, read<int>([&] { return army_->getUnitCount() - army_->getSelectedUnitCount(); }));
            click(at(second));
            EXPECT_TRUE(read<bool>([] { return move_mode; })) << "the walk begins";
            EXPECT_EQ(kVillage, armyCell());
        }
        restAt(kVillage);
    });
}

// From beside a castle a click on any of its cells goes in: into the player's own castle, and
// with Shift into the dwarves' castle as far as the advisor's verdict on the attack on its guard
// (nothing moves). A plain click on a corner tower then fights the guard and takes the castle.
TEST_F(CastleClicks, FromBesideAClickOnAnyCellGoesInOrAttacks) {
    qvtest::BuiltDialogs dialogs;
    withHands([&] {
        for (const zul::Point& cell : castleCells(kOwnMiddle.x - 1, kOwnMiddle.y - 1)) {
            SCOPED_TRACE("own castle " + std::to_string(cell.x) + "," + std::to_string(cell.y));
            restAt(kBesideOwnGate);
            click(at(cell));
            EXPECT_EQ(kOwnMiddle, armyCell()) << "the army went in";
        }
        restAt(kBesideGate);
        ASSERT_TRUE(qvtest::xdo("keydown Shift_L"));
        ASSERT_TRUE(qvtest::wait_until([] { return shift_held.load(); }, 5000));
        for (const zul::Point& cell : castleCells(kCastleX, kCastleY)) {
            SCOPED_TRACE("the dwarves' castle " + std::to_string(cell.x) + "," + std::to_string(cell.y));
            const int before = read<int>([&] { return screen_.advice; });
            click(at(cell));
            EXPECT_EQ(before + 1, read<int>([&] { return screen_.advice; })) << "the advisor on the attack";
            EXPECT_EQ(kBesideGate, armyCell());
        }
        ASSERT_TRUE(qvtest::xdo("keyup Shift_L"));
        ASSERT_TRUE(qvtest::wait_until([] { return !shift_held.load(); }, 5000));
        EXPECT_TRUE(read<bool>([&] { return fightLog_->defenders.empty() && castle_->owner == 2; }));
        click(at({kCastleX, kCastleY}));
        closeVictoryThenScore(dialogs, [&] { expectCastleTaken(); });
    });
}

// Moves and energy to spare for the walk from the village into the castle, more than the
// lesson's army has.
constexpr int kPlenty = 30;

// A plan into the castle marks the step in on the gate: red beyond the lesson's moves, lime with
// moves enough. A second click on the plan's last cell, beside the gate, walks there and stops:
// no step in, no fight. With moves for the way but not for the step in, a walk started on the
// castle stops beside the gate too, without a word. G walks the plan on into the castle.
TEST_F(CastleClicks, AClickOnThePlansLastCellStopsThereWhileGWalksIntoTheCastle) {
    qvtest::BuiltDialogs dialogs;
    withHands([&] {
        restAt(kVillage);
        click(at(marker_));
        ASSERT_EQ(kBesideGate, pathEnd());
        EXPECT_EQ(rgb(alw::color_red), ringOf(pathOnScreen(), kGate)) << "the step in with the lesson's moves";

        // From the village with the points: the marker's plan reaches the gate's side (a lime
        // ring there), the gate's ring is as given, and the second click walks the army to the
        // gate's side, where it stops without a fight and without a word.
        const auto walkToTheGate = [&](int points, int gateRing, const zul::Point& second) {
            restAt(kVillage, points);
            ASSERT_TRUE(reads_.inFrame([] {
                if (messanger != nullptr)
                    messanger->clear();
            }));
            click(at(marker_));
            const alw::albitmap picture = pathOnScreen();
            EXPECT_EQ(rgb(alw::color_lime), ringOf(picture, kBesideGate));
            EXPECT_EQ(rgb(gateRing), ringOf(picture, kGate)) << "the step in";
            click(at(second));
            ASSERT_TRUE(reads_.waitUntil([&] { return !move_mode && army_->getPosition() != kVillage; }, 30000));
            ASSERT_TRUE(settle());
            EXPECT_EQ(kBesideGate, armyCell());
            EXPECT_TRUE(read<bool>([&] {
                return fightLog_->defenders.empty() && castle_->owner == 2 && guard_->isInUse() &&
                       army_->path.empty() && !path_planned;
            })) << "no step in, no fight";
            EXPECT_TRUE(read<bool>([] { return messanger != nullptr && messanger->getEntries().empty(); }))
                << "no word";
        };
        {
            SCOPED_TRACE("moves for the step in, the second click on the plan's last cell");
            walkToTheGate(kPlenty, alw::color_lime, kBesideGate);
        }
        // What the walk to the gate cost in moves (as much energy on this grass): with that much
        // the way is reached, and the step in is not.
        const int way = kPlenty - read<int>([&] { return army_->getMinSelectedMoves(); });
        ASSERT_GT(way, 0);
        {
            SCOPED_TRACE("moves for the way alone, the second click on the castle");
            walkToTheGate(way, alw::color_red, marker_);
        }

        restAt(kVillage, kPlenty);
        click(at(marker_));
        key("g");
        closeVictoryThenScore(dialogs, [&] { expectCastleTaken(); });
    });
}

}  // namespace castle_clicks_test
