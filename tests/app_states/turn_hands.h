// Test helper: the players' hands at the program's boards during the turns of a play-screen
// test, and the sight of a player reckoned on the cells. The boards are answered from a thread
// of their own, by the boards' own handlers on the frames' thread.
#ifndef QV_TESTS_APP_STATES_TURN_HANDS_H
#define QV_TESTS_APP_STATES_TURN_HANDS_H

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "alw/delayed_command.h"
#include "alw/text_input.h"
#include "app/common/end_turn.h"
#include "app/common/screen_sight.h"
#include "built_dialogs.h"
#include "play/file_dialogs.h"
#include "play/outcome_dialogs.h"
#include "play/password_dialogs.h"
#include "play/report_dialogs.h"
#include "play/small_dialogs.h"
#include "play/turn_dialogs.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace qvtest {

// The cells' levels of sight over the whole grid.
inline std::vector<std::int32_t> fog_copy() {
    const MapPos* cells = map_cells();
    std::vector<std::int32_t> fog(map_cell_count);
    for (int i = 0; i < map_cell_count; ++i)
        fog[static_cast<std::size_t>(i)] = cells[i].visibility;
    return fog;
}

inline void put_fog(const std::vector<std::int32_t>& fog) {
    MapPos* cells = map_cells();
    for (int i = 0; i < map_cell_count; ++i)
        cells[i].visibility = fog[static_cast<std::size_t>(i)];
}

// The player's sight reckoned apart: on the cells, which are then put back as they were.
inline std::vector<std::int32_t> sight_of(Player* player) {
    const std::vector<std::int32_t> kept = fog_copy();
    update_fog_of_war(player);
    std::vector<std::int32_t> sight = fog_copy();
    put_fog(kept);
    return sight;
}

// The cells of the loaded map where the sight's levels differ from `levels` (a grid's worth).
inline int cells_apart(const qvx::Sight& sight, const std::vector<std::int32_t>& levels) {
    int apart = 0;
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x)
            if (const MapPos* cell = get_map_pos(x, y))
                apart += sight.level(*cell) != levels[static_cast<std::size_t>(y * map_grid_width + x)];
    return apart;
}

// The sight is the player's, as update_fog_of_war gives it for him on the cells.
inline bool is_sight_of(const qvx::Sight& sight, Player* player) {
    return sight.viewer() == player && cells_apart(sight, sight_of(player)) == 0;
}

// A free plains cell (no army, no site) nearest to the point at a distance of `from` to `to`.
inline zul::Point free_plains_near(const zul::Point& at, int from, int to) {
    for (int d = from; d <= to; ++d)
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != d)
                    continue;
                const MapPos* cell = get_map_pos(at.x + dx, at.y + dy);
                if (cell != nullptr && cell->isPlains() && !cell->hasStaticObject() && cell->getArmy() == nullptr)
                    return zul::Point(at.x + dx, at.y + dy);
            }
    return zul::Point(-1, -1);
}

// A command run by the frames that run the dialog, as its own buttons' are.
class DialogCommand : public alw::DelayedCommand {
public:
    explicit DialogCommand(std::function<void()> act) : act_(std::move(act)) {}
    void execute(alw::AllegroDialogInterfaceCommon*) override { act_(); }

private:
    std::function<void()> act_;
};

// The players' hand at the program's boards, from a thread of its own: each board is answered
// once the frames run it, by its own handlers on the render thread: the end-of-turn board
// begun (or, after `boardsBeforeExit` more boards, left by its Exit, "Exit without saving?"
// answered Yes), a password (set or asked) given (every human's is the same), the defeat's
// picture, the battle reports and the game's end closed, and the load board's file `loading`
// chosen and loaded (then `loaded` runs).
class Hand {
public:
    static constexpr const char* kPassword = "secret";

    Hand() : thread_([this] { run(); }) {}
    ~Hand() {
        stop_ = true;
        thread_.join();
    }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    std::atomic<int> passwordsSet{0};
    std::atomic<int> boardsBeforeExit{-1};  // -1: every board begun
    std::string loading;  // set before the load board comes
    std::function<void()> loaded;  // run once it has loaded, on the frames' thread

private:
    // The board, once the frames run it, answered by `act` of its kind (true: it was of it).
    template <class T>
    static bool answer(QuorvaneInGameDialog* board, const std::function<void(T&)>& act) {
        T* dialog = dynamic_cast<T*>(board);
        if (dialog == nullptr)
            return false;
        dialog->queueCommand(std::make_shared<DialogCommand>([dialog, act] { act(*dialog); }));
        return true;
    }
    static void give(PasswordDialogBase& dialog, const std::string& text) {
        if (auto* field = dynamic_cast<alw::TextInputProc*>(dialog.findComponent("Password")))
            field->setText(text);
        dialog.onAccept();
    }
    void run() {
        const std::size_t first = qvtest::BuiltDialogs::count();
        while (!stop_) {
            for (std::size_t i = first; i < qvtest::BuiltDialogs::count(); ++i) {
                QuorvaneInGameDialog* board = answered_.count(i) == 0 ? qvtest::BuiltDialogs::at(i) : nullptr;
                if (board == nullptr)
                    continue;
                std::lock_guard<std::recursive_mutex> lock(board->getMutex());
                if (board->getPlayer() == nullptr)
                    continue;
                answered_.insert(i);
                answer<EndTurnStateDialog>(board, [this](EndTurnStateDialog& b) { atBoard(b); }) ||
                    answer<SetupPasswordDialog>(board, [this](SetupPasswordDialog& d) {
                        give(d, kPassword);
                        ++passwordsSet;
                    }) ||
                    answer<EnterPasswordDialog>(board, [](EnterPasswordDialog& d) { give(d, kPassword); }) ||
                    answer<DefeatDialog>(board, [](DefeatDialog& d) { d.close(1); }) ||
                    answer<BattleReportsDialog>(board, [](BattleReportsDialog& d) { d.close(1); }) ||
                    answer<LoadGameDialog>(board, [this](LoadGameDialog& b) { load(b); }) ||
                    answer<SmallYesNoDialog>(board, [](SmallYesNoDialog& d) { d.close(1); }) ||
                    answer<SmallOkDialog>(board, [](SmallOkDialog& d) { d.close(1); });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void atBoard(EndTurnStateDialog& board) {
        const int before = boardsBeforeExit;
        if (before > 0)
            --boardsBeforeExit;
        if (before != 0)
            board.onBegin();
        else {
            boardsBeforeExit = -1;
            board.onExit();
        }
    }
    void load(LoadGameDialog& board) {
        const std::vector<std::string>& names = board.getFileNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == loading)
                board.selectFile(static_cast<int>(i));
        board.onLoad();
        if (loaded)
            loaded();
        board.close(1);
    }

    std::set<std::size_t> answered_;  // by the order in which the boards were built
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace qvtest

#endif
