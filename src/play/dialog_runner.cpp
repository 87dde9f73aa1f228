#include "play/dialog_runner.h"

#include <atomic>
#include <cstdint>
#include <mutex>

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
#include "play/in_game_dialog.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/system.h"

namespace {

// Frames until the event is done, or until the program is to end (the dialog is then closed
// with the negative answer). The caller's frame may already hold the scene mutex.
DialogResult handleNow(alw::UIEvent* event, game::QuorvaneSceneManager& scene, game::QuorVane& application,
                       int fpsCount, int sleepCount) {
    ZUL_LOG_INFO("UIManager::handleNow")
        << zul::Format("UIManager::handleNow(dialog=%1%, fpsCount=%2%, sleepCount=%3%)") %
               event->getDialog()->getName() % fpsCount % sleepCount;
    const auto layer = std::make_shared<alw::UIManager>();
    game::FrameClock clock(fpsCount, alw::clock_ms());
    clock.publish = true;
    bool pushed = false;
    bool ended = false;
    while (!event->isDone()) {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            if (!pushed) {
                event->setModal();
                scene.pushUIManager(layer);
                scene.pushMenuManager(std::make_shared<alw::MenuManager>());
                layer->postEvent(event);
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
                scene.doUpdate();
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
    if (auto* inGame = dynamic_cast<QuorvaneInGameDialog*>(dialog)) {
        inGame->leaveMoveMode();
        if (QuorvaneInGameDialog::isComputerTurn())
            inGame->closeAccepted();
    }
    auto* event = new alw::UIEvent(dialog, true);
    return handleNow(event, application->getSceneManager(), *application, get_config_fps(),
                     get_config_game_loop_sleep());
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
