// The base of the play screen's dialogs in the program's window (1024 x 768, the map view
// 19 x 15 cells at (0, 0)), driven by real keys: ENTER and ESC answer through the OK and
// Cancel buttons, F1 saves the screenshot and leaves the dialog open; the title, the underlined
// lines and the centring on the screen.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/menu.h"
#include "alw/ui_manager.h"
#include "alw/font.h"
#include "alw/pointer_input.h"
#include "alw/resource_manager.h"
#include "alw/widgets.h"
#include "app/common/army_move.h"
#include "app/game_fonts.h"
#include "app_states/application_fixture.h"
#include "play/dialog_runner.h"
#include "play/in_game_dialog.h"
#include "support/fake_turn_services.h"
#include "world/game_state.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "playing_display.h"

namespace {

namespace fs = std::filesystem;

// A 250 x 150 dialog over the map view's middle with Ok (ENTER) and Cancel (ESC) that counts
// its callbacks and frames.
class KeyDialog : public CustomBitmapsDialogBase {
public:
    KeyDialog() : CustomBitmapsDialogBase("keys", -1, -1, alw::DoubleBuffer::getBuffer()) {
        addBackground(dialogPicture("dialog250x150"));
        addTitle("a title", alw::color_brown, get_font_sylfaen17());
        addTextLines(20, 60, "underlined words", alw::color_dark_gray);
        addTextLines(20, 90, "", alw::color_dark_gray);
        addOkButton(55, 100, "Ok", true);
        addCancelButton(135, 100, "Cancel");
    }
    void drawBody() override { ++frames; }
    void onAccept() override { ++accepts; }
    void onCancel() override { ++cancels; }

    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (alw::DialogComponent* component : getComponents())
            if (auto* typed = dynamic_cast<T*>(component))
                found.push_back(typed);
        return found;
    }

    std::atomic<int> frames{0};
    std::atomic<int> accepts{0};
    std::atomic<int> cancels{0};
};

class InGameDialog : public qvtest::Application {
protected:
    void SetUp() override {
        qvtest::Application::SetUp();
        qvx::reset_game_state();
        init_all_obj_lists();
        create_messanger();
        installed_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        installed_.reset();
        destroy_messanger();
        shift_held = false;
        qvtest::Application::TearDown();
    }

    // Runs the dialog modally on this thread while a helper thread, once it has drawn a few
    // frames, types the keys (xdotool key names) into the program's window, then waits for
    // the check and, when the dialog is still open, closes it with ESC.
    template <class Check>
    DialogResult runWithKeys(KeyDialog* dialog, const std::string& keys, Check check) {
        std::thread player([&] {
            for (int i = 0; i < 500 && dialog->frames < 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string window = qvtest::program_window();
            qvtest::xdo("mousemove --window " + window + " 900 700");
            qvtest::xdo("key --delay 80 " + keys);
            const auto answered = [dialog] { return dialog->accepts + dialog->cancels > 0; };
            qvtest::wait_until([&] { return answered() || check(); }, 5000);
            const int seen = dialog->frames;
            qvtest::wait_until([&] { return answered() || dialog->frames > seen + 2; }, 500);
            if (!answered())
                qvtest::xdo("key Escape");
        });
        clear_keybuf();
        DialogResult result = launch_dialog(dialog);
        player.join();
        return result;
    }

    qvtest::TurnJournal journal_;
    qvtest::FakePlayScreen screen_{journal_};
    std::unique_ptr<qvx::ScopedPlayScreenService> installed_;
};

// The shortcut keys are scancodes: ENTER answers yes through onAccept, ESC no through
// onCancel, and the letters whose codes equal those scancodes ("C" is 67, ENTER's scancode;
// ";" is 59, ESC's) press nothing.
TEST_F(InGameDialog, EnterAndEscapeAnswerThroughTheButtons) {
    struct Case {
        const char* name;
        const char* keys;
        bool answer;
        int accepts;
        int cancels;
    };
    const Case cases[] = {
        {"ENTER", "Return", true, 1, 0},
        {"ESC", "Escape", false, 0, 1},
        {"the letters of the scancodes, then ESC", "c C semicolon", false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new KeyDialog();
        // The letters press nothing: a moment is given to them before ESC.
        const DialogResult result = runWithKeys(dialog, c.keys, [] { return false; });
        EXPECT_EQ(c.answer, result.answer);
        EXPECT_EQ(c.accepts, dialog->accepts);
        EXPECT_EQ(c.cancels, dialog->cancels);
    }
}

// F1 saves the map view (Shift held: offered with the flag) and the dialog goes on.
TEST_F(InGameDialog, F1SavesTheScreenshotAndTheDialogStays) {
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift held" : "no Shift");
        fs::remove("replay/screen.jpg");
        journal_.lines.clear();
        shift_held = shift;
        auto* dialog = new KeyDialog();
        int framesAtF1 = 0;
        const DialogResult result = runWithKeys(dialog, "F1", [&] {
            framesAtF1 = dialog->frames;
            return fs::exists("replay/screen.jpg");
        });
        EXPECT_TRUE(fs::is_regular_file("replay/screen.jpg"));
        EXPECT_GT(dialog->frames, framesAtF1) << "still drawn after F1";
        EXPECT_FALSE(result.answer) << "closed by the ESC after it";
        EXPECT_EQ(1, dialog->cancels);
        EXPECT_EQ(journal_.lines, std::vector<std::string>{std::string("after action report: replay/screen.jpg") +
                                                           (shift ? " shift" : "")});
    }
}

TEST_F(InGameDialog, TitleAndLinesAreUnderlinedWithTheirFirstLetterUpperCased) {
    KeyDialog dialog;
    EXPECT_EQ(255, dialog.getX());
    EXPECT_EQ(225, dialog.getY());
    const std::vector<alw::Label*> labels = dialog.all<alw::Label>();
    const std::vector<alw::StaticLine*> lines = dialog.all<alw::StaticLine>();
    ASSERT_EQ(2u, labels.size()) << "an empty text adds nothing";
    ASSERT_EQ(2u, lines.size());
    alw::Font* font = get_font_sylfaen17();

    const int titleWidth = font->getTextWidth("A title");
    EXPECT_EQ("A title", labels[0]->getText());
    EXPECT_EQ((250 - titleWidth) / 2, labels[0]->x);
    EXPECT_EQ(10, labels[0]->y);
    EXPECT_EQ(labels[0]->x, lines[0]->x);
    EXPECT_EQ(font->getHeight() + 12, lines[0]->y);
    EXPECT_EQ(titleWidth, lines[0]->w);

    EXPECT_EQ("Underlined words", labels[1]->getText());
    EXPECT_EQ(20, labels[1]->x);
    EXPECT_EQ(60 + font->getHeight() + 2, lines[1]->y);
    EXPECT_EQ(font->getTextWidth("Underlined words"), lines[1]->w);
}

TEST_F(InGameDialog, CentredOnTheScreenByItsBackground) {
    KeyDialog dialog;
    dialog.centerOnScreen();
    EXPECT_EQ(387, dialog.getX());
    EXPECT_EQ(309, dialog.getY());

    // Wider and higher than the screen: the corner.
    class Wide : public CustomBitmapsDialogBase {
    public:
        Wide() : CustomBitmapsDialogBase("wide", 5, 5, alw::DoubleBuffer::getBuffer()) {
            addBackground(dialogPicture("dialog1100x800"));
        }
    } wide;
    EXPECT_EQ(5, wide.getX()) << "a dialog placed by its maker keeps its corner";
    wide.centerOnScreen();
    EXPECT_EQ(0, wide.getX());
    EXPECT_EQ(0, wide.getY());
}

// On the play screen a dialog takes the pointer's default picture from the map's cursors.
TEST_F(InGameDialog, OnThePlayScreenTheDefaultCursorComesBack) {
    qvtest::PlayingDisplay display;
    qvx::ScopedDisplayService scoped(display);
    auto* move = static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", "CURSOR_MOVE0"));
    auto* normal = static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", "CURSOR_DEF0"));
    ASSERT_TRUE(move && normal);
    // The play screen's own layers hold no blocking dialog and no open menu.
    scene().pushUIManager(std::make_shared<alw::UIManager>());
    scene().pushMenuManager(std::make_shared<alw::MenuManager>());
    set_mouse_sprite(move);
    auto* dialog = new KeyDialog();
    dialog->closeAccepted();
    EXPECT_TRUE(launch_question_dialog(dialog));
    EXPECT_EQ(normal, mouse_sprite);
    set_mouse_sprite(nullptr);
    scene().popMenuManager();
    scene().popUIManager();
}

}  // namespace
