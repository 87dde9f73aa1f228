#include "alw/mouse.h"

#include <allegro.h>

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>

#include "zul/format.h"
#include "zul/geometry.h"
#include "zul/log.h"
#include "zul/mouse.h"
#include "zul/thread.h"

namespace alw {
namespace mouse {

namespace {

// The monitor's position; it outlives installs, so a later install starts from it.
Position g_position;
// Read at every pass: start-up sets it after installing.
std::atomic<double> g_sensitivity{1.0};

// Guards g_position, and says whether the readers take it (set while installed). The readers
// hold the shared pointer for the length of one read, so deinstall may drop it at any time.
std::mutex g_mutex_slot;  // guards g_mouse_mutex itself
std::shared_ptr<std::mutex> g_mouse_mutex;

// Owned by the installing thread.
std::unique_ptr<zul::Thread> g_thread;

std::shared_ptr<std::mutex> mouse_mutex() {
    std::lock_guard<std::mutex> lock(g_mutex_slot);
    return g_mouse_mutex;
}

class MouseMonitor : public zul::ThreadTask {
public:
    explicit MouseMonitor(std::shared_ptr<std::mutex> mutex) : mutex_(std::move(mutex)) {}

    void start() override {
        ZUL_LOG_INFO("alw::mouse::mouse_monitor") << "alw::mouse::mouse_monitor() started";
        try {
            do {
                pass();
            } while (!waitForStop(5));
        } catch (const std::exception& e) {
            ZUL_LOG_INFO("alw::mouse::mouse_monitor")
                << zul::Format("alw::mouse::mouse_monitor() catched exception: %1%") % e.what();
        }
        ZUL_LOG_INFO("alw::mouse::mouse_monitor") << "alw::mouse::mouse_monitor() stopped";
    }

private:
    void pass() {
        std::lock_guard<std::mutex> lock(*mutex_);
        const zul::Point pointer = zul::get_mouse_position();
        const zul::Point screenSize = zul::pointer_device().screenSize();
        if (monitor_step(g_position, mouse_x, mouse_y, g_sensitivity.load(), pointer.x, pointer.y,
                         screenSize.x, screenSize.y))
            position_mouse(static_cast<int>(g_position.x), static_cast<int>(g_position.y));
    }

    std::shared_ptr<std::mutex> mutex_;
};

}  // namespace

double scaled_step(int allegro, double kept, double sensitivity) {
    const double step = (allegro - kept) * sensitivity;
    return step >= 0.0 ? std::ceil(step) : std::floor(step);
}

bool monitor_step(Position& kept, int allegroX, int allegroY, double sensitivity, int pointerX,
                  int pointerY, int screenW, int screenH) {
    const double dx = scaled_step(allegroX, kept.x, sensitivity);
    const double dy = scaled_step(allegroY, kept.y, sensitivity);
    if (!zul::Rect(0, 0, screenW, screenH).contains(zul::Point(pointerX, pointerY)))
        return false;
    if (dx == 0.0 && dy == 0.0)
        return false;
    kept.x += dx;
    kept.y += dy;
    return true;
}

void install() {
    if (g_thread)
        return;
    ZUL_LOG_INFO("alw::mouse::install") << "alw::mouse::install()";
    auto mutex = std::make_shared<std::mutex>();
    {
        std::lock_guard<std::mutex> lock(g_mutex_slot);
        g_mouse_mutex = mutex;
    }
    g_thread = std::make_unique<zul::Thread>();
    g_thread->start(std::make_shared<MouseMonitor>(mutex));
}

void deinstall() {
    if (!g_thread)
        return;
    ZUL_LOG_INFO("alw::mouse::deinstall") << "alw::mouse::deinstall()";
    g_thread->stop();
    g_thread.reset();
    std::lock_guard<std::mutex> lock(g_mutex_slot);
    g_mouse_mutex.reset();
}

bool is_installed() { return g_thread != nullptr; }

void set_sensitivity(float sensitivity) { g_sensitivity.store(sensitivity); }

double get_sensitivity() { return g_sensitivity.load(); }

namespace {
// One coordinate for the readers: the kept one while installed, else Allegro's.
int read(double Position::*kept, volatile int& allegro) {
    const std::shared_ptr<std::mutex> mutex = mouse_mutex();
    if (!mutex)
        return allegro;
    std::lock_guard<std::mutex> lock(*mutex);
    return static_cast<int>(g_position.*kept);
}
}  // namespace

int get_x() { return read(&Position::x, mouse_x); }

int get_y() { return read(&Position::y, mouse_y); }

}  // namespace mouse
}  // namespace alw
