// Test helper: the four boards of the play screen that take a name to save under (Ctrl+S's
// board, Save As, the turn board's Save, Save Replay), each opened as the play screen opens it,
// on the play layout fixture (two_fords, both sizes).
#ifndef QV_TESTS_LAYOUT_SAVE_BOARDS_FIXTURE_H
#define QV_TESTS_LAYOUT_SAVE_BOARDS_FIXTURE_H

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

#include "alw/dialog.h"
#include "alw/dialog_component.h"
#include "app/common/end_turn.h"
#include "play/file_dialogs.h"
#include "play/game_menu_bar.h"
#include "play/turn_dialogs.h"
#include "play_layout_fixture.h"

namespace qvtest {

// A board that takes a name: how the play screen opens it, the folder and extension it saves
// under, and whether the turn board's Save opens it.
struct SaveBoard {
    const char* name;
    // Runs the board (and the board that opened it) to its end: the path it answered for the
    // replay's board, "" for the others (what they saved is the game's save name).
    std::function<std::string()> launch;
    const char* folder;
    const char* extension;
    bool throughTurnBoard;
};

inline std::vector<SaveBoard> save_boards() {
    return {
        // Ctrl+S (and the menu's "&Save") opens the name board while the game has no file.
        {"Ctrl+S's board",
         [] {
             menu_save();
             return std::string();
         },
         "saves", ".sav", false},
        {"Save As",
         [] {
             menu_save_as();
             return std::string();
         },
         "saves", ".sav", false},
        {"the turn board's Save",
         [] {
             run_end_turn_dialog(true);
             return std::string();
         },
         "saves", ".sav", true},
        {"Save Replay", [] { return launch_save_replay_dialog(); }, "replay", ".rep", false},
    };
}

class SaveBoardsLayout : public PlayScreenLayout {
protected:
    void TearDown() override {
        current_save_name.clear();
        end_turn_dialog_open = false;
        PlayScreenLayout::TearDown();
    }

    // The name board that the board shown first leads to: that board itself, or the one the turn
    // board's Save opens (clicked as a player clicks it, the pointer then put to rest); null
    // when none came.
    void nameBoardOf(const SaveBoard& board, const alw::AllegroDialogBase* shown,
                     const alw::AllegroDialogBase*& nameBoard) {
        nameBoard = board.throughTurnBoard ? nullptr : shown;
        if (!board.throughTurnBoard)
            return;
        zul::Rect save;
        ASSERT_TRUE(capture_.inFrame([&] {
            if (alw::DialogComponent* button = shown->findComponent("Save"))
                save = button->getRect();
        }));
        ASSERT_GT(save.getWidth(), 0) << "no Save on the turn board";
        ASSERT_NO_FATAL_FAILURE(clickInWindow(window_, zul::Point((save.x1 + save.x2) / 2, (save.y1 + save.y2) / 2)));
        ASSERT_NO_FATAL_FAILURE(pointInWindow(window_, zul::Point(SCREEN_W - 2, SCREEN_H - 2)));
        const alw::AllegroDialogBase* next = boardAfter(shown).top;
        if (next != shown)
            nameBoard = next;
    }
};

}  // namespace qvtest

#endif
