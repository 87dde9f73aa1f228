// Crash reports.
//
// setup_exception_handler puts one handler on SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (run
// on an alternate stack) and a terminate handler for exceptions that nothing caught. The
// handler runs once and only calls async-signal-safe functions: it writes "logs/crash.dmp"
// (the signal, the faulting address, the thread, the build and a backtrace), hands the
// single-instance lock to a reporter process (this program started again with
// kCrashReportSwitch), and lets the process end by the signal's default action: the game always
// ends with the crash signal. deinit_game is not run; the X server drops the display connection
// with its grabs, and the reporter puts back the desktop's video mode that a full-screen game
// had switched away from.
//
// The reporter waits for the game to end, asks whether to send a report and, on Yes, packs the
// dump, the log, the configuration and options and the saves of the game into
// "logs/crash.report" (mode 0600, never a profile), frees the lock, uploads the report and says
// how that went. While it asks, the lock is still held, so no second copy starts.
#ifndef QV_APP_CRASH_H
#define QV_APP_CRASH_H

#include <string>

// The reporter's switch: quorvane --crash-report <game pid> <lock descriptor> [save name
// [desktop size]].
extern const char* const kCrashReportSwitch;

// Installs the handlers (again after Allegro's X11 driver put its own) and prepares everything
// the handler needs; answers true.
bool setup_exception_handler();
// The descriptor of the single-instance lock that the reporter inherits (-1: none).
void set_crash_lock_handle(int handle);
// The desktop's size while the game holds a full-screen mode (the reporter switches back to it
// after a crash); 0, 0 once the desktop's mode is back.
void set_crash_desktop_mode(int width, int height);
// Installs this thread's alternate signal stack, once per thread: setup_exception_handler gives
// the calling thread one and makes every task thread (zul::Thread) install its own as it
// starts. Allegro's own threads have none.
void install_thread_crash_stack();

namespace qvx {
namespace bugtrap {

// Packs the report from the working directory: "logs/crash.report.files" (the list), then
// "logs/crash.dmp", every "logs/*logfile.txt", "config/*options.xml" and "config/*config.ini"
// and "saves/*autosave.sav" plus the save named save_name (file-name part, letter case
// ignored), each file one compressed block. True when at least one file was packed and every
// block was written; path then holds the report's absolute path.
bool make_crash_report(std::string& path, const std::string& save_name);

}  // namespace bugtrap
}  // namespace qvx

// The reporter's whole run (argv after the switch); the process exit code.
int run_crash_reporter(int argc, char** argv);

#endif
