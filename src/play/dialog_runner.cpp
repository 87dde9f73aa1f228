#include "play/dialog_runner.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "alw/clock.h"
#include "alw/dialog.h"
#include "alw/menu.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/common/end_turn.h"
#include "app/common/quorvane_config.h"
#include "app/render_task.h"
#include "app/scene.h"
#include "app/startup.h"
#include "play/game_menu_bar.h"
#include "play/in_game_dialog.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/system.h"

namespace {

// A dialog takes only the keys typed while it is shown. Those typed before it showed (while the
// computers played after the turn board, say) are dropped, F1 kept; a key still held down from
// before (the Enter that closed the board before it) counts only once it has been let go: the
// keyboard's repeats of it are dropped as they come, before any frame can read them. A key is let
// go when two frames in a row find it up (a repeat lets it up for an instant only).
class KeysFromBefore;
std::mutex g_keys_from_before_mutex;
KeysFromBefore* g_keys_from_before = nullptr;

class KeysFromBefore {
public:
    KeysFromBefore() = default;
    KeysFromBefore(const KeysFromBefore&) = delete;
    KeysFromBefore& operator=(const KeysFromBefore&) = delete;
    ~KeysFromBefore() { stopFiltering(); }

    // The held keys' repeats filtered first, then the buffer emptied: a repeat that comes in
    // between is dropped too.
    void atOpening() {
        {
            std::lock_guard<std::mutex> lock(g_keys_from_before_mutex);
            for (int scancode = 1; scancode < KEY_MAX; ++scancode)
                if (key[scancode])
                    held_.push_back({scancode, 0});
            if (!held_.empty()) {
                outer_ = g_keys_from_before;
                before_ = keyboard_ucallback;
                g_keys_from_before = this;
                keyboard_ucallback = &filter;
                filtering_ = true;
            }
        }
        drop_keys_typed_in_computer_turn();
    }
    void beforeFrame() {
        bool none = false;
        {
            std::lock_guard<std::mutex> lock(g_keys_from_before_mutex);
            if (!filtering_)
                return;
            for (HeldKey& held : held_)
                held.framesUp = key[held.scancode] ? 0 : held.framesUp + 1;
            held_.erase(std::remove_if(held_.begin(), held_.end(), [](const HeldKey& held) { return held.framesUp >= 2; }),
                        held_.end());
            none = held_.empty();
        }
        if (none)
            stopFiltering();
    }

private:
    struct HeldKey {
        int scancode;
        int framesUp;
    };
    // Allegro's keyboard thread, for every key before it enters the buffer.
    static int filter(int typed, int* scancode) {
        std::lock_guard<std::mutex> lock(g_keys_from_before_mutex);
        for (KeysFromBefore* run = g_keys_from_before; run; run = run->outer_)
            for (const HeldKey& held : run->held_)
                if (held.scancode == *scancode) {
                    *scancode = 0;
                    return 0;
                }
        KeysFromBefore* last = g_keys_from_before;
        while (last && last->outer_)
            last = last->outer_;
        return last && last->before_ ? last->before_(typed, scancode) : typed;
    }
    void stopFiltering() {
        std::lock_guard<std::mutex> lock(g_keys_from_before_mutex);
        if (!filtering_)
            return;
        filtering_ = false;
        held_.clear();
        // A run ends inside the runs it was opened from: the outer one filters again.
        g_keys_from_before = outer_;
        keyboard_ucallback = outer_ ? &filter : before_;
    }

    std::vector<HeldKey> held_;
    KeysFromBefore* outer_ = nullptr;
    int (*before_)(int, int*) = nullptr;
    bool filtering_ = false;
};

// Frames until the event is done, or until the program is to end (the dialog is then closed
// with the negative answer). The caller's frame may already hold the scene mutex. Not `shown`,
// the frames leave the screen as it was.
DialogResult handleNow(alw::UIEvent* event, game::QuorvaneSceneManager& scene, game::QuorVane& application,
                       int fpsCount, int sleepCount, bool shown) {
    ZUL_LOG_INFO("UIManager::handleNow")
        << zul::Format("UIManager::handleNow(dialog=%1%, fpsCount=%2%, sleepCount=%3%)") %
               event->getDialog()->getName() % fpsCount % sleepCount;
    const auto layer = std::make_shared<alw::UIManager>();
    game::FrameClock clock(fpsCount, alw::clock_ms());
    clock.publish = true;
    bool pushed = false;
    bool ended = false;
    KeysFromBefore keysFromBefore;
    while (!event->isDone()) {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            if (!pushed) {
                event->setModal();
                scene.pushUIManager(layer);
                scene.pushMenuManager(std::make_shared<alw::MenuManager>());
                layer->postEvent(event);
                keysFromBefore.atOpening();
                pushed = true;
            }
            if (shutdown_requested() || application.isFinished()) {
                if (shutdown_requested())
                    application.setFinished();
                event->getDialog()->close(0);
                ended = true;
                break;
            }
            run_queued_scene_work();
            const std::int64_t window = clock.windowStart;
            if (clock.beginFrame(alw::clock_ms())) {
                if (clock.windowStart != window)
                    ZUL_LOG_DEBUG("UIManager::handleNow") << "fps: " << clock.measuredFps;
                // A state change waits while the turn cycle runs (its dialogs run here too).
                if (!turn_cycle_running())
                    application.dispatchPendingEvent();
                keysFromBefore.beforeFrame();
                scene.doUpdate(shown);
            }
        }
        zul::system::sleep(static_cast<std::uint32_t>(sleepCount));
    }
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    // The dialog's own answer: a bar or pop-up queued over it on its layer may end later.
    const bool answer = !ended && scene.getUIManager() == layer && event->isAccepted();
    scene.popUIManager();
    scene.popMenuManager();
    ZUL_LOG_INFO("UIManager::handleNow") << zul::Format("UIManager::handleNow() exit (ok=%1%)") % (answer ? 1 : 0);
    return DialogResult(answer, layer);
}

}  // namespace

DialogResult launch_dialog(alw::AllegroDialogBase* dialog) {
    if (!dialog)
        return DialogResult(false, nullptr);
    game::QuorVane* application = game::application;
    if (!application) {
        delete dialog;
        return DialogResult(false, nullptr);
    }
    // A board of a computer's turn is the computer's business: accepted at once, it is run by
    // the frames below (it ends on the first) with nothing of it put on the screen.
    bool shown = true;
    if (auto* inGame = dynamic_cast<QuorvaneInGameDialog*>(dialog)) {
        inGame->leaveMoveMode();
        if (QuorvaneInGameDialog::isComputerTurn()) {
            inGame->closeAccepted();
            shown = false;
        }
    }
    auto* event = new alw::UIEvent(dialog, true);
    return handleNow(event, application->getSceneManager(), *application, get_config_fps(),
                     get_config_game_loop_sleep(), shown);
}

bool launch_question_dialog(alw::AllegroDialogBase* dialog) { return launch_dialog(dialog).answer; }

void post_dialog(alw::AllegroDialogBase* dialog) {
    if (!dialog)
        return;
    if (!game::application) {
        delete dialog;
        return;
    }
    run_scene_work([dialog] {
        game::QuorVane* application = game::application;
        const std::shared_ptr<alw::UIManager> top =
            application ? application->getSceneManager().getUIManager() : nullptr;
        if (!top) {
            delete dialog;
            return;
        }
        top->postEvent(new alw::UIEvent(dialog, true));
    });
}

void close_dialog_later(QuorvaneInGameDialog* dialog, bool answer) {
    if (!dialog)
        return;
    const std::shared_ptr<std::atomic<bool>> alive = dialog->aliveToken();
    run_scene_work([dialog, alive, answer] {
        if (*alive)
            dialog->close(answer ? 1 : 0);
    });
}

bool is_work_mode() { return configuration && configuration->is_work_mode(); }
