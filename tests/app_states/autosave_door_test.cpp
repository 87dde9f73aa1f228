// The program's autosave door: the shell's own, waited for when the application goes, and a
// ticker of the scene that shows a failed write on the next frame, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/game_saves.h"
#include "application_fixture.h"
#include "world/game_state.h"
#include "world/object_pools.h"
#include "support/fake_services.h"

namespace {

namespace fs = std::filesystem;

using AutosaveDoor = qvtest::Application;

TEST_F(AutosaveDoor, TheAutosaveIsTheShellsAndAFailedWriteIsShownOnTheNextFrame) {
    auto* autosave = dynamic_cast<game::ShellAutosaveService*>(&qvx::autosaves());
    ASSERT_TRUE(autosave);
    qvx::reset_game_state();
    init_all_obj_lists();
    autosave_enabled = true;

    fs::create_directories("saves/autosave.sav");
    {
        qvtest::FakeDisplay display;
        qvx::ScopedDisplayService installed(display);
        autosave->saver().save();  // not through autosave(), which would show it at once
        autosave->waitForWrites();
        EXPECT_TRUE(display.popups().empty());
        frame();
        frame();
        EXPECT_EQ(display.popups(),
                  std::vector<std::string>{"Failed to save game! Failed to compress archive [saves/autosave.sav]"});
    }

    // Written whole although the application goes at once.
    fs::remove("saves/autosave.sav");
    qvx::autosaves().autosave();
    delete game::application;
    game::application = nullptr;
    deinit_game();
    EXPECT_TRUE(fs::is_regular_file("saves/autosave.sav"));
}

}  // namespace
