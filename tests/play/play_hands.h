// Test helper: the play screen of two_fords in the program's window with a player's hands on a
// thread of their own (xdotool keys and clicks), while the test's thread runs the frames as
// the render thread does: a key or click that opens a modal dialog runs the dialog's frames
// inside the frame that heard it, and the hands wait for it on the screen.
#ifndef QV_TESTS_PLAY_PLAY_HANDS_H
#define QV_TESTS_PLAY_PLAY_HANDS_H

#include <atomic>
#include <filesystem>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "alw/pixels.h"
#include "alw/pointer_input.h"
#include "alw/ui_manager.h"
#include "alw/menu.h"
#include "app/common/army_move.h"
#include "app/common/services.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/shell_services.h"
#include "zul/geometry.h"
#include "zul/ticker.h"
#include "app_states/play_fixture.h"
#include "frame_reads.h"

namespace qvtest {

// The program's display door that also keeps every pop-up text shown.
class RecordingDisplay : public game::ShellDisplayService {
public:
    void showPopupText(const std::string& text) override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            texts_.push_back(text);
        }
        game::ShellDisplayService::showPopupText(text);
    }
    std::vector<std::string> texts() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return texts_;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& text : texts())
            n += text.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex_);
        texts_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

// Runs on the render thread inside every frame, modal ones included (which hold the scene
// mutex throughout, so the hands' thread never takes it): the number of dialog layers, the
// frames counted, and a copy of the screen when the hands ask for one.
class ScreenWatch : public zul::Ticker {
public:
    explicit ScreenWatch(alw::SceneManager& scene) : scene_(scene) {}
    void tick() override {
        layers = scene_.getUIManagerCount();
        const auto top = scene_.getUIManager();
        alw::AllegroDialogBase* blocking = top ? top->getBlockingDialog() : nullptr;
        {
            // Its kind is read here, while it lives: the hands' thread may look after it went.
            std::lock_guard<std::mutex> guard(mutex_);
            dialog_ = blocking;
            dialogKind_ = blocking ? &typeid(*blocking) : nullptr;
        }
        const auto menus = scene_.getMenuManager();
        if (const MENU_PLAYER* player = menus ? menus->getOpenPlayer() : nullptr) {
            std::lock_guard<std::mutex> guard(mutex_);
            menuX_ = player->x;
            menuY_ = player->y;
            menuW_ = player->w;
            menuH_ = player->h;
            menuItemH_ = player->size > 0 ? (player->h - 2) / player->size : 0;
            menuOpen = true;
        } else {
            menuOpen = false;
        }
        if (wanted) {
            std::lock_guard<std::mutex> guard(mutex_);
            shot_.reset(create_bitmap_ex(24, SCREEN_W, SCREEN_H));
            blit(screen, shot_.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
            wanted = false;
            ++shots;
        }
        ++frames;
    }
    // The screen as the next frame finds it (empty when no frame comes within 10 s).
    alw::albitmap grab() {
        const int before = shots;
        wanted = true;
        if (!wait_until([&] { return shots > before; }, 10000))
            return alw::albitmap();
        std::lock_guard<std::mutex> guard(mutex_);
        alw::albitmap copy(create_bitmap_ex(24, shot_.get()->w, shot_.get()->h));
        blit(shot_.get(), copy.get(), 0, 0, 0, 0, shot_.get()->w, shot_.get()->h);
        return copy;
    }

    // The blocking dialog on the top layer when it is of the kind T exactly, else null.
    template <class T>
    T* dialog() {
        std::lock_guard<std::mutex> guard(mutex_);
        return dialogKind_ && *dialogKind_ == typeid(T) ? static_cast<T*>(dialog_) : nullptr;
    }
    // The blocking dialog on the top layer (null: none); only to compare, never to use.
    const void* dialogAddress() {
        std::lock_guard<std::mutex> guard(mutex_);
        return dialog_;
    }

    // The open pop-up menu's item, its corners inclusive (as the last frame with a menu open
    // saw it).
    zul::Rect menuItem(int index) {
        std::lock_guard<std::mutex> guard(mutex_);
        const int top = menuY_ + 1 + menuItemH_ * index;
        return zul::Rect(menuX_, top, menuX_ + menuW_ - 1, top + menuItemH_ - 1);
    }
    // The open pop-up menu's whole box, its frame included, its corners inclusive.
    zul::Rect menuBox() {
        std::lock_guard<std::mutex> guard(mutex_);
        return zul::Rect(menuX_, menuY_, menuX_ + menuW_ - 1, menuY_ + menuH_ - 1);
    }

    std::atomic<std::size_t> layers{0};
    std::atomic<int> frames{0};
    std::atomic<bool> menuOpen{false};

private:
    alw::SceneManager& scene_;
    std::mutex mutex_;
    std::atomic<bool> wanted{false};
    std::atomic<int> shots{0};
    alw::albitmap shot_;
    alw::AllegroDialogBase* dialog_ = nullptr;
    const std::type_info* dialogKind_ = nullptr;
    int menuX_ = 0;
    int menuY_ = 0;
    int menuW_ = 0;
    int menuH_ = 0;
    int menuItemH_ = 0;
};

class PlayHands : public PlayScreen {
protected:
    void SetUp() override {
        PlayScreen::SetUp();
        displayInstalled_ = std::make_unique<qvx::ScopedDisplayService>(display_);
        watch_ = std::make_unique<ScreenWatch>(scene());
        scene().addTicker(watch_.get());
        scene().addTicker(&reads_);
    }
    void TearDown() override {
        xdo("keyup Control_L keyup Shift_L");
        scene().removeTicker(&reads_);
        scene().removeTicker(watch_.get());
        // Its picture goes before Allegro does.
        watch_.reset();
        displayInstalled_.reset();
        PlayScreen::TearDown();
    }

    // Runs frames on this thread until the hands are done (at most the limit), then a few
    // more so that what they did is drawn. The door, when given, runs first on this thread, as
    // the render thread runs a menu's entry (a modal dialog runs its own frames).
    void withHands(const std::function<void()>& hands, int limitMs = 90000,
                   const std::function<void()>& door = nullptr) {
        std::atomic<bool> done{false};
        qvx::play_screen().doFrame();
        const std::size_t before = layers();
        std::thread player([&] {
            [&] {
                ASSERT_TRUE(xdo("windowfocus --sync " + window_id()));
                hands();
            }();
            // Hands that failed half-way leave a dialog open: the program is ended, which
            // closes it, so that the test's thread comes back.
            if (!wait_until([&] { return layers() <= before; }, 10000)) {
                ADD_FAILURE() << "a dialog was left open";
                app_->setFinished();
            }
            done = true;
        });
        if (door) {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            door();
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done && std::chrono::steady_clock::now() < end) {
            qvx::play_screen().doFrame();
            sleep_ms(5);
        }
        EXPECT_TRUE(done) << "the hands did not finish";
        player.join();
        for (int i = 0; i < 3; ++i)
            qvx::play_screen().doFrame();
    }

    // --- For the hands' thread ---
    std::size_t layers() const { return watch_->layers; }
    // The blocking dialog of the kind (exactly) once it is on top and has been drawn a few
    // times; null when none comes within 10 s.
    template <class T>
    T* waitFor() {
        wait_until([&] { return watch_->dialog<T>() != nullptr; }, 10000);
        settle();
        return watch_->dialog<T>();
    }
    // The dialog on top, to compare only (it may be gone by now).
    const void* top() const { return watch_->dialogAddress(); }
    bool noDialog() const { return top() == nullptr; }
    // A modal dialog is up (more layers than at the start) and has been drawn a few times.
    bool waitForDialog(std::size_t base) {
        if (!wait_until([&] { return layers() > base; }, 10000))
            return false;
        return settle();
    }
    bool waitForClose(std::size_t base) { return wait_until([&] { return layers() <= base; }, 10000) && settle(); }
    bool settle(int count = 4) {
        const int seen = watch_->frames;
        return wait_until([&] { return watch_->frames > seen + count; }, 10000);
    }
    // Ctrl with the key, pressed again (at most four times) until its command shows. The left
    // Ctrl is held until then: a letter carries its control code, but the bar knows the other
    // keys' chords only by the Ctrl held when a frame reads them.
    bool ctrlKey(const std::string& name, const std::function<bool()>& shown) {
        bool done = false;
        for (int attempt = 0; attempt < 4 && !done; ++attempt) {
            if (!xdo("keydown Control_L") || !wait_until([] { return ctrl_held.load(); }, 5000) ||
                !xdo("key " + name)) {
                xdo("keyup Control_L");
                return false;
            }
            done = wait_until(shown, 4000);
            if (!xdo("keyup Control_L") || !wait_until([] { return !ctrl_held.load(); }, 5000))
                return false;
        }
        return done;
    }
    // Ctrl with the key that opens a modal dialog over `base` layers.
    bool ctrlKeyOpens(const std::string& name, std::size_t base) {
        return ctrlKey(name, [&] { return layers() > base; }) && settle();
    }
    void type(const std::string& text) { ASSERT_TRUE(xdo("type --delay 60 '" + text + "'")); }
    void key(const std::string& keys) { ASSERT_TRUE(xdo("key --delay 40 " + keys)); }
    // The pointer brought onto the point and seen there by frames, then the button (X's 1 the
    // left, 3 the right) pressed and held until frames have run with it down (a frame reads the
    // buttons once: at a few frames a second a shorter press falls between two frames and is
    // never heard), then released.
    void click(const zul::Point& at, int button = 1) {
        const int held = button == 3 ? 2 : 1;
        ASSERT_TRUE(move_pointer(at.x, at.y));
        settle(2);
        ASSERT_TRUE(xdo("mousedown " + std::to_string(button)));
        ASSERT_TRUE(wait_until([held] { return (mouse_b & held) != 0; }, 5000));
        settle(2);
        ASSERT_TRUE(xdo("mouseup " + std::to_string(button)));
        ASSERT_TRUE(wait_until([held] { return (mouse_b & held) == 0; }, 5000));
        settle();
    }
    // The button of the bar below the map (0 "File", 1 "Game", 2 "Options", 3 "Help") clicked
    // until its menu opens.
    void openBarMenu(int button) {
        const zul::Point bar = get_resolution_config()->gameMenuPos;
        for (int attempt = 0; attempt < 3 && !watch_->menuOpen; ++attempt) {
            click({bar.x + button * 66 + 30, bar.y + 7});
            wait_until([&] { return watch_->menuOpen.load(); }, 3000);
        }
        ASSERT_TRUE(watch_->menuOpen) << "the menu of the bar's button " << button;
        ASSERT_TRUE(settle());
    }
    // The open menu's item, its corners inclusive.
    zul::Rect menuItem(int index) const { return watch_->menuItem(index); }
    zul::Rect menuBox() const { return watch_->menuBox(); }
    // The bar's menu opened, then its entry clicked.
    void chooseFromBar(int button, int entry) {
        ASSERT_NO_FATAL_FAILURE(openBarMenu(button));
        const zul::Rect item = menuItem(entry);
        click({(item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2});
    }
    // The open menu closed with Esc (pressed again while it stays open).
    void closeMenu() {
        for (int attempt = 0; attempt < 3 && watch_->menuOpen; ++attempt) {
            key("Escape");
            wait_until([&] { return !watch_->menuOpen.load(); }, 3000);
        }
        ASSERT_FALSE(watch_->menuOpen) << "the menu stays open";
        ASSERT_TRUE(settle());
    }
    // Pixels in the tick's colour at the right end of the open menu's entry, where a checked
    // entry shows its tick (-1 without a frame).
    int tickPixels(int entry) {
        const zul::Rect item = menuItem(entry);
        const Rgb tick{getr(gui_fg_color), getg(gui_fg_color), getb(gui_fg_color)};
        return screenPixels(item.x2 - 13, item.y1, item.x2 - 1, item.y2, [&](const Rgb& c) { return c == tick; });
    }
    // Pixels of the screen's rectangle that pass the test (-1 without a frame).
    template <class Test>
    int screenPixels(int x1, int y1, int x2, int y2, Test test) {
        const alw::albitmap picture = watch_->grab();
        if (!picture.get())
            return -1;
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += test(rgb_at(picture.get(), x, y));
        return n;
    }
    // The screen saved for a person to look at.
    void shot(const std::string& name) {
        const alw::albitmap picture = watch_->grab();
        if (!picture.get())
            return;
        std::filesystem::create_directories(QV_TEST_OUTPUT_DIR);
        BITMAP* flat = create_bitmap_ex(24, picture.get()->w, picture.get()->h);
        blit(picture.get(), flat, 0, 0, 0, 0, flat->w, flat->h);
        save_png((std::filesystem::path(QV_TEST_OUTPUT_DIR) / (name + ".png")).c_str(), flat, nullptr);
        destroy_bitmap(flat);
    }

    RecordingDisplay display_;
    std::unique_ptr<qvx::ScopedDisplayService> displayInstalled_;
    std::unique_ptr<ScreenWatch> watch_;
    // What the hands read of a dialog or the world is read in a frame.
    FrameReads reads_;
};

}  // namespace qvtest

#endif
