// Test helper: the program run in a data folder of its own. The folder links the repository's
// data (assets, gui, maps, the datafiles), has its own lock folder (XDG_RUNTIME_DIR) and a
// stand-in xmessage on PATH that records every box (arguments and text, one file each) and
// answers a question only once the test writes "answer" (the status: 101 Yes, 102 No). The
// program's web requests go to the test's own service, or to a port where nothing listens
// (support/unused_web_host.h), never to the default host.
#ifndef QV_TESTS_APP_SHELL_GAME_PROCESS_H
#define QV_TESTS_APP_SHELL_GAME_PROCESS_H

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/unused_web_host.h"

extern char** environ;

namespace qvtest {

class GameFolder {
public:
    GameFolder() {
        namespace fs = std::filesystem;
        for (const char* name : {"assets", "gui", "maps"})
            fs::create_directory_symlink(fs::path(QV_SOURCE_DIR) / name, dir.file(name));
        for (const auto& entry : fs::directory_iterator(QV_SOURCE_DIR))
            if (entry.path().extension() == ".dat")
                fs::create_symlink(entry.path(), dir.file(entry.path().filename().string()));
        fs::create_directories(dir.file("xm"));
        fs::create_directories(dir.file("run"));
        ::chmod(dir.file("run").c_str(), 0700);
        const std::string script = dir.write(
            "bin/xmessage",
            "#!/bin/sh\n"
            "d=\"$(dirname \"$0\")/..\"\n"
            "n=$(date +%s%N)\n"
            "printf '%s\\n' \"$@\" > \"$d/xm/$n.args\"\n"
            "cat > \"$d/xm/$n.text\"\n"
            "case \"$*\" in *Yes:101*)\n"
            "  i=0; while [ ! -f \"$d/answer\" ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n"
            "  s=$(cat \"$d/answer\" 2>/dev/null || echo 102); rm -f \"$d/answer\"; exit $s;;\n"
            "esac\n"
            "exit 101\n");
        ::chmod(script.c_str(), 0755);
    }

    std::string path(const std::string& name) const { return dir.file(name); }
    std::string read(const std::string& name) const { return TempDir::read(dir.file(name)); }
    void write(const std::string& name, const std::string& bytes) const { dir.write(name, bytes); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }

    // Every box shown so far, in order: its arguments, then its text.
    std::string boxes() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("xm")))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        std::string all;
        for (const std::string& file : files)
            all += TempDir::read(file) + "\n";
        return all;
    }
    // Answers the open question and waits (at most a minute) until the stand-in has taken the
    // answer, so that no question outlives the folder (it would keep waiting, and holding the
    // test's output open, for two minutes).
    void answer(int status) const {
        dir.write("answer", std::to_string(status));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (exists("answer") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // The environment of a run: the stand-in xmessage first on PATH, the folder's lock folder.
    std::vector<std::string> environment() const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("PATH=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("PATH=" + dir.file("bin") + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
        env.push_back("XDG_RUNTIME_DIR=" + dir.file("run"));
        return env;
    }

    TempDir dir;
};

// One run of the program in the folder. Its config/config.ini names a web service host before
// it starts: the test's own, or else the unused one, put first (keep_off_the_default_service).
class GameProcess {
public:
    GameProcess(const GameFolder& folder, const std::string& program = QV_QUORVANE)
        : folder_(folder) {
        keep_off_the_default_service(folder.path("config/config.ini"));
        const std::vector<std::string> env = folder.environment();
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string err = folder.path("stderr.txt");
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::string cwd = folder.dir.path();
        // The data folder is the working directory of the run.
        const std::string here = std::filesystem::current_path().string();
        std::filesystem::current_path(cwd);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data());
        std::filesystem::current_path(here);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            int status;
            ::waitpid(pid_, &status, 0);
        }
    }

    pid_t pid() const { return pid_; }
    void signal(int sig) const { ::kill(pid_, sig); }

    // Waits (at most the seconds) for the program to end; its exit code, 128 + the signal,
    // or -1 when it is still running.
    int wait(int seconds = 120) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    const GameFolder& folder_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// Waits (at most the seconds, generous for a loaded machine) until the file holds the text.
inline bool wait_for_text(const std::string& path, const std::string& text, int seconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (TempDir::read(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// ---- The questions that most runs meet, answered by keys in the program's window and waited
// for in its log: the version check of the first main menu of a run, and "Really want to
// quit?" of the main menu's and the boards' Quit (and of Ctrl+Q on the play screen).

// The X window of the program (its title begins "Quorvane Project"); empty when none shows
// within the seconds.
inline std::string program_window_id(int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        std::string id;
        if (FILE* pipe = ::popen("xdotool search --name '^Quorvane Project' 2>/dev/null", "r")) {
            char line[64] = {0};
            if (std::fgets(line, sizeof line, pipe))
                id = std::string(line).substr(0, std::string(line).find_first_of("\r\n"));
            ::pclose(pipe);
        }
        if (!id.empty() || std::chrono::steady_clock::now() > until)
            return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The modal dialog of the name (its title, as the log names it) open or about to open: waits
// (at most the seconds) until the log shows it open, then presses the key (an xdotool name)
// in the window until it has ended (a key the window had no ear for yet is lost). True once it
// has ended; a dialog that ends by itself (`mayEndItself`) needs no key.
inline bool answer_dialog(const GameFolder& folder, const std::string& name, const std::string& key,
                          bool mayEndItself = false, int seconds = 120) {
    const std::string opened = "UIManager::handleNow(dialog=" + name + ",";
    bool seen = false;
    bool ended = false;
    const auto look = [&] {
        const std::string log = folder.read("logs/logfile.txt");
        const std::size_t at = log.rfind(opened);
        seen = at != std::string::npos;
        ended = seen && log.find("UIManager::handleNow() exit", at) != std::string::npos;
        return seen && (!ended || mayEndItself);
    };
    const auto poll = [&](const std::function<bool()>& condition, int limit) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
        while (!condition() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return condition();
    };
    if (!poll(look, seconds))
        return false;
    const std::string window = program_window_id();
    for (int attempt = 0; attempt < 10 && !ended && !window.empty(); ++attempt) {
        const std::string command =
            "xdotool windowfocus --sync " + window + " key " + key + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        poll([&] { look(); return ended; }, 4);
    }
    return ended;
}

// The version check over the first main menu of a run: in a test's folder no service answers
// (the connection to the unused host is refused), so it shows its error and waits for Ok, given
// by Enter. True once it has gone (also when a service's answer closed it).
inline bool answer_update_check(const GameFolder& folder, int seconds = 120) {
    return answer_dialog(folder, "Checking for updates", "Return", true, seconds);
}

// "Really want to quit?", asked or about to be: yes (Enter) or no (Escape).
inline bool answer_quit_question(const GameFolder& folder, bool yes, int seconds = 60) {
    return answer_dialog(folder, "Really want to quit?", yes ? "Return" : "Escape", false, seconds);
}

}  // namespace qvtest

#endif
