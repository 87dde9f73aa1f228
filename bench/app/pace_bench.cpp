// quorvane at 1024 x 768 with FPS 60 and GAME_LOOP_SLEEP 1 for a minute, on the main menu and
// with a modal dialog open (the login board of "Network", whose frames the dialog runner runs):
// the frames of every counting window after the first (from the Debug line "fps: N" of the
// render thread or of the runner) and the CPU the whole process used, as a share of one core.
#include <benchmark/benchmark.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/app_shell/game_process.h"
#include "../tests/app_shell/online_profile.h"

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

const char* const kPaceConfig = "SCREEN_X=1024\nSCREEN_Y=768\nFPS=60\nGAME_LOOP_SLEEP=1\n";

// A left click at the point of the program's window (found by its title).
void click_window(int x, int y) {
    const std::string command = "w=$(xdotool search --name '^Quorvane Project' 2>/dev/null | head -1) && "
                                "xdotool mousemove --window \"$w\" " +
                                std::to_string(x) + " " + std::to_string(y) +
                                " sleep 0.15 mousedown 1 sleep 0.15 mouseup 1 > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    (void)status;
}

// The game of the folder, once its menu is up and `ready` has brought it where it is measured
// (false: skip with that error), left for the seconds; then the counting windows of the log
// from the line `from` on, logged by `source`, and the CPU share.
void measure_pace(benchmark::State& state, qvtest::GameFolder& folder, const std::function<std::string()>& ready,
                  const std::string& from, const std::string& source) {
    const int seconds = static_cast<int>(state.range(0));
    qvtest::GameProcess game(folder);
    if (!qvtest::wait_for_text(folder.path("logs/logfile.txt"), "GameStateCredits::setUp()")) {
        state.SkipWithError("the game did not start");
        return;
    }
    const std::string error = ready();
    if (!error.empty()) {
        game.signal(SIGTERM);
        game.wait();
        state.SkipWithError(error.c_str());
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
    const std::regex line("\\[" + source + "\\] fps: (\\d+)");
    const std::string whole = folder.read("logs/logfile.txt");
    const std::size_t at = whole.find(from);
    const std::string log = at == std::string::npos ? std::string() : whole.substr(at);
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

void BM_MenuFramePace(benchmark::State& state) {
    for (auto _ : state) {
        qvtest::GameFolder folder;
        folder.write("config/config.ini", kPaceConfig);
        folder.write("config/options.xml",
                     "<options><sounds><music><on>0</on><volume>100</volume></music>"
                     "<sound><on>0</on><volume>100</volume></sound></sounds>"
                     "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen>"
                     "<resolution>1</resolution></video><game><profile>Guest</profile>"
                     "<logging>1</logging><log_level>0</log_level></game></options>");
        measure_pace(state, folder, [] { return std::string(); }, "GameStateCredits::setUp()",
                     "game::tasks::RenderTask::start");
    }
}
BENCHMARK(BM_MenuFramePace)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same with the login board of the main menu's "Network" open (a profile of the web
// service is current): the dialog runner's frames.
void BM_ModalDialogFramePace(benchmark::State& state) {
    const std::string opened = "UIManager::handleNow(dialog=Login";
    for (auto _ : state) {
        qvtest::GameFolder folder;
        qvtest::write_online_profile(folder, "ria");
        folder.write("config/config.ini", kPaceConfig);
        const auto open = [&] {
            for (int attempt = 0; attempt < 10; ++attempt) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                click_window(512, 265);  // "Network"
                if (qvtest::wait_for_text(folder.path("logs/logfile.txt"), opened, 3))
                    return std::string();
            }
            return std::string("the login board did not open");
        };
        measure_pace(state, folder, open, opened, "UIManager::handleNow");
    }
}
BENCHMARK(BM_ModalDialogFramePace)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
