// One redraw of a watched battle by the program's battle screen at 1024 x 768 x 32: a level-2
// castle's fight of 20 attackers against 20 + 20 defenders in detailed mode (the field with its
// units, the panels, the help lines, eight message lines, two circles, the flip; no pause).
// Goal: at most 5 ms CPU a redraw. Run under Xvfb in the repository root:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/bench_app_battle_redraw
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "app/application.h"
#include "app/battle_view.h"
#include "app/startup.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/unit_template.h"
#include "support/battle_setup.h"
#include "app_shell/game_process.h"
#include "app_states/answered_update_check.h"
#include "world/game_state.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

std::vector<Unit*> side(int count, int templateId, int player) {
    std::vector<Unit*> units;
    for (int i = 0; i < count; ++i)
        units.push_back(new_unit_from_template(get_unit_template(templateId), Player::list[player]));
    return units;
}

void BM_BattleRedraw(benchmark::State& state) {
    namespace fs = std::filesystem;
    qvtest::GameFolder folder;
    const fs::path here = fs::current_path();
    fs::current_path(folder.dir.path());
    for (const char* name : {"logs", "config", "saves", "replay"})
        fs::create_directories(name);
    folder.write("config/config.ini", "SCREEN_X=1024\nSCREEN_Y=768\nCOLOR_DEPTH=32\n");
    bool started = false;
    {
        // The first menu's version check finds no service here and waits for its Ok.
        qvtest::AnsweredUpdateCheck check;
        started = game::create_application() != nullptr;
    }
    if (!started) {
        state.SkipWithError("the program did not start");
        return;
    }
    zul::get_log().enabled = false;
    qvx::reset_game_state();
    zul::srand(5);
    init_all_obj_lists();
    {
        game::ShellBattleScreenService door;
        qvx::ScopedBattleScreenService installed(door);
        battle::Battle fight;
        fight.defenses.castle = true;
        fight.defenses.wallLevel = 4;
        fight.defenses.wallTiles = {12, 2, 4, 6, 8, 10};
        qvtest::set_up_battle(fight, side(20, 32, 1), side(20, 15, 2), side(20, 17, 3), true);
        fight.settings.detailed = true;
        fight.roundCounter = 3;
        fight.drawBackground();
        for (auto _ : state) {
            door.composeField(fight);
            door.showField(fight);
            for (int line = 0; line < 8; ++line)
                door.drawTextLine("Hit in the chest - armour pierced, 7 damage.", 20, 405 + line * door.lineHeight());
            door.drawCircle(fight.attackerFighters[3]->x + 140, fight.attackerFighters[3]->y + 120, 15,
                            qvx::BattleScreenService::kWhite);
            door.drawCircle(fight.defenderFighters[3]->x + 140, fight.defenderFighters[3]->y + 120, 4,
                            qvx::BattleScreenService::kRed);
            door.flip();
        }
        door.endBattle();
    }
    qvx::reset_game_state();
    delete game::application;
    game::application = nullptr;
    deinit_game();
    fs::current_path(here);
}

}  // namespace

BENCHMARK(BM_BattleRedraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
