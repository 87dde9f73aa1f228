// The play screen's frames while computers play: Great Expanse with four computer players, a
// whole round (the neutral player's turn, then the four computers', each running the frames
// itself as the program does) under the play screen in a real window at the program's default
// mode. Each iteration is one round; its counters are the longest gap between two frames (the
// round's start and end count as frames) and the frames a second over the rounds' whole time,
// and the label says where the longest gap was (the player whose turn it was, and whether the
// gap came before that turn's first frame, i.e. in the work a turn does before its loop of
// orders, between two frames of the loop, or after the round's last frame). The CPU times are
// the main thread's (the agents think on their own thread): the CPU the longest gap used, and
// the most CPU any gap used, which tell the work that held a frame from the waits of a loaded
// machine.
//
// Run by hand in the build folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bin/bench_computer_frames
// Goal: no gap above 50 ms, at least 30 frames a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "../tests/app_shell/game_process.h"
#include "../tests/app_states/play_world.h"
#include "../play/bench_application.h"
#include "app/application.h"
#include "app/common/end_turn.h"
#include "app/scene.h"
#include "app/startup.h"
#include "world/player.h"
#include "zul/log.h"

namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds of CPU this thread has used.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A moment by the clock and by this thread's CPU time.
struct Stamp {
    Clock::time_point at = Clock::now();
    double cpu = thread_cpu_ms();
};

// The program's play screen doors with every frame's time written down.
class TimedFrames : public qvtest::BeginningPlayScreen {
public:
    void doFrame() override {
        frames.push_back(Stamp());
        BeginningPlayScreen::doFrame();
    }
    std::vector<Stamp> frames;
};

game::QuorVane& application_in_folder() { return qvbench::application_in_folder(); }

// Great Expanse begun as the program begins it, then every slot given to the computer.
void set_up_game() {
    game::QuorVane& app = application_in_folder();
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    if (app.current_play_state())
        return;
    static qvtest::BeginningPlayScreen beginning;
    static qvx::ScopedPlayScreenService scoped(beginning);
    qvbench::begin_game(app, "maps/great_expanse.map", "hhcc");
    for (int id = 1; id <= 4; ++id)
        if (Player* player = PlayerUtil::getPlayerById(id))
            player->setControl(Player::kComputer);
    // The play screen as the player sees it before handing the turn on: drawn once, its
    // pictures loaded.
    beginning.doFrame();
}

struct TurnStart {
    Clock::time_point at;
    int player;
};

// One round from the current player on, as the program hands the turn on: each player's end of
// turn, then the next one's turn (the neutral player's, or a computer's with its frames).
std::vector<TurnStart> play_round() {
    std::vector<TurnStart> starts;
    for (int step = 0; step < player_count; ++step) {
        if (current_player != nullptr && current_player->isActive())
            current_player->onEndOfTurn();
        PlayerUtil::selectNextPlayer();
        if (current_player == nullptr)
            break;
        if (current_player->getId() == 0)
            ++turn_counter;
        starts.push_back({Clock::now(), current_player->getId()});
        if (current_player->isNeutral())
            current_player->neutralTurn();
        else if (current_player->isActive() && current_player->isComputer())
            current_player->computerTurn();
    }
    return starts;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_FramesWhileComputersPlay(benchmark::State& state) {
    set_up_game();
    TimedFrames timed;
    qvx::ScopedPlayScreenService scoped(timed);
    double longest = 0;
    double longestCpu = 0;  // the CPU the longest gap used
    double mostCpu = 0;     // the most CPU any gap used
    double frames = 0;
    double seconds = 0;
    std::string where;
    for (auto _ : state) {
        timed.frames.clear();
        const Stamp begin;
        const std::vector<TurnStart> starts = play_round();
        const Stamp end;
        frames += static_cast<double>(timed.frames.size());
        seconds += std::chrono::duration<double>(end.at - begin.at).count();
        // The round's start and end count as frames: the screen was drawn when the turn was
        // handed on, and is drawn again when the turn comes back. A round that draws no frame
        // is one long gap.
        std::vector<Stamp> f{begin};
        f.insert(f.end(), timed.frames.begin(), timed.frames.end());
        f.push_back(end);
        for (std::size_t i = 1; i < f.size(); ++i) {
            mostCpu = std::max(mostCpu, f[i].cpu - f[i - 1].cpu);
            const double gap = ms(f[i].at - f[i - 1].at);
            if (gap <= longest)
                continue;
            longest = gap;
            longestCpu = f[i].cpu - f[i - 1].cpu;
            // The turn the gap ends in, and whether a turn began inside it.
            const TurnStart* turn = nullptr;
            bool began = false;
            for (const TurnStart& start : starts)
                if (start.at <= f[i].at) {
                    turn = &start;
                    began = start.at > f[i - 1].at;
                }
            where = "player " + std::to_string(turn ? turn->player : -1) +
                    (began ? ", before its first frame"
                           : i + 1 == f.size() ? ", after its last frame" : ", between two frames");
        }
    }
    state.counters["longest gap ms"] = longest;
    state.counters["its CPU ms"] = longestCpu;
    state.counters["most CPU in a gap ms"] = mostCpu;
    state.counters["frames/s"] = seconds > 0 ? frames / seconds : 0;
    state.counters["frames"] = frames;
    state.SetLabel("longest gap: " + where);
}

BENCHMARK(BM_FramesWhileComputersPlay)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
