/*
 * Installs a crash handler and holds the reporter's whole run. On a fatal signal or an uncaught
 * exception, the handler writes a dump and starts this program again as a reporter.
 * setup_exception_handler fills the shared CrashState with every path, text and argument ahead of
 * time, because the signal handler may use only calls allowed in a signal handler, on prepared
 * memory. The terminate handler stores the exception's text there and aborts, so the same signal
 * path writes that text into the dump. The reporter process waits for the game to end, restores
 * the desktop mode, asks the player, packs the files and uploads them.
 */
#include "app/crash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/common/end_turn.h"
#include "app/common/quorvane_config.h"
#include "app/common/version.h"
#include "app/desktop_mode.h"
#include "app/startup.h"
#include "bserver/curl_request.h"
#include "zul/compressed_file.h"
#include "zul/log.h"
#include "zul/lzma_binding.h"
#include "zul/platform.h"
#include "zul/thread.h"

// The process environment, which execve passes unchanged to the reporter.
extern char** environ;

const char* const kCrashReportSwitch = "--crash-report";

namespace {

constexpr const char* kReportPath = "logs/crash.report";
constexpr const char* kDumpPath = "logs/crash.dmp";
constexpr const char* kFileListPath = "logs/crash.report.files";
// The web service's default host (QVBS_HOST) and its site, for the texts of the reporter.
constexpr const char* kReportHost = "localhost:8443";
constexpr const char* kReportSite = "https://localhost:8443/";
constexpr const char* kTitle = "Quorvane Project";

// crash_handler handles each of these. SIGABRT also covers the abort that follows an uncaught
// exception.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The size of each thread's alternate stack, which lets the handler run even when the fault is an
// overflow of the thread's own stack.
constexpr std::size_t kSignalStackSize = 64 * 1024;
constexpr std::size_t kTextSize = 512;

// Everything the handler uses is made ready here, before any crash.
struct CrashState {
    // installed makes setup's preparation run once. handling lets only the first crash write a
    // dump and start a reporter. lockHandle is the lock descriptor the reporter inherits, or -1
    // for none.
    std::atomic<bool> installed{false};
    std::atomic<bool> handling{false};
    std::atomic<int> lockHandle{-1};
    char dumpPath[4096] = {};
    char exePath[4096] = {};
    char pidText[24] = {};
    char version[128] = {};
    char lockText[24] = {};
    char saveName[kTextSize] = {};
    char desktopMode[24] = {};  // the desktop's size while a full-screen mode is set, else ""
    char reason[kTextSize] = {};  // the uncaught exception's text, when there was one
    // The reporter's command line: program, switch, pid, lock, save name, desktop size and the
    // terminating null. Each entry points into the buffers above, so nothing is built during a
    // crash.
    char* argv[7] = {};
};

CrashState g_crash;

// --- async-signal-safe writing -----------------------------------------------------------

void put(int fd, const char* text) {
    // Counts the length and writes in its own loop, because strlen and stdio are not used in the
    // handler. A partial write continues from where it stopped; an error or a zero-byte write
    // gives up silently.
    std::size_t length = 0;
    while (text[length])
        ++length;
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void put_number(int fd, unsigned long long value, unsigned base) {
    char digits[32];
    // Fills digits from the end of the buffer backwards, and the i > 2 limit leaves room for the
    // "0x" prefix. For example, 255 in base 16 gives "ff", then "0xff". The do-while still writes
    // one digit for 0.
    int i = 31;
    digits[i] = '\0';
    do {
        const unsigned d = static_cast<unsigned>(value % base);
        digits[--i] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value && i > 2);
    if (base == 16) {
        digits[--i] = 'x';
        digits[--i] = '0';
    }
    put(fd, digits + i);
}

const char* signal_name(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void copy_text(char* target, std::size_t size, const char* source) {
    // Copies at most size - 1 characters and always terminates the target. A null source gives an
    // empty text.
    std::size_t i = 0;
    for (; source && source[i] && i + 1 < size; ++i)
        target[i] = source[i];
    target[i] = '\0';
}

void write_dump(int sig, const siginfo_t* info) {
    // With mode 0600 only the user can read the dump, and O_TRUNC replaces a dump from an earlier
    // crash.
    const int fd = ::open(g_crash.dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    put(fd, "Quorvane crash dump\nversion: ");
    put(fd, g_crash.version);
    put(fd, "\nsignal: ");
    put_number(fd, static_cast<unsigned>(sig), 10);
    put(fd, " (");
    put(fd, signal_name(sig));
    put(fd, ")\naddress: ");
    put_number(fd, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
    put(fd, "\ncode: ");
    put_number(fd, static_cast<unsigned>(info ? info->si_code : 0), 10);
    put(fd, "\nprocess: ");
    put(fd, g_crash.pidText);
    put(fd, "\nthread: ");
    put_number(fd, static_cast<unsigned long long>(::syscall(SYS_gettid)), 10);
    if (g_crash.reason[0]) {
        put(fd, "\nuncaught exception: ");
        put(fd, g_crash.reason);
    }
    put(fd, "\nbacktrace:\n");
    void* frames[64];
    // backtrace_symbols_fd writes straight to the descriptor without allocating.
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

void start_reporter() {
    const int lock = g_crash.lockHandle.load();
    if (lock >= 0) {
        // Clearing FD_CLOEXEC lets the reporter inherit the single-instance lock across execve.
        const int flags = ::fcntl(lock, F_GETFD);
        if (flags >= 0)
            ::fcntl(lock, F_SETFD, flags & ~FD_CLOEXEC);
    }
    // The save name is copied at crash time, so the reporter gets the game that was running then.
    copy_text(g_crash.saveName, sizeof g_crash.saveName, current_save_name.c_str());
    // _Fork does not run fork handlers, so it may be called from a signal handler.
    const pid_t pid = ::_Fork();
    if (pid == 0) {
        // The child inherits the handler's signal mask, which blocks the crash signal, so the mask
        // is cleared. setsid gives the reporter a session of its own, and 127 is the exit code if
        // execve fails.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        ::execve(g_crash.exePath, g_crash.argv, environ);
        ::_exit(127);
    }
}

void crash_handler(int sig, siginfo_t* info, void*) {
    // exchange lets only one crash produce the dump and the reporter, even across several threads
    // or a fault inside the handler. Later crashes go straight to the default action.
    if (!g_crash.handling.exchange(true)) {
        // Nothing here may allocate, lock or talk to the display: the dump, the reporter,
        // then the signal's default action. What a crashed game leaves behind is undone
        // outside the signal: the display connection, its grabs and a DGA mode by the X
        // server as the connection closes, a full-screen video mode by the reporter.
        write_dump(sig, info);
        start_reporter();
    }
    // The default action is restored and the signal unblocked, since it is blocked while its
    // handler runs, so raise ends the process with that signal. _exit(128 + sig) is reached only
    // if raise does not end it; SIGSEGV would give 139.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(sig, &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

void terminate_handler() {
    try {
        // Rethrowing the current exception is how its what() is reached. With no current
        // exception, no reason is recorded.
        if (std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::exception& e) {
        copy_text(g_crash.reason, sizeof g_crash.reason, e.what());
    } catch (...) {
        copy_text(g_crash.reason, sizeof g_crash.reason, "unknown exception");
    }
    // abort raises SIGABRT, so crash_handler writes the stored reason into the dump.
    std::abort();
}

// --- the reporter ------------------------------------------------------------------------

bool ends_with_nocase(const std::string& text, const std::string& end) {
    // An empty ending never matches. For example, "2_logfile.txt" and "LOGFILE.TXT" both end with
    // "logfile.txt".
    if (end.empty() || end.size() > text.size())
        return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Entries of a folder (folder + "/" + name) whose name ends with one of the endings, sorted.
void add_matching(const std::string& folder, const std::vector<std::string>& endings,
                  std::vector<std::string>& files) {
    std::error_code error;
    std::vector<std::string> found;
    // The error_code overloads make a missing or unreadable folder yield no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        const std::string name = entry.path().filename().string();
        for (const std::string& end : endings)
            if (ends_with_nocase(name, end)) {
                found.push_back(folder + "/" + name);
                break;
            }
    }
    // Each folder's entries are sorted on their own, and the folders keep the order of the calls.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

bool read_whole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that opens but fails mid-read counts as unreadable; reaching the end of the file does
    // not.
    return !in.bad();
}

}  // namespace

void install_thread_crash_stack() {
    // The stack is switched off before its memory goes with the thread.
    struct AlternateStack {
        std::unique_ptr<char[]> memory;
        // The destructor body runs before the memory member is destroyed, so the stack is switched
        // off before it is freed.
        ~AlternateStack() {
            if (!memory)
                return;
            stack_t off = {};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
    };
    thread_local AlternateStack stack;
    // thread_local makes this run once per thread; later calls on the same thread return here.
    if (stack.memory)
        return;
    stack.memory.reset(new char[kSignalStackSize]);
    stack_t alternate = {};
    alternate.ss_sp = stack.memory.get();
    alternate.ss_size = kSignalStackSize;
    ::sigaltstack(&alternate, nullptr);
}

void set_crash_lock_handle(int handle) { g_crash.lockHandle = handle; }

void set_crash_desktop_mode(int width, int height) {
    // A size that is not positive in both parts gives an empty text, which the reporter then
    // receives as its desktop size argument.
    const std::string text = width > 0 && height > 0 ? desktop_mode_text(width, height) : "";
    copy_text(g_crash.desktopMode, sizeof g_crash.desktopMode, text.c_str());
}

bool setup_exception_handler() {
    if (!g_crash.installed.exchange(true)) {
        // Paths and the reporter's command line are fixed now: the handler builds nothing.
        std::error_code error;
        const std::string dump = std::filesystem::absolute(kDumpPath, error).string();
        copy_text(g_crash.dumpPath, sizeof g_crash.dumpPath, dump.c_str());
        // readlink does not terminate its text, and a failed call (-1) leaves an empty path.
        const ssize_t n = ::readlink("/proc/self/exe", g_crash.exePath, sizeof g_crash.exePath - 1);
        g_crash.exePath[n > 0 ? n : 0] = '\0';
        copy_text(g_crash.pidText, sizeof g_crash.pidText, std::to_string(::getpid()).c_str());
        copy_text(g_crash.version, sizeof g_crash.version, game_version_full().c_str());
        g_crash.argv[0] = g_crash.exePath;
        g_crash.argv[1] = const_cast<char*>(kCrashReportSwitch);
        g_crash.argv[2] = g_crash.pidText;
        g_crash.argv[3] = g_crash.lockText;
        g_crash.argv[4] = g_crash.saveName;
        g_crash.argv[5] = g_crash.desktopMode;
        g_crash.argv[6] = nullptr;
        // backtrace loads its unwinder on first use: never inside the handler.
        void* frames[4];
        ::backtrace(frames, 4);
        std::set_terminate(terminate_handler);
        // Every task thread (render, clocks, workers) gets its alternate stack as it starts.
        zul::set_thread_start_hook(install_thread_crash_stack);
    }
    // This runs on every call because the lock handle may be set between calls, and the signal
    // handlers are put back each time as well.
    copy_text(g_crash.lockText, sizeof g_crash.lockText,
              std::to_string(g_crash.lockHandle.load()).c_str());
    install_thread_crash_stack();
    struct sigaction action = {};
    action.sa_sigaction = crash_handler;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK runs the handler on the alternate stack. Without SA_NODEFER, the signal stays
    // blocked while the handler runs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int sig : kCrashSignals)
        ::sigaction(sig, &action, nullptr);
    return true;
}

namespace qvx {
namespace bugtrap {

bool make_crash_report(std::string& path, const std::string& save_name) {
    std::vector<std::string> files;
    if (::access(kDumpPath, F_OK) == 0)
        files.push_back(kDumpPath);
    add_matching("logs", {"logfile.txt"}, files);
    add_matching("config", {"options.xml", "config.ini"}, files);
    std::vector<std::string> saves = {"autosave.sav"};
    // Only the file-name part of save_name is kept, and "." and ".." are refused, so the match
    // stays inside "saves".
    const std::string saveFile = std::filesystem::path(save_name).filename().string();
    if (!saveFile.empty() && saveFile != "." && saveFile != "..")
        saves.push_back(saveFile);
    add_matching("saves", saves, files);
    {
        std::string list;
        for (const std::string& file : files)
            list += file + "\n";
        // The list goes first in the report, and only when it could be written.
        if (zul::platform::replace_file(kFileListPath, list))
            files.insert(files.begin(), kFileListPath);
    }
    std::vector<std::string> contents;
    for (const std::string& file : files) {
        std::string bytes;
        // A file that cannot be read is left out of the report but is still named in the list.
        if (!read_whole(file, bytes))
            continue;
        std::error_code error;
        ZUL_LOG_INFO("qvx::bugtrap::make_crash_report")
            << "Adding file to report -> " << std::filesystem::absolute(file, error).string();
        contents.push_back(std::move(bytes));
    }
    if (contents.empty())
        return false;
    CompressedFile report(kReportPath);
    bool ok = true;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // Because ok is tested after the call, every block is written even after a failure. The
        // third argument is false only for the first block.
        ok = report.write(contents[i].data(), static_cast<std::uint32_t>(contents[i].size()), i > 0) && ok;
        ZUL_LOG_INFO("qvx::bugtrap::make_crash_report") << "Packing result -> " << (ok ? 1 : 0);
    }
    if (!ok)
        return false;
    std::error_code error;
    path = std::filesystem::absolute(kReportPath, error).string();
    ZUL_LOG_INFO("qvx::bugtrap::make_crash_report") << "Report created -> " << path;
    return true;
}

}  // namespace bugtrap
}  // namespace qvx

int run_crash_reporter(int argc, char** argv) {
    // argv begins after the switch: the pid and the lock, then an optional save name and desktop
    // size. Fewer than two arguments gives exit code 2.
    if (argc < 2)
        return 2;
    const pid_t game = static_cast<pid_t>(std::atoi(argv[0]));
    const int lock = std::atoi(argv[1]);
    const std::string saveName = argc > 2 ? argv[2] : "";
    // Marks the lock close-on-exec so nothing the reporter starts inherits it. The umask 077 below
    // leaves the report readable only by the user. The wait below ends after at most 600 × 50 ms
    // (30 seconds), even if the game lives on.
    if (lock >= 0)
        ::fcntl(lock, F_SETFD, FD_CLOEXEC);
    ::umask(077);
    // The game is this process's parent: it has ended when another process adopted us.
    for (int waited = 0; ::getppid() == game && waited < 600; ++waited)
        ::usleep(50 * 1000);
    int width = 0;
    int height = 0;
    if (argc > 3 && parse_desktop_mode(argv[3], width, height))
        restore_desktop_mode(width, height);
    // The lock is still held while the question is open, so a second game cannot start.
    const bool send = zul::platform::ask_yes_no(
        kTitle, std::string("Error! Send report to ") + kReportHost + "?");
    if (!send) {
        if (lock >= 0)
            ::close(lock);
        return 0;
    }
    bool sent = false;
    // If the compression library does not start, the lock is closed and nothing is shown.
    if (zul::init_lzma_library()) {
        std::string reportPath;
        const bool made = qvx::bugtrap::make_crash_report(reportPath, saveName);
        // The lock is freed once the report is packed, before the upload.
        if (lock >= 0)
            ::close(lock);
        if (made) {
            // A fresh default configuration is put in place before the upload.
            configuration = std::make_shared<QuorvaneConfig>();
            sent = bserver::bugtrap_upload(game_version(), reportPath).isSuccess();
        }
        deinit_lzma_library();
        zul::platform::message_box(
            kTitle, sent ? std::string("Thank you!")
                         : std::string("Upload failed! Please report this problem at ") +
                               kReportSite + ".");
    } else if (lock >= 0) {
        ::close(lock);
    }
    return 0;
}
