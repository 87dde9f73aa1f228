#include "alw/scene_manager.h"

#include <allegro.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/input_handler.h"
#include "alw/menu.h"
#include "alw/mouse.h"
#include "alw/mouse_sprite.h"
#include "alw/ui_manager.h"
#include "zul/format.h"
#include "zul/log.h"

namespace alw {

namespace {

std::uint32_t g_task_event_ids = 0;

// The pointer as the dialogs read it (Allegro's GUI hooks).
struct PointerHooks {
    int (*x)();
    int (*y)();
    int (*b)();
};

int pointer_nowhere() { return -1; }
int no_buttons() { return 0; }

// Allegro's own hooks, or what the program set before the first frame.
PointerHooks g_real_pointer{nullptr, nullptr, nullptr};

// For one pass of the dialogs: hidden, they find the pointer off the screen with no button
// down; otherwise where it is. A modal run inside the pass (a frame within a frame) sets its
// own and gives the pass its hooks back.
class DialogsPointer {
public:
    explicit DialogsPointer(bool hidden) : saved_{gui_mouse_x, gui_mouse_y, gui_mouse_b} {
        if (gui_mouse_b != &no_buttons)
            g_real_pointer = saved_;
        const PointerHooks now =
            hidden ? PointerHooks{&pointer_nowhere, &pointer_nowhere, &no_buttons} : g_real_pointer;
        gui_mouse_x = now.x;
        gui_mouse_y = now.y;
        gui_mouse_b = now.b;
    }
    ~DialogsPointer() {
        gui_mouse_x = saved_.x;
        gui_mouse_y = saved_.y;
        gui_mouse_b = saved_.b;
    }
    DialogsPointer(const DialogsPointer&) = delete;
    DialogsPointer& operator=(const DialogsPointer&) = delete;

private:
    PointerHooks saved_;
};

// A key as Allegro's buffer holds it: the character and the scancode.
using BufferedKey = std::pair<int, int>;

// The keys of the pass that holds them back, filled by Allegro's keyboard thread; null while
// no pass holds keys.
std::mutex g_held_keys_mutex;
std::vector<BufferedKey>* g_held_keys = nullptr;
int (*g_keys_before_holding)(int, int*) = nullptr;

// A key that reaches this callback after its pass has ended (the keyboard thread took the
// callback just before the pass put the one before it back) goes on as that one would send it.
int hold_key(int key, int* scancode) {
    int (*passOn)(int, int*) = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_held_keys_mutex);
        if (g_held_keys) {
            g_held_keys->emplace_back(key, *scancode);
            *scancode = 0;
            return 0;
        }
        passOn = g_keys_before_holding;
    }
    return passOn ? passOn(key, scancode) : key;
}

// For one pass of the dialogs: while a menu stays open its keys are held back from them. The
// menu reads one key a frame, and every dialog's key devourer takes whatever key it finds, so
// a key typed for the menu that came before the dialogs' pass would be lost to them. The keys
// waiting and those typed during the pass go back into the buffer in their order after it, for
// the menu's next frames. A modal run inside the pass (a frame within a frame) gets the keys
// for its own frames.
class DialogsKeys {
public:
    explicit DialogsKeys(bool held) : held_(held) {
        std::lock_guard<std::mutex> lock(g_held_keys_mutex);
        outer_ = g_held_keys;
        if (outer_) {
            keyboard_ucallback = g_keys_before_holding;
            g_held_keys = nullptr;
        }
        if (!held_)
            return;
        // Held first, then the buffer emptied: a key that comes in between is held, not left
        // in the buffer for the dialogs.
        g_keys_before_holding = keyboard_ucallback;
        g_held_keys = &keys_;
        keyboard_ucallback = &hold_key;
        while (keypressed()) {
            int scancode = 0;
            const int key = ureadkey(&scancode);
            waiting_.emplace_back(key, scancode);
        }
    }
    ~DialogsKeys() {
        std::vector<BufferedKey> keys;
        {
            std::lock_guard<std::mutex> lock(g_held_keys_mutex);
            if (held_) {
                keyboard_ucallback = g_keys_before_holding;
                g_held_keys = nullptr;
                keys.swap(waiting_);
                keys.insert(keys.end(), keys_.begin(), keys_.end());
            }
            if (outer_) {
                g_keys_before_holding = keyboard_ucallback;
                g_held_keys = outer_;
                keyboard_ucallback = &hold_key;
            }
        }
        if (!held_ || keys.empty())
            return;
        while (keypressed()) {
            int scancode = 0;
            const int key = ureadkey(&scancode);
            keys.emplace_back(key, scancode);
        }
        for (const BufferedKey& key : keys)
            simulate_ukeypress(key.first, key.second);
    }
    DialogsKeys(const DialogsKeys&) = delete;
    DialogsKeys& operator=(const DialogsKeys&) = delete;

private:
    bool held_;
    std::vector<BufferedKey>* outer_ = nullptr;
    // The keys in the buffer when the pass began, then those typed during it.
    std::vector<BufferedKey> waiting_;
    std::vector<BufferedKey> keys_;
};

}  // namespace

TaskEvent::TaskEvent() : zul::Event(&g_task_event_ids, eRunning) {}

SceneManager::SceneManager() { DoubleBuffer::init(); }

SceneManager::~SceneManager() { DoubleBuffer::deinit(); }

void SceneManager::pushUIManager(std::shared_ptr<UIManager> manager) {
    for (const auto& below : uiManagers_)
        below->setSuspended(true);
    uiManagers_.push_back(std::move(manager));
}

void SceneManager::popUIManager() {
    if (uiManagers_.empty())
        return;
    uiManagers_.pop_back();
    if (!uiManagers_.empty())
        uiManagers_.back()->setSuspended(false);
}

std::shared_ptr<UIManager> SceneManager::getUIManager() const {
    return uiManagers_.empty() ? std::shared_ptr<UIManager>() : uiManagers_.back();
}

void SceneManager::pushMenuManager(std::shared_ptr<MenuManager> manager) {
    menuManagers_.push_back(std::move(manager));
}

void SceneManager::popMenuManager() {
    if (!menuManagers_.empty())
        menuManagers_.pop_back();
}

std::shared_ptr<MenuManager> SceneManager::getMenuManager() const {
    return menuManagers_.empty() ? std::shared_ptr<MenuManager>() : menuManagers_.back();
}

void SceneManager::addTicker(zul::Ticker* ticker) {
    if (ticker && std::find(tickers_.begin(), tickers_.end(), ticker) == tickers_.end())
        tickers_.push_back(ticker);
}

void SceneManager::removeTicker(zul::Ticker* ticker) {
    const std::size_t before = tickers_.size();
    tickers_.erase(std::remove(tickers_.begin(), tickers_.end(), ticker), tickers_.end());
    const char* text = tickers_.size() < before ? "Ticker removed, tickers left : %1%"
                                                : "Ticker remove failed, tickers left : %1%";
    ZUL_LOG_INFO("alw::SceneManager::removeTicker") << zul::Format(text) % tickers_.size();
}

void SceneManager::doUpdate(bool shown) {
    // 1.
    ZUL_LOG_DEBUG("alw::SceneManager::doUpdate")
        << zul::Format("doupdate (SceneManager=%1%)") % static_cast<const void*>(this);

    // 2. The game's own input is off while a blocking dialog is queued on the top layer.
    const std::shared_ptr<UIManager> top = getUIManager();
    const bool gameInput = !(top->hasEvents() && top->hasBlockingDialog());
    inputHandler_->setMouseEnabled(gameInput);
    inputHandler_->setKeyboardEnabled(gameInput);

    // 3. Tickers; one may add or remove tickers while ticked.
    for (std::size_t i = 0; i < tickers_.size(); ++i)
        tickers_[i]->tick();

    // 4. Task events, 5. input.
    taskManager_.processEvents(TaskEventHandler(zul::EventHandler::eProcessRunning));
    inputHandler_->update();

    // 6. Display events under the dialogs.
    spriteManager_->processEvents(SpriteEventHandler(zul::EventHandler::eProcessRunning, INT_MIN, kLayersUnderDialogsMax));

    // 7. The top menu manager's menus (kept alive here should a menu's callback pop it).
    const std::shared_ptr<MenuManager> menus = menuManagers_.back();
    menus->processEvents(zul::EventHandler(zul::EventHandler::eProcessRunning));

    // 8. Dialogs, bottom layer first; only the top one's handler is active. A dialog may push
    // or pop layers (a modal run): the layers are walked as they were when the step began.
    // The open menu covers what lies under it: while the pointer is over the menu the dialogs
    // do not see it, so a click on an item never also presses the button under the item, and
    // they read no key while the menu stays open.
    {
        const DialogsPointer pointer(menus->isPointerOverOpenMenu());
        const DialogsKeys keys(menus->getOpenPlayer() != nullptr);
        const std::vector<std::shared_ptr<UIManager>> layers(uiManagers_);
        for (std::size_t i = 0; i < layers.size(); ++i)
            layers[i]->processEvents(UIEventHandler(i + 1 == layers.size()));
    }
    // With the game's input off the buttons down now went to the dialogs, also the one that
    // closed a dialog on its press: the game does not take it up in the next frame.
    if (!gameInput)
        inputHandler_->spendMouse();
    // The open menu drawn again over them: a pop-up opened from a bar's button may cover the
    // bar. Its input was read in step 7, before the dialogs read theirs.
    menus->redrawOpen();

    // 9. Display events over the dialogs (tooltips among them).
    spriteManager_->processEvents(SpriteEventHandler(zul::EventHandler::eProcessRunning, kLayersOverDialogsMin, INT_MAX));

    // 10. The pointer for the named screen areas, 11. the pointer's picture, 12. the flip.
    areas_.update(zul::Point(mouse::get_x(), mouse::get_y()));
    mouseSpriteManager_->processEvents(zul::EventHandler(zul::EventHandler::eProcessRunning));
    if (shown)
        DoubleBuffer::flip();
}

}  // namespace alw
