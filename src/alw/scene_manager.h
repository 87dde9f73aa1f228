// One frame of the whole program.
//
// SceneManager::doUpdate is the frame: the game's input gate, the tickers, the task queue,
// the input handler, the display events under the dialogs, the top menu manager's menus,
// every UI manager from the bottom of the stack to the top, the display events over the
// dialogs, the pointer for the named screen areas, the mouse pointer's picture and the flip
// of the back buffer. The open menu reads its input before the dialogs, which do not see the
// pointer while it is over the menu, and is drawn again after them. What the mouse did in a
// frame in which a blocking dialog had the input is spent on the dialog: a button pressed
// then (the press that closed the dialog, say) reaches the game's own input neither when the
// dialog has gone nor after, until it has come up. The screen is thus
// stacked, bottom to top: layers up to 499999, the dialog layers, the open menu (of the top
// layer), layers from 500000, the pointer.
//
// Two stacks make modal layers: a modal dialog pushes a fresh UI manager (suspending every
// one below, which then only redraw) and a fresh menu manager (the lower ones' menus stand
// still), runs frames until its dialog is done and pops both.
//
// Frames, the stacks and the tickers belong to the render thread, under the scene mutex that
// the caller holds; the scene adds no lock of its own. Before the first frame the input
// handler, the sprite manager and the mouse sprite manager must be set and each stack must
// hold a manager (the game's scene manager does it in its constructor).
#ifndef ALW_SCENE_MANAGER_H
#define ALW_SCENE_MANAGER_H

#include <deque>
#include <memory>
#include <vector>

#include "zul/event.h"
#include "zul/event_manager.h"
#include "zul/screen_area.h"
#include "zul/ticker.h"

namespace alw {

class InputHandlerInterface;
class MenuManager;
class MouseSpriteManager;
class SpriteManager;
class UIManager;

// Work queued for the render thread, one step per frame; running from the start, with the
// next id of its kind.
class TaskEvent : public zul::Event {
public:
    TaskEvent();
};

class TaskEventHandler : public zul::EventHandler {
public:
    explicit TaskEventHandler(int mode) : zul::EventHandler(mode) {}
};

// Task events in the order they were queued.
class TaskManager : public zul::EventManager<TaskEvent, TaskEventHandler> {
public:
    TaskManager() : zul::EventManager<TaskEvent, TaskEventHandler>("TaskManager") {}
};

class SceneManager {
public:
    // Empty stacks and slots; creates the back buffer last.
    SceneManager();
    // Releases the back buffer first, then the tickers (not owned), the handlers, the task
    // queue, the screen areas and both stacks.
    virtual ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void setInputHandler(std::shared_ptr<InputHandlerInterface> handler) { inputHandler_ = std::move(handler); }
    void setSpriteManager(std::shared_ptr<SpriteManager> manager) { spriteManager_ = std::move(manager); }
    void setMouseSpriteManager(std::shared_ptr<MouseSpriteManager> manager) {
        mouseSpriteManager_ = std::move(manager);
    }
    std::shared_ptr<InputHandlerInterface> getInputHandler() const { return inputHandler_; }
    std::shared_ptr<SpriteManager> getSpriteManager() const { return spriteManager_; }
    std::shared_ptr<MouseSpriteManager> getMouseSpriteManager() const { return mouseSpriteManager_; }
    TaskManager& getTaskManager() { return taskManager_; }

    // Suspends every UI manager already on the stack (bottom first), then puts the new one on top.
    void pushUIManager(std::shared_ptr<UIManager> manager);
    // Removes the top, then resumes the new top (only it); nothing on an empty stack.
    void popUIManager();
    // The top; empty when the stack is.
    std::shared_ptr<UIManager> getUIManager() const;
    std::size_t getUIManagerCount() const { return uiManagers_.size(); }

    void pushMenuManager(std::shared_ptr<MenuManager> manager);
    // Nothing on an empty stack.
    void popMenuManager();
    std::shared_ptr<MenuManager> getMenuManager() const;
    std::size_t getMenuManagerCount() const { return menuManagers_.size(); }

    // Registers a ticker once (null is ignored); the scene never deletes it.
    void addTicker(zul::Ticker* ticker);
    // Removes every registration of the ticker, with a log line of how many are left.
    void removeTicker(zul::Ticker* ticker);
    std::size_t getTickerCount() const { return tickers_.size(); }

    zul::AreaRegistry& getAreaRegistry() { return areas_; }

    // One frame (see the top of this file). Not `shown`, the back buffer is not flipped: the
    // screen keeps the frame before (a dialog closed before it showed is run unseen).
    void doUpdate(bool shown = true);

private:
    std::vector<std::shared_ptr<UIManager>> uiManagers_;
    std::deque<std::shared_ptr<MenuManager>> menuManagers_;
    zul::AreaRegistry areas_;
    TaskManager taskManager_;
    std::shared_ptr<InputHandlerInterface> inputHandler_;
    std::shared_ptr<SpriteManager> spriteManager_;
    std::shared_ptr<MouseSpriteManager> mouseSpriteManager_;
    std::vector<zul::Ticker*> tickers_;
};

}  // namespace alw

#endif
