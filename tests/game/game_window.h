// Test helper: the window of a running quorvane driven as a player drives it. Clicks and keys go
// through xdotool to the X server of the test (xvfb-run's), the window is read back with
// XGetImage, and what the program writes to its log (at Debug) tells when an input took
// effect. Input to another process cannot be watched arriving: every action is repeated
// until its effect shows, and every wait has an end.
#ifndef QV_TESTS_GAME_GAME_WINDOW_H
#define QV_TESTS_GAME_GAME_WINDOW_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app_shell/game_process.h"
#include "app_shell/x_window.h"
#include "support/command_output.h"

namespace qvtest {

// The pixels of the window, with what the steps ask of them.
struct Shot : WindowShot {
    // Pixels of the colour in the rectangle.
    int count(int x, int y, int w, int h, unsigned color) const {
        int n = 0;
        for (int j = y; j < y + h && j < height; ++j)
            for (int i = x; i < x + w && i < width; ++i)
                n += at(i, j) == color;
        return n;
    }
    // Pixels of the rectangle whose colour passes the test (given red, green, blue).
    int countWhere(int x, int y, int w, int h, const std::function<bool(int, int, int)>& test) const {
        int n = 0;
        for (int j = y; j < y + h && j < height; ++j)
            for (int i = x; i < x + w && i < width; ++i) {
                const unsigned p = at(i, j);
                n += test(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF));
            }
        return n;
    }
    // Pixels of the rectangle that differ from the other shot's.
    int differing(const Shot& other, int x, int y, int w, int h) const {
        int n = 0;
        for (int j = y; j < y + h && j < height && j < other.height; ++j)
            for (int i = x; i < x + w && i < width && i < other.width; ++i)
                n += at(i, j) != other.at(i, j);
        return n;
    }
    // Writes the shot as a binary PPM picture.
    void save(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (unsigned p : pixels) {
            const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
            out.write(rgb, 3);
        }
    }
};

inline void pause_ms(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Polls the condition (every 100 ms) until it holds or the seconds are up.
inline bool wait_for(const std::function<bool()>& condition, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        pause_ms(100);
    }
}

class GameWindow {
public:
    explicit GameWindow(const GameFolder& folder) : folder_(folder) {}

    // Finds the program's window by its title (at most the seconds); false when it never shows.
    bool find(int seconds = 60) {
        return wait_for(
            [this] {
                id_ = first_line_of("xdotool search --name '^Quorvane Project' 2>/dev/null");
                title_ = id_.empty() ? std::string() : first_line_of("xdotool getwindowname " + id_ + " 2>/dev/null");
                return !title_.empty();
            },
            seconds);
    }
    const std::string& id() const { return id_; }

    // An empty shot once the window has gone (the program ended).
    Shot shoot() const {
        // A window that goes while it is read is no error of the test's: Xlib's default
        // handler would end the process.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        Shot shot;
        static_cast<WindowShot&>(shot) = shoot_window(title_, 0);
        return shot;
    }
    // A shot once the condition holds on it; the last one tried when it never does.
    Shot shotWhen(const std::function<bool(const Shot&)>& condition, double seconds = 30) const {
        Shot shot;
        wait_for(
            [&] {
                shot = shoot();
                return shot.width > 0 && condition(shot);
            },
            seconds);
        return shot;
    }

    bool xdo(const std::string& arguments) const {
        return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
    }
    void moveTo(int x, int y) const {
        xdo("mousemove --window " + id_ + " " + std::to_string(x) + " " + std::to_string(y));
        pause_ms(150);
    }
    // A click (the left button unless another is named) at the window's point: moved there
    // (from beside it, so that the widget under it sees the pointer come even when it rested
    // there already), pressed, held a moment, released.
    void click(int x, int y, int button = 1) const {
        moveTo(x + 4, y + 4);
        moveTo(x, y);
        xdo("mousedown " + std::to_string(button));
        pause_ms(150);
        xdo("mouseup " + std::to_string(button));
        pause_ms(100);
    }
    // Keys as xdotool names them, one after another; a name with "ctrl+" holds Ctrl down
    // around the key (the window sees Ctrl go down first, as a player's hand does it).
    void key(const std::string& name) const {
        xdo("windowfocus --sync " + id_);
        const std::string ctrl = "ctrl+";
        if (name.rfind(ctrl, 0) == 0) {
            xdo("keydown Control_L");
            pause_ms(100);
            xdo("key " + name.substr(ctrl.size()));
            pause_ms(100);
            xdo("keyup Control_L");
        } else {
            xdo("key --delay 60 " + name);
        }
        pause_ms(100);
    }
    void type(const std::string& text) const {
        xdo("windowfocus --sync " + id_);
        xdo("type --delay 60 '" + text + "'");
        pause_ms(100);
    }

    // The log as written so far.
    std::string log() const { return folder_.read("logs/logfile.txt"); }
    // How often the text stands in the log.
    int logCount(const std::string& text) const {
        const std::string all = log();
        int n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
            ++n;
        return n;
    }

    // Repeats the action (a click or key the program had no ear for yet is lost) until the
    // condition holds: false when it never does within the tries.
    bool until(const std::function<void()>& action, const std::function<bool()>& condition, int tries = 5,
               double secondsEach = 4) const {
        for (int attempt = 0; attempt < tries; ++attempt) {
            action();
            if (wait_for(condition, secondsEach))
                return true;
        }
        return false;
    }
    // Clicks at the point until the log holds the text once more than before the first click.
    bool clickUntilLogged(int x, int y, const std::string& text, int tries = 5) const {
        const int before = logCount(text);
        return until([&] { click(x, y); }, [&] { return logCount(text) > before; }, tries);
    }
    bool keyUntilLogged(const std::string& name, const std::string& text, int tries = 5) const {
        const int before = logCount(text);
        return until([&] { key(name); }, [&] { return logCount(text) > before; }, tries);
    }

    // Until the condition holds (at most the seconds): every dialog that opens meanwhile is
    // closed with Enter. False when it never does.
    bool answeringDialogs(const std::function<bool()>& condition, double seconds) const {
        return wait_for(
            [&] {
                if (condition())
                    return true;
                const int closed = logCount("handleNow() exit");
                if (logCount("handleNow(dialog=") > closed) {
                    key("Return");
                    wait_for([&] { return logCount("handleNow() exit") > closed; }, 2);
                }
                return false;
            },
            seconds);
    }
    // Clicks at the point until the condition holds, answering the dialogs that come between.
    bool clickAnswering(int x, int y, const std::function<bool()>& condition) const {
        return until([&] { click(x, y); }, [&] { return answeringDialogs(condition, 4); }, 4, 0.5);
    }

private:
    const GameFolder& folder_;
    std::string id_;
    std::string title_;
};

}  // namespace qvtest

#endif
