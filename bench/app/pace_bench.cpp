// quorvane at 1024 x 768 with FPS 60 and GAME_LOOP_SLEEP 1, on the main menu for a minute:
// the frames of every counting window after the first (from the render thread's Debug line
// "fps: N") and the CPU the whole process used, as a share of one core.
#include <benchmark/benchmark.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "../tests/app_shell/game_process.h"

namespace {

// utime + stime of the process in clock ticks.
long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

void BM_MenuFramePace(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        qvtest::GameFolder folder;
        folder.write("config/config.ini", "SCREEN_X=1024\nSCREEN_Y=768\nFPS=60\nGAME_LOOP_SLEEP=1\n");
        folder.write("config/options.xml",
                     "<options><sounds><music><on>0</on><volume>100</volume></music>"
                     "<sound><on>0</on><volume>100</volume></sound></sounds>"
                     "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen>"
                     "<resolution>1</resolution></video><game><profile>Guest</profile>"
                     "<logging>1</logging><log_level>0</log_level></game></options>");
        qvtest::GameProcess game(folder);
        if (!qvtest::wait_for_text(folder.path("logs/logfile.txt"), "GameStateCredits::setUp()")) {
            state.SkipWithError("the game did not start");
            return;
        }
        const long before = cpu_ticks(game.pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const long after = cpu_ticks(game.pid());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game.signal(SIGTERM);
        game.wait();
        state.SetIterationTime(wall);
        std::vector<int> windows;
        const std::regex line(R"(\[game::tasks::RenderTask::start\] fps: (\d+))");
        const std::string log = folder.read("logs/logfile.txt");
        for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
            windows.push_back(std::stoi((*it)[1]));
        if (windows.size() < 2) {
            state.SkipWithError("no counting windows in the log");
            return;
        }
        windows.erase(windows.begin());
        state.counters["windows"] = static_cast<double>(windows.size());
        state.counters["min_frames_per_window"] = *std::min_element(windows.begin(), windows.end());
        state.counters["max_frames_per_window"] = *std::max_element(windows.begin(), windows.end());
        state.counters["cpu_percent_of_one_core"] =
            100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
    }
}
BENCHMARK(BM_MenuFramePace)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
