// System services: the single-instance guard and the process-wide sleep.
#ifndef ZUL_SYSTEM_H
#define ZUL_SYSTEM_H

#include <atomic>
#include <cstdint>
#include <string>

#include "zul/platform.h"

namespace zul {

// Tells whether another copy of the program already runs: the first process to acquire a
// name owns it until it ends (or dies) and the guard is released.
class InstanceMutex {
public:
    explicit InstanceMutex(const std::string& name);
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // Takes the name when nobody holds it. Only the first call does anything.
    void acquire();
    // True until this process owns the name.
    bool alreadyRunning() const { return alreadyRunning_; }
    const std::string& name() const { return name_; }
    // The open lock file (kInvalidLock before acquire or when it could not be opened). The
    // lock lives as long as any copy of this descriptor: a child process that inherits it
    // keeps the name taken after this process has gone.
    platform::LockHandle handle() const { return handle_; }

private:
    bool alreadyRunning_ = true;
    platform::LockHandle handle_ = platform::kInvalidLock;
    std::string name_;
};

namespace system {

using SleepFunction = void (*)(std::uint32_t milliseconds);

// The routine behind sleep; chosen once at start-up by one of the setters below, before any
// thread that sleeps is started. Until then it returns at once.
extern std::atomic<SleepFunction> g_sleep_function;

// Waits the given number of milliseconds the way the chosen method does.
void sleep(std::uint32_t milliseconds);

void set_sleep_method_none();     // returns at once
void set_sleep_method_allegro();  // Allegro's rest, through the hook below
void set_sleep_method_win32();    // a plain thread sleep of the given milliseconds
void set_sleep_method_libc();     // the C library's nanosleep

// The support library does not link Allegro: the program gives it Allegro's rest here once
// Allegro is up. The "ALLEGRO" method calls whatever the hook holds at the time of each sleep
// and returns at once while it is empty (as rest does without Allegro's timer).
void set_allegro_rest_hook(SleepFunction rest);

}  // namespace system
}  // namespace zul

#endif
