/*
 * Tests the single-instance lock and the sleep routines of zul. The InstanceMutex tests point
 * XDG_RUNTIME_DIR at a fresh temporary folder through a fixture. They then judge the lock from
 * this process, from a forked child and from the flock tool, so the lock has to be a flock lock on
 * the file that instance_lock_path names. The folder test swaps HOME and the XDG variables to
 * force the cache fallback. The sleep tests install each method through its setter, time
 * zul::system::sleep and read the log lines the setters write.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "log_capture.h"
#include "support/temp_dir.h"
#include "zul/platform.h"
#include "zul/system.h"

// Passed to posix_spawnp so that children inherit this process's environment, including variables
// changed by ScopedEnv.
extern char** environ;

namespace {

using qvtest::TempDir;

// Sets an environment variable (or removes it, given nullopt) for the lifetime of the object.
class ScopedEnv {
public:
    // The current value is saved first so that the destructor can restore it; a variable that was
    // unset leaves old_ empty, and the destructor then removes the variable again.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        apply(value);
    }
    ~ScopedEnv() { apply(old_); }

private:
    void apply(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* name_;
    std::optional<std::string> old_;
};

// Runs a program and gives its exit code (-1 when it did not exit normally).
int run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    // A spawn failure, such as a missing program, gives -1, the same as an abnormal end.
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A kill by a signal also gives -1, so callers compare against exact codes such as 0 or 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a second process: does a fresh InstanceMutex of the name take it?
bool second_process_acquires(const std::string& name) {
    // The child tests the lock as a separate program would, and it uses _exit so that the parent's
    // test framework does not tear down twice. It exits with 0 only when acquire left
    // alreadyRunning false.
    const pid_t pid = ::fork();
    if (pid == 0) {
        zul::InstanceMutex mutex(name);
        mutex.acquire();
        ::_exit(mutex.alreadyRunning() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash in the child counts as not acquired.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Members are built in order, so the folder exists before env points XDG_RUNTIME_DIR at it, and
// env restores the variable before the folder is destroyed.
class InstanceMutexTest : public ::testing::Test {
protected:
    TempDir runtime;
    ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
};

// util-linux flock holds the lock file; a second process cannot take the name until the
// holder is killed outright.
TEST_F(InstanceMutexTest, HeldByFlockUntilTheHolderIsKilled) {
    const std::string name = "QuorvaneProject-Test-1";
    const std::string path = zul::platform::instance_lock_path(name);
    // The lock file is the name plus ".lock", directly inside the runtime folder.
    ASSERT_EQ(path, runtime.path() + "/QuorvaneProject-Test-1.lock");

    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child, and adddup2 gives the child a copy of the
    // write end as its standard output, which dup2 leaves open across exec.
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Setting the process group to 0 makes flock the leader of a new group, so kill(-holder) later
    // reaches flock together with the shell and sleep it runs.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // -o: only flock itself holds the lock, not the command it runs.
    std::vector<std::string> argv = {"flock", "-o", path, "sh", "-c", "echo ready; exec sleep 600"};
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t holder = 0;
    ASSERT_EQ(::posix_spawnp(&holder, "flock", &actions, &attr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);

    // Reading "ready" proves flock already holds the lock before the checks below, and the
    // 10-second poll keeps a stuck child from hanging the test.
    char buffer[16] = {};
    pollfd p = {out[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "flock did not take the lock";
    // At most 15 bytes are read, so the zeroed last byte keeps buffer a C string for EXPECT_STREQ.
    ASSERT_GT(::read(out[0], buffer, sizeof buffer - 1), 0);
    EXPECT_STREQ(buffer, "ready\n");

    // Both a forked child and a mutex in this process must see the name as taken while flock holds
    // it.
    EXPECT_FALSE(second_process_acquires(name));
    {
        zul::InstanceMutex mine(name);
        mine.acquire();
        EXPECT_TRUE(mine.alreadyRunning());
    }

    ::kill(-holder, SIGKILL);
    int status = 0;
    // Reaps flock and confirms that it died from SIGKILL, so none of its own clean-up ran.
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ::close(out[0]);

    // Killing the holder outright is enough to free the name.
    EXPECT_TRUE(second_process_acquires(name));
}

// While this process holds the name, flock and other processes see the lock; it is free again
// once the guard is gone.
TEST_F(InstanceMutexTest, HolderKeepsTheNameUntilDestroyed) {
    const std::string name = "QuorvaneProject-Test-2";
    const std::string path = zul::platform::instance_lock_path(name);
    {
        zul::InstanceMutex mutex(name);
        EXPECT_TRUE(mutex.alreadyRunning());  // nothing taken before acquire
        mutex.acquire();
        EXPECT_FALSE(mutex.alreadyRunning());
        mutex.acquire();  // a second call changes nothing
        EXPECT_FALSE(mutex.alreadyRunning());
        // With -n, flock fails at once with the code 3 chosen by -E if the file is locked, and
        // runs true with code 0 if it is free.
        EXPECT_EQ(run({"flock", "-n", "-E", "3", path, "true"}), 3);
        EXPECT_FALSE(second_process_acquires(name));
        // A different name maps to another file, so it is not blocked.
        EXPECT_TRUE(second_process_acquires(name + "-other"));

        struct stat st;
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // The mask 077 covers the group and other permission bits, and all of them must be zero.
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
    // Destroying the mutex released the lock, so flock now succeeds with 0.
    EXPECT_EQ(run({"flock", "-n", "-E", "3", path, "true"}), 0);
    EXPECT_TRUE(second_process_acquires(name));
}

TEST_F(InstanceMutexTest, LockFileNames) {
    struct Case {
        std::string name, file;
    };
    // Bytes unfit for a file name are percent-encoded, % included, so "a%2Fb" and "a/b" get
    // different files; an empty name still gives ".lock".
    const Case cases[] = {
        {"QuorvaneProject-{6A1F}", "QuorvaneProject-%7B6A1F%7D.lock"},
        {"../a b/c", "..%2Fa%20b%2Fc.lock"},
        {"a%2Fb", "a%252Fb.lock"},
        {"", ".lock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zul::platform::instance_lock_path(c.name), runtime.path() + "/" + c.file) << c.name;

    // The names are 301 bytes long and differ only in their last byte. The file name stays at most
    // 255 bytes yet the two still differ, so the result is not a plain cut.
    const std::string longA = std::string(300, 'x') + "A";
    const std::string longB = std::string(300, 'x') + "B";
    const std::string a = std::filesystem::path(zul::platform::instance_lock_path(longA)).filename();
    const std::string b = std::filesystem::path(zul::platform::instance_lock_path(longB)).filename();
    EXPECT_LE(a.size(), 255u);
    EXPECT_NE(a, b);
    zul::InstanceMutex mutex(longA);
    mutex.acquire();
    EXPECT_FALSE(mutex.alreadyRunning());
}

TEST_F(InstanceMutexTest, RefusesALinkInPlaceOfTheLockFile) {
    const std::string target = runtime.write("elsewhere", "keep");
    const std::string path = zul::platform::instance_lock_path("Linked");
    // A symbolic link to a file with content sits where the lock file would go.
    std::filesystem::create_symlink(target, path);
    zul::InstanceMutex mutex("Linked");
    mutex.acquire();
    // acquire reports the name as taken instead of following the link, and the target keeps its
    // content.
    EXPECT_TRUE(mutex.alreadyRunning());
    EXPECT_EQ(TempDir::read(target), "keep");
}

// Without a usable runtime folder the lock goes to a private folder in the user's cache,
// never to a shared world-writable place.
TEST(InstanceLockFolder, FallsBackToAPrivateCacheFolder) {
    // HOME points at an empty folder and XDG_CACHE_HOME is unset, so the fallback is
    // HOME/.cache/quorvane.
    TempDir home;
    ScopedEnv h("HOME", home.path());
    ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    const std::string expected = home.path() + "/.cache/quorvane";
    // An unset value, a shared folder, a relative path and a folder that does not exist are each
    // rejected.
    const std::optional<std::string> unusable[] = {std::nullopt, std::string("/tmp"), std::string("relative/dir"),
                                                   home.path() + "/missing"};
    for (const auto& runtime : unusable) {
        ScopedEnv env("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(zul::platform::instance_lock_folder(), expected) << runtime.value_or("(unset)");
    }
    struct stat st;
    // The fallback folder did not exist before, so it was created, with mode 0700.
    ASSERT_EQ(::stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    ::chmod(expected.c_str(), 0777);  // a folder of ours that others could write is made private again
    EXPECT_EQ(zul::platform::instance_lock_folder(), expected);
    ASSERT_EQ(::stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // When XDG_CACHE_HOME is set, it replaces HOME/.cache as the base; XDG_RUNTIME_DIR is still
    // unset here.
    ScopedEnv xdgCache("XDG_CACHE_HOME", home.path() + "/c");
    EXPECT_EQ(zul::platform::instance_lock_folder(), home.path() + "/c/quorvane");
}

// CTest runs every test in a process of its own, so this sees the program's initial routine.
TEST(SleepMethods, NoSleepBeforeAnySetter) {
    const auto start = std::chrono::steady_clock::now();
    // The limit is one second, so a request for 60000 ms passes only if the default routine does
    // not sleep.
    zul::system::sleep(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// fake_rest adds ms + 1, so a single call with 41 leaves 42, which a zero or a missing call cannot
// give.
std::atomic<std::uint32_t> g_rested{0};
void fake_rest(std::uint32_t ms) { g_rested += ms + 1; }

// Installs a routine through setter, then times one sleep of ms milliseconds on the steady clock.
std::int64_t elapsed_ms(void (*setter)(), std::uint32_t ms) {
    setter();
    const auto start = std::chrono::steady_clock::now();
    zul::system::sleep(ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(SleepMethods, SettersLogAndInstallTheirRoutine) {
    qvtest::LogCapture log;
    // Clears any hook, so the allegro method below starts without a rest routine.
    zul::system::set_allegro_rest_hook(nullptr);
    EXPECT_LT(elapsed_ms(&zul::system::set_sleep_method_none, 5000), 1000);
    EXPECT_LT(elapsed_ms(&zul::system::set_sleep_method_allegro, 5000), 1000);  // no rest given yet
    // Both the win32 and the libc methods really wait here, for at least the 30 ms asked.
    EXPECT_GE(elapsed_ms(&zul::system::set_sleep_method_win32, 30), 30);
    EXPECT_GE(elapsed_ms(&zul::system::set_sleep_method_libc, 30), 30);

    zul::system::set_sleep_method_allegro();
    zul::system::set_allegro_rest_hook(&fake_rest);
    zul::system::sleep(41);
    // The single sleep of 41 ms went through the hook: 41 + 1.
    EXPECT_EQ(g_rested.load(), 42u);
    zul::system::set_allegro_rest_hook(nullptr);
    // Clears the hook and returns to no sleep, so fake_rest is not left installed.
    zul::system::set_sleep_method_none();

    const char* const expected[] = {
        "[Info] [zul::system::set_sleep_method_none] set_sleep_method_none() -> no sleep",
        "[Info] [zul::system::set_sleep_method_allegro] set_sleep_method_allegro() -> allegro rest",
        "[Info] [zul::system::set_sleep_method_win32] set_sleep_method_win32() -> win32 sleep",
        "[Info] [zul::system::set_sleep_method_libc] set_sleep_method_libc() -> libc (standard c library) sleep",
    };
    const auto lines = log.lines();
    // The test expects six lines, one for each set_sleep_method call above. The first four, one
    // per method, are matched by substring, so any prefix to a line is allowed.
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
}

}  // namespace
