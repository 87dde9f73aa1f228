/*
 * Holds the single-instance lock behind InstanceMutex and a process-wide sleep that dispatches
 * through an atomic function pointer. The set_sleep_method functions log and store one of four
 * sleepers, starting with one that returns at once. sleep always calls the one stored last.
 */
#include "zul/system.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "zul/log.h"

namespace zul {

InstanceMutex::InstanceMutex(const std::string& name) : name_(name) {}

InstanceMutex::~InstanceMutex() {
    // Only the holder of the lock releases it; the descriptor is closed either way.
    if (!alreadyRunning_)
        platform::unlock_instance(handle_);
    if (handle_ != platform::kInvalidLock)
        platform::close_instance_lock(handle_);
}

void InstanceMutex::acquire() {
    // Once a descriptor is open, later calls return at once, so a failed lock attempt is not
    // retried.
    if (handle_ != platform::kInvalidLock)
        return;
    handle_ = platform::open_instance_lock(name_);
    if (handle_ != platform::kInvalidLock && platform::try_lock_instance(handle_))
        alreadyRunning_ = false;
}

namespace system {

namespace {

void sleep_none(std::uint32_t) {}

std::atomic<SleepFunction> g_allegro_rest{nullptr};

void sleep_allegro(std::uint32_t milliseconds) {
    // Until set_allegro_rest_hook stores a hook this sleeper returns at once; the release store
    // pairs with this acquire load.
    if (SleepFunction rest = g_allegro_rest.load(std::memory_order_acquire))
        rest(milliseconds);
}

void sleep_thread(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void sleep_libc(std::uint32_t milliseconds) {
    struct timespec left;
    left.tv_sec = static_cast<time_t>(milliseconds / 1000);
    // 1500 ms gives 1 s and 500000000 ns; nanosleep writes the remainder into left, so an
    // interrupted sleep resumes for what is left.
    left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::atomic<SleepFunction> g_sleep_function{&sleep_none};

void sleep(std::uint32_t milliseconds) { g_sleep_function.load(std::memory_order_acquire)(milliseconds); }

void set_sleep_method_none() {
    ZUL_LOG_INFO("zul::system::set_sleep_method_none") << "set_sleep_method_none() -> no sleep";
    g_sleep_function.store(&sleep_none, std::memory_order_release);
}

void set_sleep_method_allegro() {
    ZUL_LOG_INFO("zul::system::set_sleep_method_allegro") << "set_sleep_method_allegro() -> allegro rest";
    g_sleep_function.store(&sleep_allegro, std::memory_order_release);
}

void set_sleep_method_win32() {
    ZUL_LOG_INFO("zul::system::set_sleep_method_win32") << "set_sleep_method_win32() -> win32 sleep";
    g_sleep_function.store(&sleep_thread, std::memory_order_release);
}

void set_sleep_method_libc() {
    ZUL_LOG_INFO("zul::system::set_sleep_method_libc")
        << "set_sleep_method_libc() -> libc (standard c library) sleep";
    g_sleep_function.store(&sleep_libc, std::memory_order_release);
}

void set_allegro_rest_hook(SleepFunction rest) { g_allegro_rest.store(rest, std::memory_order_release); }

}  // namespace system
}  // namespace zul
