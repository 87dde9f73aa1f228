// The game states' bases, the menu skin and the first state of the program, "Game Menu".
//
// A state registers its actions (the states it may lead to) in its constructor, posts its
// display events and dialogs in its setUp and has them all removed in its tearDown. Menu
// states draw the menu skin under and over the scene; credit states also show the build text
// and the credits.
#ifndef QV_APP_GAME_STATES_H
#define QV_APP_GAME_STATES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/display_event.h"
#include "app/skins.h"
#include "zul/fsm.h"
#include "zul/geometry.h"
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

// How strongly the pop-up's text boxes cover what lies under them: nearly opaque, so that their
// texts read over any terrain or panel.
constexpr int kPopUpTextOpacity = 235;

// The one hover pop-up of the map and stack areas: the texts and pictures it has put on the
// screen (layer 500000, over the dialogs), by display-event id. Its own event draws nothing;
// its hover timer is kept off on the play screen.
class PopUpEvent : public alw::DisplayEvent {
public:
    PopUpEvent();
    // Clears the hover_popup pointer when it is this one.
    ~PopUpEvent() override;
    std::string getName() const override { return "PopUpEvent"; }
    void doAction() override;

    // Replaces the current text by a text box at the point in Sylfaen 15 with the colours (a
    // background of -1: none); answers the pop-up.
    PopUpEvent* showText(const zul::Point& at, const std::string& text, int foreground, int background);
    // The current text's box (its size at its corner); empty without a text.
    zul::Rect textBox() const;
    // The current text's box moved with its corner to the point; nothing without a text.
    void moveText(const zul::Point& at);
    // Posts the event (taken over) over the dialogs as one of the pop-up's pictures (after
    // clearAttached when clearFirst) and hands its id back.
    void attach(alw::DisplayEvent* event, unsigned& id, bool clearFirst);
    // Deletes that event and forgets it.
    void detach(unsigned id);
    // Deletes everything the pop-up has shown.
    void clear();
    // Deletes the attached events only.
    void clearAttached();
    void setTimer(double delaySeconds, bool enabled);

    const std::vector<unsigned>& shownIds() const { return shown_; }
    const std::vector<unsigned>& attachedIds() const { return attached_; }
    unsigned textId() const { return textId_; }

private:
    std::vector<unsigned> shown_;
    std::vector<unsigned> attached_;
    unsigned textId_ = zul::Event::eInvalidId;
    zul::Point timerMouse_;
    bool timerStill_ = false;
    std::int64_t timerStart_ = 0;
    double timerDelay_ = 0;
    bool timerEnabled_ = false;
};

// The hover pop-up, made and posted on first use (render thread).
PopUpEvent* get_hover_popup();
// Deletes the hover pop-up's own event and everything it shows; the next get_hover_popup
// makes a new one.
void hide_hover_popup();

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
    // Starts the theme music and applies the sound options, then shows the menu; the first time
    // in a run, the version check runs over it until it ends.
    void setUp() override;
    void tearDown() override;
};

// "Quorvane Project\nBuild : <full version>\n<compiler>".
std::string build_text();
// The box of the build text with its frame while a menu shows it; empty otherwise.
zul::Rect shown_build_text_box();

}  // namespace game

#endif
