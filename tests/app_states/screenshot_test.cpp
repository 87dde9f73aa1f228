// The F1 screenshot in the program's own window (1024 x 768: the layout's 19 x 15 cells of map
// view at (0, 0)): the map view cut out of the back buffer into replay/screen.jpg, posted and
// offered to the battle server, and nothing at all before the back buffer exists.
#include <gtest/gtest.h>

#include <allegro.h>
#include <jpgalleg.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/battle_screen.h"
#include "app/screenshot.h"
#include "application_fixture.h"
#include "support/fake_turn_services.h"
#include "world/game_state.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

struct Quadrant {
    const char* name;
    int x, y;  // its centre in the map view
    int r, g, b;
};
// The map view (760 x 600) in four colours; the rest of the screen white.
const Quadrant kQuadrants[] = {{"top left", 190, 150, 200, 30, 30},
                               {"top right", 570, 150, 30, 180, 40},
                               {"bottom left", 190, 450, 40, 60, 210},
                               {"bottom right", 570, 450, 230, 210, 40}};

class Screenshot : public qvtest::Application {
protected:
    void SetUp() override {
        qvtest::Application::SetUp();
        ASSERT_EQ(1024, SCREEN_W);
        ASSERT_EQ(768, SCREEN_H);
        // A human player at the play screen sees the posted lines.
        qvx::reset_game_state();
        init_all_obj_lists();
        current_player = Player::list.at(1);
        current_player->setControl(Player::kHuman);
        create_messanger();
        messanger->clear();
        // Over the shell's own door, which the application installed.
        screenInstalled_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        screenInstalled_.reset();
        destroy_messanger();
        current_player = nullptr;
        shift_held = false;
        qvtest::Application::TearDown();
    }
    static void paintMapView() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        BITMAP* buffer = alw::DoubleBuffer::getBuffer();
        clear_to_color(buffer, makecol(255, 255, 255));
        for (const Quadrant& q : kQuadrants)
            rectfill(buffer, q.x - 190, q.y - 150, q.x + 189, q.y + 149, makecol(q.r, q.g, q.b));
    }
    static int posted(const std::string& text) {
        int n = 0;
        for (const qvx::MessageEntry& entry : messanger->getEntries())
            n += entry.getText() == text;
        return n;
    }

    qvtest::TurnJournal journal_;
    qvtest::FakePlayScreen screen_{journal_};
    std::unique_ptr<qvx::ScopedPlayScreenService> screenInstalled_;
};

TEST_F(Screenshot, TheMapViewIsSavedAsAJpegPostedAndOfferedWithTheShiftFlag) {
    paintMapView();
    save_screenshot(true);
    ASSERT_TRUE(fs::is_regular_file("replay/screen.jpg"));
    alw::albitmap saved(load_jpg("replay/screen.jpg", nullptr));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(760, saved.get()->w);
    EXPECT_EQ(600, saved.get()->h);
    for (const Quadrant& q : kQuadrants) {
        SCOPED_TRACE(q.name);
        const int pixel = getpixel(saved.get(), q.x, q.y);
        const int depth = bitmap_color_depth(saved.get());
        EXPECT_LE(std::abs(getr_depth(depth, pixel) - q.r), 8);
        EXPECT_LE(std::abs(getg_depth(depth, pixel) - q.g), 8);
        EXPECT_LE(std::abs(getb_depth(depth, pixel) - q.b), 8);
    }
    EXPECT_EQ(1, posted("Screenshot saved"));
    EXPECT_EQ(journal_.lines, std::vector<std::string>{"after action report: replay/screen.jpg shift"});

    // Again without Shift: the same picture over the old one, only the flag differs.
    const auto before = fs::last_write_time("replay/screen.jpg");
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        rectfill(alw::DoubleBuffer::getBuffer(), 0, 0, 379, 299, makecol(10, 10, 10));
    }
    save_screenshot(false);
    alw::albitmap again(load_jpg("replay/screen.jpg", nullptr));
    ASSERT_FALSE(again.empty());
    EXPECT_LE(getr_depth(bitmap_color_depth(again.get()), getpixel(again.get(), 190, 150)), 18) << "overwritten";
    EXPECT_GE(fs::last_write_time("replay/screen.jpg"), before);
    EXPECT_EQ(2, posted("Screenshot saved"));
    EXPECT_EQ(journal_.lines, (std::vector<std::string>{"after action report: replay/screen.jpg shift",
                                                        "after action report: replay/screen.jpg"}));
}

TEST_F(Screenshot, WithoutTheReplayFolderNothingIsSaidOrOffered) {
    fs::remove_all("replay");
    paintMapView();
    save_screenshot(true);
    EXPECT_FALSE(fs::exists("replay/screen.jpg"));
    EXPECT_EQ(0, posted("Screenshot saved"));
    EXPECT_TRUE(journal_.lines.empty());
}

TEST_F(Screenshot, TheBattleScreensF1TakesTheSameScreenshotWithTheHeldShift) {
    paintMapView();
    shift_held = true;
    qvx::battle_screen().saveScreenshot();
    EXPECT_TRUE(fs::is_regular_file("replay/screen.jpg"));
    EXPECT_EQ(journal_.lines, std::vector<std::string>{"after action report: replay/screen.jpg shift"});
}

// No application, so no back buffer: nothing is written, posted or offered.
TEST(ScreenshotBeforeTheBackBuffer, DoesNothing) {
    ASSERT_FALSE(alw::DoubleBuffer::isInitialized());
    qvtest::GameFolder folder;
    const fs::path here = fs::current_path();
    fs::current_path(folder.dir.path());
    fs::create_directories("replay");
    qvtest::TurnJournal journal;
    qvtest::FakePlayScreen screen(journal);
    qvx::ScopedPlayScreenService installed(screen);
    save_screenshot(true);
    EXPECT_FALSE(fs::exists("replay/screen.jpg"));
    EXPECT_TRUE(journal.lines.empty());
    fs::current_path(here);
}

}  // namespace
