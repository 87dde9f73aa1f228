// The game states' bases, the menu skin and the first state of the program, "Game Menu".
//
// A state registers its actions (the states it may lead to) in its constructor, posts its
// display events and dialogs in its setUp and has them all removed in its tearDown. Menu
// states draw the menu skin under and over the scene; credit states also show the build text
// and the credits.
#ifndef QV_APP_GAME_STATES_H
#define QV_APP_GAME_STATES_H

#include <memory>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/display_event.h"
#include "app/skins.h"
#include "zul/fsm.h"
#include "zul/skin.h"

namespace alw {
class UIManager;
}

namespace game {

class QuorVane;
class QuorvaneSceneManager;

class GameState : public zul::fsm::FSMState {
public:
    GameState(const std::string& name, QuorVane* owner, QuorvaneSceneManager* scene);
    // A state still set up says so in the log; its display events and dialogs are left where
    // they are.
    ~GameState() override;

    // Clears the back buffer and takes the scene's top UI manager: the state's dialogs go there.
    void setUp() override;
    // Deletes the state's display events and every dialog left in its UI manager, then lets
    // the manager go.
    void tearDown() override;

    bool isSetUp() const { return setUp_; }
    const std::vector<unsigned>& displayEventIds() const { return displayEventIds_; }
    // The UI manager taken at set-up; empty before it and after tear-down.
    const std::shared_ptr<alw::UIManager>& getUIManager() const { return uiManager_; }

protected:
    // Registers the action that leads to the state of that name through the application's
    // factory.
    void addApplicationAction(const std::string& name,
                              std::shared_ptr<zul::fsm::FSMEvent> (QuorVane::*factory)());
    QuorVane& application();

    QuorvaneSceneManager* scene_;
    std::vector<unsigned> displayEventIds_;
    bool setUp_ = false;
    std::shared_ptr<alw::UIManager> uiManager_;
};

// The skin's background layer (layer 100000) and foreground layer (300000), on every pass.
class GameSkinBackgroundVisualEvent : public alw::DisplayEvent {
public:
    explicit GameSkinBackgroundVisualEvent(std::shared_ptr<zul::gfx::Skin> skin);
    std::string getName() const override { return "GameSkinBackgroundVisualEvent"; }
    void doAction() override;

private:
    std::shared_ptr<zul::gfx::Skin> skin_;
};

class GameSkinForegroundVisualEvent : public alw::DisplayEvent {
public:
    explicit GameSkinForegroundVisualEvent(std::shared_ptr<zul::gfx::Skin> skin);
    std::string getName() const override { return "GameSkinForegroundVisualEvent"; }
    void doAction() override;

private:
    std::shared_ptr<zul::gfx::Skin> skin_;
};

class GameMenuStateBase : public GameState {
public:
    using GameState::GameState;
    // A new menu skin for the scene, drawn under and over it.
    void setUp() override;
    void tearDown() override;
};

class GameStateCredits : public GameMenuStateBase {
public:
    using GameMenuStateBase::GameMenuStateBase;
    // The build text at (30, 30) and the credits 100 pixels above the bottom, over the dialogs.
    void setUp() override;
    void tearDown() override;
};

// The main menu: the screens it leads to are its actions ("Play Game" only while a game can
// be resumed), its dialog is the GameMenuDialog.
class StateGameMenu : public GameStateCredits {
public:
    StateGameMenu(QuorVane* owner, QuorvaneSceneManager* scene);
    // Starts the theme music and applies the sound options, then shows the menu.
    void setUp() override;
    void tearDown() override;
};

// "Quorvane Project\nBuild : <full version>\n<compiler>".
std::string build_text();

}  // namespace game

#endif
