// kill -SEGV on a running game: the game ends by the signal on whichever thread it lands, the
// dump names the signal, the lock stays taken while the question is open, No sends nothing,
// Yes packs the report block by block without profiles.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_process.h"
#include "zul/compressed_file.h"
#include "zul/lzma_binding.h"

namespace {

const char* const kAnother = "Another instance of Quorvane Project is already runnning.";
const char* const kToken = "TOKEN-5f1c2a9e-never-in-a-report";

// A thread of the game other than the main one that takes SIGSEGV (Allegro's background
// thread blocks every signal); 0 when there is none.
pid_t worker_thread(pid_t game) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(game) + "/task", error)) {
        const pid_t tid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (tid == game)
            continue;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGSEGV - 1))) == 0)
                return tid;
    }
    return 0;
}

// SIGSEGV to the game's main thread, or to a worker when asked (thread: the one it went to):
// the game ends by it, writes its dump and its reporter asks.
void crash_running_game(qvtest::GameFolder& folder, qvtest::GameProcess& game, bool worker = false,
                        pid_t* thread = nullptr) {
    // The main menu, its version check answered (its worker thread gone).
    ASSERT_TRUE(qvtest::answer_update_check(folder));
    const pid_t target = worker ? worker_thread(game.pid()) : game.pid();
    ASSERT_NE(0, target) << "no worker thread";
    if (thread)
        *thread = target;
    ASSERT_EQ(0, ::syscall(SYS_tgkill, game.pid(), target, SIGSEGV));
    EXPECT_EQ(128 + SIGSEGV, game.wait());
    ASSERT_TRUE(qvtest::wait_for_text(folder.path("logs/crash.dmp"), "backtrace:"));
    // The reporter asks once the game is gone.
    for (int i = 0; i < 1200 && folder.boxes().find("Error! Send report to") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(std::string::npos, folder.boxes().find("Error! Send report to localhost:8443?"))
        << folder.boxes();
}

TEST(CrashReport, NoSendsNothingAndTheLockHoldsWhileAsking) {
    qvtest::GameFolder folder;
    qvtest::GameProcess game(folder);
    crash_running_game(folder, game);
    const std::string dump = folder.read("logs/crash.dmp");
    EXPECT_NE(std::string::npos, dump.find("signal: 11 (SIGSEGV)")) << dump;
    EXPECT_NE(std::string::npos, dump.find("process: " + std::to_string(game.pid()))) << dump;

    qvtest::GameProcess second(folder);
    EXPECT_EQ(1, second.wait());
    EXPECT_NE(std::string::npos, folder.boxes().find(kAnother));

    folder.answer(102);
    for (int i = 0; i < 100 && folder.exists("answer"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(folder.exists("logs/crash.report"));
    EXPECT_EQ(std::string::npos, folder.boxes().find("Upload failed!"));
    EXPECT_EQ(std::string::npos, folder.boxes().find("Thank you!"));
}

// The handler does only what is safe inside a signal, on whichever thread the signal lands: the
// game ends by the signal itself (never by an alarm or an exit code), the dump names the
// thread, the reporter asks, and no sanitizer has anything to say about the handler.
TEST(CrashReport, ASignalOnAnyThreadEndsTheGameByItself) {
    struct Case {
        const char* name;
        bool worker;
    };
    for (const Case& c : {Case{"main thread", false}, Case{"worker thread", true}}) {
        SCOPED_TRACE(c.name);
        qvtest::GameFolder folder;
        qvtest::GameProcess game(folder);
        pid_t thread = 0;
        crash_running_game(folder, game, c.worker, &thread);
        EXPECT_NE(std::string::npos, folder.read("logs/crash.dmp").find("thread: " + std::to_string(thread)))
            << folder.read("logs/crash.dmp");
        folder.answer(102);
        const std::string errors = folder.read("stderr.txt");
        EXPECT_EQ(std::string::npos, errors.find("Sanitizer")) << errors;
    }
}

TEST(CrashReport, YesPacksTheFilesBlockByBlockAndNeverAProfile) {
    qvtest::GameFolder folder;
    folder.write("profile/Guest.qvp",
                 std::string("<Profile><Personal><SmallAvatar>guest_small_avatar</SmallAvatar><Name>Guest</Name>"
                             "<Title>Lord</Title><KeepToken>1</KeepToken><Token>") +
                     kToken + "</Token></Personal></Profile>");
    folder.write("saves/autosave.sav", "autosave bytes");
    folder.write("saves/other.sav", "not the current save");
    qvtest::GameProcess game(folder);
    crash_running_game(folder, game);
    folder.answer(101);
    for (int i = 0; i < 1200 && folder.boxes().find("Upload failed!") == std::string::npos &&
                    folder.boxes().find("Thank you!") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Nothing listens on the default host here: the upload fails and says where to report.
    EXPECT_NE(std::string::npos,
              folder.boxes().find("Upload failed! Please report this problem at https://localhost:8443/."))
        << folder.boxes();

    struct stat info;
    ASSERT_EQ(0, ::stat(folder.path("logs/crash.report").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    ASSERT_TRUE(zul::init_lzma_library());
    CompressedFile report(folder.path("logs/crash.report"));
    int position = 0;
    ASSERT_TRUE(report.read(&position));
    const std::string list(reinterpret_cast<const char*>(report.getData().get()), report.getSize());
    EXPECT_EQ("logs/crash.dmp\nlogs/logfile.txt\nconfig/config.ini\nconfig/options.xml\nsaves/autosave.sav\n",
              list);
    std::istringstream names(list);
    for (std::string name; std::getline(names, name);) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(report.read(&position));
        const std::string block(reinterpret_cast<const char*>(report.getData().get()), report.getSize());
        EXPECT_EQ(folder.read(name), block);
        EXPECT_EQ(std::string::npos, block.find(kToken));
    }
    EXPECT_FALSE(report.read(&position));
    EXPECT_EQ(std::string::npos, list.find("profile"));
}

}  // namespace
