/*
 * Wraps POSIX calls for the support library: per-user lock files taken with flock, programs
 * started with posix_spawnp, message windows through xmessage with standard error as the fallback,
 * and file replacement by write-then-rename. The lock functions share one path scheme.
 * instance_lock_folder picks the runtime or private cache folder, and instance_lock_path escapes
 * the name into it. open_instance_lock, try_lock_instance, unlock_instance and close_instance_lock
 * are then called in that order on the descriptor it gives. spawn_program is the common spawn step
 * of spawn_detached and run_xmessage.
 */
#include "zul/platform.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <time.h>

extern char** environ;

namespace zul {
namespace platform {

namespace {

bool is_absolute(const char* path) { return path && path[0] == '/'; }

// A folder that only this user can enter: owned by the effective user, no access for others.
bool is_private_folder(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    // lstat does not follow links, so a symbolic link to a folder fails S_ISDIR; any group or
    // other permission bit (077) also disqualifies the folder.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    // HOME counts only when it starts with '/'; otherwise the password entry of the effective user
    // is used, and an entry too large for the 4096-byte buffer makes getpwuid_r fail, giving an
    // empty answer.
    if (is_absolute(home))
        return home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found &&
        is_absolute(found->pw_dir))
        return found->pw_dir;
    return std::string();
}

// "<cache>/quorvane", made private to the user. Empty when it cannot be had.
std::string private_cache_folder() {
    std::string base;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (is_absolute(cache)) {
        base = cache;
    } else {
        const std::string home = home_folder();
        if (home.empty())
            return std::string();
        base = home + "/.cache";
    }
    std::error_code ec;
    // Errors here are not checked; when the base still does not exist, the mkdir below fails with
    // something other than EEXIST and the answer is empty.
    std::filesystem::create_directories(base, ec);
    const std::string folder = base + "/quorvane";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    struct stat st;
    // An existing entry is accepted only as a real folder of the effective user; lstat makes a
    // symbolic link placed there fail the S_ISDIR test.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return std::string();
    // A folder that already existed with group or other bits is narrowed to 0700 rather than
    // refused.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return std::string();
    return folder;
}

std::uint64_t fnv1a(const std::string& text) {
    // Each byte is xored into the 64-bit hash, which is then multiplied by a fixed constant,
    // wrapping modulo 2^64.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string safe_file_name(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes outside [A-Za-z0-9._-] become '%' and two upper-case hex digits, so "a b/c" gives
    // "a%20b%2Fc"; '%' itself is escaped too, which keeps the mapping one-to-one.
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '.' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    const std::size_t kMaxStem = 200;  // well below NAME_MAX with the suffixes
    // A stem over 200 characters keeps its first 183, then '-' and 16 hex digits of the hash of
    // the unescaped name: 183 + 1 + 16 = 200.
    if (out.size() > kMaxStem) {
        std::string hash(16, '0');
        std::uint64_t h = fnv1a(name);
        for (int i = 15; i >= 0; --i, h >>= 4)
            hash[i] = kHex[h & 15];
        out = out.substr(0, kMaxStem - 17) + "-" + hash;
    }
    return out;
}

bool write_all(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    // write may accept fewer bytes than asked; the loop resumes after the accepted part and
    // repeats a call cut short by a signal.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string instance_lock_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The runtime folder is used only when it passes the private-folder test; otherwise the cache
    // folder is made private on the spot.
    if (is_absolute(runtime) && is_private_folder(runtime))
        return runtime;
    return private_cache_folder();
}

std::string instance_lock_path(const std::string& name) {
    const std::string folder = instance_lock_folder();
    if (folder.empty())
        return std::string();
    // For example the name "game 1" becomes "<folder>/game%201.lock".
    return folder + "/" + safe_file_name(name) + ".lock";
}

LockHandle open_instance_lock(const std::string& name) {
    const std::string path = instance_lock_path(name);
    if (path.empty())
        return kInvalidLock;
    int fd;
    do {
        // O_NOFOLLOW makes open fail on a symbolic link at the path; O_CREAT with 0600 (less the
        // umask) makes the file on first use.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? kInvalidLock : fd;
}

bool try_lock_instance(LockHandle handle) {
    if (handle == kInvalidLock)
        return false;
    int rc;
    do {
        // LOCK_NB makes a lock held through another open file description fail at once instead of
        // blocking; only EINTR is retried, so false means held elsewhere or an error.
        rc = ::flock(handle, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void unlock_instance(LockHandle handle) {
    if (handle != kInvalidLock)
        ::flock(handle, LOCK_UN);
}

void close_instance_lock(LockHandle handle) {
    if (handle != kInvalidLock)
        ::close(handle);
}

namespace {

// posix_spawnp of argv with SIGPIPE at its default and no signal blocked; standard input from
// stdin_fd, or /dev/null when it is -1; in a session of its own when new_session. The spawn's
// error number (0 on success).
int spawn_program(const std::vector<std::string>& argv, int stdin_fd, bool new_session, pid_t& pid) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An empty mask and SIGPIPE reset to its default keep the child from inheriting a blocked or
    // ignored SIGPIPE from the calling thread or process.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, (new_session ? POSIX_SPAWN_SETSID : 0) |
                                        POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The dup2 copy on descriptor 0 loses close-on-exec, so it survives the exec while the pipe2
    // ends themselves do not.
    if (stdin_fd < 0)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    // posix_spawnp searches PATH for args[0] and reports failure through its return value, not
    // errno; the pointers in args stay valid because argv outlives the call.
    const int rc = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc;
}

}  // namespace

bool spawn_detached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) {
        error = "no program";
        return false;
    }
    pid_t pid = 0;
    const int rc = spawn_program(argv, -1, true, pid);
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    try {
        // The detached thread only waits for the child so that its exit status is collected; the
        // pid is captured by value.
        std::thread([pid] {
            int status;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No reaper: the finished program stays a zombie until we exit; nothing else is lost.
    }
    return true;
}

namespace {

// Runs xmessage with the buttons and the text on its standard input; the exit status, or -1
// when it could not be shown (no display, no program, no pipe).
int run_xmessage(const std::string& title, const std::string& text, const std::string& buttons) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return -1;
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child apart from its standard input copy, so the
    // child sees end of input once the parent closes the write end.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> argv = {"xmessage", "-title", title, "-center", "-buttons", buttons};
    // With one button, -default gets its name before ':', so "OK:101" gives "OK".
    if (buttons.find(',') == std::string::npos) {  // a lone OK button answers Enter too
        argv.push_back("-default");
        argv.push_back(buttons.substr(0, buttons.find(':')));
    }
    argv.push_back("-file");
    argv.push_back("-");
    pid_t pid = 0;
    const int rc = spawn_program(argv, fds[0], false, pid);
    ::close(fds[0]);
    // The parent's read end is already closed here, so once the child exits further writes fail
    // with EPIPE instead of blocking.
    if (rc != 0) {
        ::close(fds[1]);
        return -1;
    }
    // A window that goes away before reading everything must not end this process.
    sigset_t pipe_set, old_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    // Only this thread's mask changes; a SIGPIPE raised by its write stays pending and the write
    // reports EPIPE instead.
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero or an error other than EINTR stops writing; the window then shows whatever arrived.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);
    const timespec no_wait = {0, 0};
    // A zero timeout consumes each pending SIGPIPE without waiting, so restoring the old mask
    // delivers none.
    while (sigtimedwait(&pipe_set, nullptr, &no_wait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &old_set, nullptr);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal counts as not shown, like status 1; other statuses are the value
    // after ':' of the pressed button.
    if (!WIFEXITED(status))
        return -1;
    // xmessage's own failures (no display it can open, bad arguments) end with status 1.
    return WEXITSTATUS(status) == 1 ? -1 : WEXITSTATUS(status);
}

void to_standard_error(const std::string& title, const std::string& text) {
    std::string line = title + ": " + text;
    if (line.empty() || line.back() != '\n')
        line += '\n';
    const ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
}

}  // namespace

void message_box(const std::string& title, const std::string& text) {
    // Only the failure to show is checked; the OK button's exit status is not used.
    if (run_xmessage(title, text, "OK:" + std::to_string(kMessageYes)) < 0)
        to_standard_error(title, text);
}

bool ask_yes_no(const std::string& title, const std::string& text) {
    const int status = run_xmessage(
        title, text,
        "Yes:" + std::to_string(kMessageYes) + ",No:" + std::to_string(kMessageNo));
    // A shown window answers true only for the Yes status, so closing it or any other status is
    // No.
    if (status < 0) {
        to_standard_error(title, text + " (no display: answered No)");
        return false;
    }
    return status == kMessageYes;
}

bool replace_file(const std::string& path, const std::string& data, int mode) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target = path;
    // The link is resolved so that the temporary file goes beside the real target and the rename
    // replaces the target, not the link.
    if (fs::is_symlink(path, ec)) {
        target = fs::weakly_canonical(path, ec).string();
        if (ec)
            return false;
    }
    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // An existing target must be a regular file writable by this process; a missing one is
    // created.
    if (existed && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For example "/a/b.cfg.tmp-4242-0"; O_EXCL makes a taken name fail with EEXIST, so up to
        // 100 names from the shared counter are tried, EINTR also moving to the next.
        temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    // An explicit mode wins; otherwise an existing target's permission bits are copied, and a new
    // file keeps 0666 less the umask; either way this comes before any data.
    if (mode >= 0)
        ok = ::fchmod(fd, static_cast<mode_t>(mode) & 07777) == 0;
    else if (existed)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // fsync before rename means the new name never points at data not yet on disk.
    ok = ok && write_all(fd, data) && ::fsync(fd) == 0;
    // close runs even after a failure, and its own error also fails the call.
    ok = (::close(fd) == 0) && ok;
    // rename replaces the target in one step; on any failure the temporary file is unlinked and
    // the target stays as it was.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const fs::path folder = fs::path(target).parent_path();
    // A path without a folder part has an empty parent, so the current folder is synced; failure
    // to open or sync it is ignored.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
}  // namespace zul
