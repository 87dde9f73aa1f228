// The thin layer between the support library and the operating system (POSIX and X11 here).
// Everything that would be a Win32 call elsewhere lives behind these few functions.
#ifndef ZUL_PLATFORM_H
#define ZUL_PLATFORM_H

#include <string>
#include <vector>

namespace zul {
namespace platform {

// --- Single-instance lock -------------------------------------------------------------------

// A lock handle: an open file descriptor, or kInvalidLock.
using LockHandle = int;
constexpr LockHandle kInvalidLock = -1;

// The per-user folder that holds the instance lock files: $XDG_RUNTIME_DIR when it is a
// private folder of this user, else "<cache folder>/quorvane" (created with mode 0700).
// Answers an empty string when no such folder can be found or made.
std::string instance_lock_folder();

// The lock file that stands for a mutex name. Bytes other than letters, digits, '.', '-' and
// '_' are written as %XX, so different names never share a file; very long names are cut
// and get a hash of the whole name.
std::string instance_lock_path(const std::string& name);

// Opens (creating when missing) the lock file of the name; kInvalidLock on failure.
// The descriptor is close-on-exec and a symbolic link at the path is refused.
LockHandle open_instance_lock(const std::string& name);

// Tries to take the exclusive lock without waiting. The kernel frees it when the holder's
// last descriptor closes, also when the process dies.
bool try_lock_instance(LockHandle handle);
void unlock_instance(LockHandle handle);
void close_instance_lock(LockHandle handle);

// --- Programs --------------------------------------------------------------------------------

// Starts a program found on PATH with the given arguments (argv[0] is the program), in a
// session of its own, without a shell and without waiting for it. A helper thread reaps it.
// On failure answers false and puts the reason into error.
bool spawn_detached(const std::vector<std::string>& argv, std::string& error);

// --- Message boxes -------------------------------------------------------------------------

// The answers of ask_yes_no's window: Yes is this exit status, anything else is No.
constexpr int kMessageYes = 101;
constexpr int kMessageNo = 102;

// Shows text in a window titled title with one OK button and waits until it is closed. The
// window is xmessage's, run without a shell; the text reaches it on its standard input, so no
// character of it is ever read as an option. Without a display (or without xmessage) the text
// goes to standard error instead.
void message_box(const std::string& title, const std::string& text);

// Asks text with the buttons Yes and No and waits for the answer: true only for Yes. Closing
// the window, a failure to show it and a missing display all answer No (the text then goes to
// standard error).
bool ask_yes_no(const std::string& title, const std::string& text);

// --- Files -----------------------------------------------------------------------------------

// Replaces the file at path by data without ever leaving a half-written file there: the data
// goes to a new file beside it, is flushed to disk and then renamed over the old one. A
// symbolic link at path is followed and its target replaced. On failure the old file is
// untouched, nothing stays behind, and the answer is false. A mode (such as 0600 for a file
// that holds a login) is given to the new file before its bytes go in, whether it replaces a
// file or not; without one a replaced file keeps its mode and a new one gets the usual.
bool replace_file(const std::string& path, const std::string& data, int mode = -1);

}  // namespace platform
}  // namespace zul

#endif
