// Whole frames of the play screen (the scene manager's doUpdate with the play state current) at
// 1024 x 768 in a real window: Great Expanse after 10 rounds, the view on a busy part (sites,
// about 30 armies, half of it unexplored), the selected army walking its planned path (shown
// with its costs), the pointer resting on another own army of 12 (the hover text up with the
// owner's picture and the join preview) and 20 lines in the message window. The
// second run has 3,000 more armies standing outside the view: the view must not walk the pools.
// The last has a grouped unit offer open over the view.
//
// Run by hand in the build folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bin/bench_play_frame
// Goal: at most 5 ms of CPU a frame (also with a selected 20-unit army's panels); with the
// 3,000 armies at most 10% more; the minimap picture remade in at most 1 ms. The same 5 ms with
// a siege engine's fire order of range 3 open over the view, with the battle reports open
// on a battle of twelve kinds of fallen units a side, with the castle manager open on its
// Training page (some 80 widgets), and with the load dialog over 100 saved games.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "../tests/app_shell/game_process.h"
#include "../tests/app_states/play_world.h"
#include "bench_application.h"
#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/game_states.h"
#include "app/scene.h"
#include "app/startup.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report.h"
#include "play/city_edit_dialog.h"
#include "play/dialog_runner.h"
#include "play/file_dialogs.h"
#include "play/map_view.h"
#include "play/play_screen_draw.h"
#include "play/near_cell_dialogs.h"
#include "play/report_dialogs.h"
#include "play/unit_offer_dialogs.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "world/action_report.h"
#include "world/saved_game.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "zul/log.h"

namespace {

constexpr int kViewX = 30;
constexpr int kViewY = 30;

game::QuorVane& application_in_folder() {
    return qvbench::application_in_folder("SCREEN_X=1024\nSCREEN_Y=768\nGFX_MODE=GFX_AUTODETECT_WINDOWED\n");
}

// Great Expanse, every slot human, ten rounds played; the view on (30, 30) with armies filling
// it to about 30, its left half unexplored; the first player's army walking.
void set_up_game() {
    game::QuorVane& app = application_in_folder();
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    if (app.current_play_state())
        return;
    // The turns played to get there begin without the end-of-turn board.
    static qvtest::BeginningPlayScreen beginning;
    static qvx::ScopedPlayScreenService scoped(beginning);
    qvbench::begin_game(app, "maps/great_expanse.map", "hhhh");
    while (turn_counter < 11)
        end_turn(true);
    Player* own = current_player;
    int armies = 0;
    for (int y = kViewY; y < kViewY + 15; ++y)
        for (int x = kViewX; x < kViewX + 19; ++x)
            armies += get_map_pos(x, y)->army_picture.empty() ? 0 : 1;
    for (int i = 0; armies < 30 && i < 19 * 15; i += 7) {
        MapPos* cell = get_map_pos(kViewX + i % 19, kViewY + i / 19);
        if (cell->first_army == nullptr && cell->getStaticObject() == nullptr && !cell->isWaterTile()) {
            qvtest::make_swordsmen(cell->x, cell->y, i % 2 ? own : Player::list.at(2), 3);
            ++armies;
        }
    }
    // Under the pointer (580, 300): cell (14, 7) of the view, in its explored half.
    MapPos* pointed = get_map_pos(kViewX + 14, kViewY + 7);
    if (pointed->first_army == nullptr)
        qvtest::make_swordsmen(pointed->x, pointed->y, own, 12);
    own->setName("human_large_male_a_1;" + own->getName());
    update_fog_of_war(own);
    for (int y = kViewY; y <= kViewY + 15; ++y)
        for (int x = kViewX; x < kViewX + 10; ++x)
            get_map_pos(x, y)->visibility = 0;
    map_view_x = kViewX;
    map_view_y = kViewY;
    map_view_pixel_x = 0;
    map_view_pixel_y = 0;
    position_mouse(580, 300);
}

// The selected army walks on: a fresh plan across the view whenever the last one is used up.
void keep_walking() {
    static Army* walker = nullptr;
    if (walker == nullptr || !walker->isInUse()) {
        walker = qvtest::make_swordsmen(kViewX + 12, kViewY + 2, current_player, 5);
        for (Unit* unit : walker->getUnits())
            unit->moves = unit->maxMoves = 1000;
    }
    selected_army = walker;
    if (walker->path.empty()) {
        walker->planPath(zul::Point(walker->x < kViewX + 14 ? kViewX + 17 : kViewX + 11, kViewY + 12));
        path_planned = true;
        move_mode = true;
    }
}

void keep_messages() {
    if (messanger == nullptr)
        return;
    while (messanger->getEntries().size() < 20)
        qvx::Msg::post("Moved army to a cell of the busy part of the map view");
}

void run_frames(benchmark::State& state) {
    set_up_game();
    game::QuorVane& app = *game::application;
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::QuorvaneSceneManager& scene = app.getSceneManager();
    for (auto _ : state) {
        keep_walking();
        keep_messages();
        scene.doUpdate();
    }
    // The hover pop-up's text and pictures on show at the end.
    state.counters["pop-up events"] = static_cast<double>(game::get_hover_popup()->shownIds().size());
}

void BM_PlayFrame(benchmark::State& state) { run_frames(state); }

// 3,000 more armies of the neutral player on cells outside the view.
void BM_PlayFrameWith3000ArmiesOutside(benchmark::State& state) {
    set_up_game();
    static bool added = false;
    if (!added) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        int made = 0;
        for (int y = 0; y < map_height && made < 3000; ++y)
            for (int x = 0; x < map_width && made < 3000; ++x) {
                if (x >= kViewX - 1 && x <= kViewX + 20 && y >= kViewY - 1 && y <= kViewY + 16)
                    continue;
                MapPos* cell = get_map_pos(x, y);
                if (cell->first_army != nullptr || cell->getStaticObject() != nullptr)
                    continue;
                qvtest::make_swordsmen(x, y, Player::list.at(0), 1);
                ++made;
            }
        added = true;
        state.counters["armies added"] = made;
    }
    run_frames(state);
}

// The panels' frame: a selected 20-unit army of the player standing still (its stack panel with
// the hit-point and armour bars, its description in the information panel) over the same view.
void BM_PlayFrameWithA20UnitStack(benchmark::State& state) {
    set_up_game();
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    static Army* stack = qvtest::make_swordsmen(kViewX + 5, kViewY + 9, current_player, 20);
    selected_army = stack;
    path_planned = false;
    move_mode = false;
    show_health_armour = true;
    game::QuorvaneSceneManager& scene = game::application->getSceneManager();
    for (auto _ : state) {
        keep_messages();
        scene.doUpdate();
    }
    selected_army = nullptr;
}

// The minimap picture remade (Great Expanse, 160 x 160).
void BM_DrawMinimap(benchmark::State& state) {
    set_up_game();
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    for (auto _ : state)
        draw_minimap();
}

// The frames with a dialog of the orders or reports open over the map view (queued as the
// engine's doors leave them, run by the frames themselves), closed afterwards.
template <class MakeDialog>
void run_frames_with_dialog(benchmark::State& state, MakeDialog make) {
    set_up_game();
    QuorvaneInGameDialog* dialog = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        keep_walking();
        dialog = make();
        post_dialog(dialog);
    }
    run_frames(state);
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    dialog->close(0);
    game::application->getSceneManager().doUpdate();
}

// A siege engine's fire order of range 3 in the middle of the view, enemies around it.
void BM_PlayFrameWithNearCellDialog(benchmark::State& state) {
    run_frames_with_dialog(state, [] {
        Army* engines = qvtest::make_swordsmen(kViewX + 9, kViewY + 7, current_player, 2);
        engines->kind = Army::kSiegeEngine;
        for (int dx = -3; dx <= 3; dx += 2)
            if (get_map_pos(kViewX + 9 + dx, kViewY + 4)->first_army == nullptr)
                qvtest::make_swordsmen(kViewX + 9 + dx, kViewY + 4, Player::list.at(2), 1);
        return new IndirectFireDialog(*engines, 3, false);
    });
}

// The battle reports with a battle of twelve kinds of fallen units on each side chosen.
void BM_PlayFrameWithReportsDialog(benchmark::State& state) {
    static std::vector<std::unique_ptr<GenericActionReport>> reports;
    run_frames_with_dialog(state, [] {
        battle::Battle fought;
        for (battle::Losses* losses : {&fought.outcome.defenders.losses, &fought.outcome.attackers.losses})
            for (int kind = 20; kind < 32; ++kind) {
                losses->killed.emplace_back();
                losses->killed.back().type = kind;
            }
        std::vector<std::int32_t> types(12, 32);
        Player* other = Player::list.at(2);
        for (int i = 0; i < 8; ++i)
            reports.emplace_back(new battle::BattleReport(turn_counter, zul::Point(kViewX + i, kViewY + 3),
                                                          *current_player, *other, true, types, types, nullptr,
                                                          fought));
        std::vector<GenericActionReport*> shown;
        for (const auto& report : reports)
            shown.push_back(report.get());
        return new BattleReportsDialog(shown);
    });
}

// The castle manager of the current player's capital on its Training page, producing.
void BM_PlayFrameWithCastleManager(benchmark::State& state) {
    run_frames_with_dialog(state, [] {
        City* capital = current_player->getCapital();
        if (capital == nullptr)
            capital = next_city_of_player(nullptr, current_player->getId());
        return new CityEditDialog(capital);
    });
}

// The load dialog over 100 saved games, the first one selected (its version checked).
void BM_PlayFrameWithLoadGameDialog(benchmark::State& state) {
    run_frames_with_dialog(state, [] {
        std::filesystem::create_directories("saves");
        save_game("saves/game_000.sav");
        for (int i = 1; i < 100; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "saves/game_%03d.sav", i);
            std::filesystem::copy_file("saves/game_000.sav", name, std::filesystem::copy_options::overwrite_existing);
        }
        return new LoadGameDialog(false, "saves/", "*.sav");
    });
}

BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PlayFrameWith3000ArmiesOutside)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PlayFrameWithA20UnitStack)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DrawMinimap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlayFrameWithNearCellDialog)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PlayFrameWithReportsDialog)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PlayFrameWithCastleManager)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PlayFrameWithLoadGameDialog)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frames with a unit offer open over the map view: five kinds of unit grouped (12, 5,
// 3, 2 and 1 of them; three rows drawn) with lines above and below, its body drawn every frame.
// Registered last: the board stays up.
void BM_PlayFrameWithGroupedUnitBoard(benchmark::State& state) {
    set_up_game();
    static bool posted = false;
    if (!posted) {
        std::vector<int> types;
        const int counts[] = {12, 5, 3, 2, 1};
        int kinds = 0;
        for (int type = 0; type < unit_templates_count && kinds < 5; ++type) {
            const UnitTemplate* record = unit_template_record(type);
            const auto picture = record ? record->getBattlePicture(true, false) : nullptr;
            if (picture && !picture->empty())
                types.insert(types.end(), counts[kinds++], type);
        }
        post_dialog(new UnitsJoinDialog("Militia!", types, true, "Militia", nullptr, alw::DoubleBuffer::getBuffer()));
        posted = true;
    }
    run_frames(state);
}

BENCHMARK(BM_PlayFrameWithGroupedUnitBoard)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
