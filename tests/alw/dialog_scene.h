// Test helper: a whole scene for dialogs in a real window. The scene manager with an input
// handler, a sprite manager (whose lowest layer clears the back buffer to a background colour
// each frame), a mouse sprite manager, one menu manager and one UI manager; the fonts, the
// button and arrow pictures and the tooltip style; Allegro's GUI with gui_mouse_focus
// cleared, as start-up leaves it. Clicks are a press and a release in separate frames: the
// dialog player polls the mouse once per update.
#ifndef QV_TESTS_ALW_DIALOG_SCENE_H
#define QV_TESTS_ALW_DIALOG_SCENE_H

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "alw/bitmap.h"
#include "alw/datafile.h"
#include "alw/dialog.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/font_library.h"
#include "alw/input_handler.h"
#include "alw/menu.h"
#include "alw/mouse_sprite.h"
#include "alw/resource_manager.h"
#include "alw/scene_manager.h"
#include "alw/ui_manager.h"
#include "key_map.h"
#include "pixels.h"
#include "pointer_input.h"

namespace qvtest {

// Fills the back buffer with one colour: the frame's background, under everything.
class ClearEvent : public alw::DisplayEvent {
public:
    explicit ClearEvent(int color) : alw::DisplayEvent(0, 0, -1, 0), color_(color) { setPriority(INT_MIN); }
    void doAction() override { clear_to_color(alw::DoubleBuffer::getBuffer(), color_); }

private:
    int color_;
};

// Key releases Allegro's keyboard thread has seen: a test waits for its keys to arrive
// before it runs the frames that read them (a loaded machine delivers X events late).
inline std::atomic<int>& key_releases() {
    static std::atomic<int> count{0};
    return count;
}
inline void count_key_release(int scancode) {
    if (scancode & 0x80)
        ++key_releases();
}
// Characters it has put into the key buffer, for a key that must bring one.
inline std::atomic<int>& key_characters() {
    static std::atomic<int> count{0};
    return count;
}
inline int count_key_character(int character, int*) {
    if (character > 0)
        ++key_characters();
    return character;
}

// A dialog with nothing of its own: tests add widgets to it.
class TestDialog : public alw::AllegroDialogBase {
public:
    TestDialog(const std::string& name, int x, int y)
        : alw::AllegroDialogBase(name, x, y, alw::DoubleBuffer::getBuffer()) {}
};

class DialogScene : public ::testing::Test {
protected:
    static constexpr int kScreenW = 800;
    static constexpr int kScreenH = 600;

    void SetUp() override {
        QV_REQUIRE_INPUT_SCREEN(kScreenW, kScreenH);
        ASSERT_TRUE(move_pointer(kScreenW - 20, kScreenH - 20));
        gui_mouse_focus = 0;
        alw::FontLibrary::init();
        alw::FontLibrary::getInstance()->scanFontFolder("assets/fonts/library/");
        font = alw::FontLibrary::getInstance()->getFont("Sylfaen", 15, 0);
        ASSERT_NE(font, nullptr);
        alw::init_tooltip_style();
        auto resources = alw::ResourceManager::getInstance();
        resources->addDataFile("gui/buttons", std::make_unique<alw::aldatafile>("gui/buttons.dat"));
        resources->addDataFile("gui/arrows", std::make_unique<alw::aldatafile>("gui/arrows.dat"));
        background = makecol(20, 30, 40);

        scene = std::make_unique<alw::SceneManager>();
        input = std::make_shared<alw::AllegroInputHandler>();
        sprites = std::make_shared<alw::SpriteManager>();
        scene->setInputHandler(input);
        scene->setSpriteManager(sprites);
        scene->setMouseSpriteManager(std::make_shared<alw::MouseSpriteManager>());
        scene->pushMenuManager(std::make_shared<alw::MenuManager>());
        scene->pushUIManager(std::make_shared<alw::UIManager>());
        sprites->postEvent(new ClearEvent(background));
        keyboard_lowlevel_callback = count_key_release;
        keyboard_ucallback = count_key_character;
    }

    void TearDown() override {
        keyboard_lowlevel_callback = nullptr;
        keyboard_ucallback = nullptr;
        scene.reset();
        sprites.reset();
        input.reset();
        alw::ResourceManager::getInstance()->cleanUp();
        alw::FontLibrary::deinit();
        alw::set_tooltip_style(alw::ToolTipStyle());
    }

    // The top UI manager.
    std::shared_ptr<alw::UIManager> ui() const { return scene->getUIManager(); }

    // Posts the dialog to the top UI manager; the event.
    alw::UIEvent* post(alw::AllegroDialogBase* dialog, bool blocking) {
        dialog->setSpriteManager(sprites);
        auto* event = new alw::UIEvent(dialog, blocking);
        ui()->postEvent(event);
        return event;
    }

    void frame() { scene->doUpdate(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            sleep_ms(10);
        }
    }
    // Frames until the condition holds, five seconds at most; whether it came. A dialog's
    // player takes a release when Allegro's double-click timer has ruled on it, which on a
    // loaded machine can be a frame earlier or a few frames later than on an idle one.
    template <class Condition>
    bool framesUntil(Condition condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            frames(1);
        }
        return true;
    }

    // A copy of a picture of "gui/buttons".
    static BITMAP* picture(const char* name) {
        return alw::ResourceManager::getInstance()->getBitmapCopy("gui/buttons", name);
    }

    // Moves the pointer there with frames after it.
    void hover(int x, int y) {
        ASSERT_TRUE(move_pointer(x, y));
        frames(3);
    }
    // Presses the left button, runs frames, releases it; the frames after are the caller's.
    void pressAndRelease() {
        ASSERT_TRUE(xdo("mousedown 1"));
        ASSERT_TRUE(wait_until([] { return mouse_b == 1; }));
        frames(3);
        ASSERT_TRUE(xdo("mouseup 1"));
        ASSERT_TRUE(wait_until([] { return mouse_b == 0; }));
    }
    // Hover, press, release, and frames after.
    void clickAt(int x, int y) {
        hover(x, y);
        pressAndRelease();
        frames(3);
    }
    // A click whose release comes by itself, for widgets that hold the frame until the
    // button is up (Allegro's radio button tracks the mouse in a loop of its own).
    void clickHeldAt(int x, int y) {
        hover(x, y);
        ASSERT_EQ(std::system("xdotool mousedown 1 sleep 0.3 mouseup 1 > /dev/null 2>&1 &"), 0);
        ASSERT_TRUE(wait_until([] { return mouse_b == 1; }));
        for (int i = 0; i < 100 && mouse_b != 0; ++i)
            frames(1);
        frames(3);
    }
    // Presses and releases the keys (xdotool names) with the window focused, running frames
    // until Allegro's key buffer is empty again.
    void keys(const std::string& names) {
        ASSERT_TRUE(xdo("windowfocus --sync " + window_id()));
        const int before = key_releases();
        ASSERT_TRUE(xdo("key --delay 30 " + names));
        ASSERT_TRUE(wait_until([before] { return key_releases() > before; }));
        drainKeys();
    }
    // Types one key outside the keyboard map (an X key name such as "eacute") with the window
    // focused, bound in the map for good first (key_map.h), and waits until its character and
    // its release have both reached Allegro.
    void typeKey(const std::string& name) {
        ASSERT_TRUE(bind_key_for_good(name)) << name;
        ASSERT_TRUE(xdo("windowfocus --sync " + window_id()));
        const int releases = key_releases();
        const int characters = key_characters();
        ASSERT_TRUE(xdo("key " + name));
        ASSERT_TRUE(wait_until([=] { return key_releases() > releases && key_characters() > characters; }))
            << "the character of " << name << " never came";
        drainKeys();
    }
    // Types the text (xdotool type) with the window focused.
    void type(const std::string& text) {
        ASSERT_TRUE(xdo("windowfocus --sync " + window_id()));
        const int before = key_releases();
        ASSERT_TRUE(xdo("type --delay 30 '" + text + "'"));
        ASSERT_TRUE(wait_until([before] { return key_releases() > before; }));
        drainKeys();
    }
    void drainKeys() {
        frames(3);
        for (int i = 0; i < 100 && keypressed(); ++i)
            frames(1);
        frames(2);
    }

    std::unique_ptr<alw::SceneManager> scene;
    std::shared_ptr<alw::AllegroInputHandler> input;
    std::shared_ptr<alw::SpriteManager> sprites;
    alw::Font* font = nullptr;
    int background = 0;
};

}  // namespace qvtest

#endif
