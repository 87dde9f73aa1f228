// The "Play Game" state: while it is current the play screen exists. It owns the play skin,
// the menu bar, the screen areas "Map" and "Stack", the map view's three mouse listeners and
// the tick that drives the map view and the campaign's action hooks once per frame. Its mode is that of the
// state it was entered from: 0 "New Game", 1 "Tutorials", 2 "Campaign", 3 "Load Game", 4 any
// other (back from the main menu or an options screen).
//
// Render thread only.
#ifndef QV_PLAY_PLAY_STATE_H
#define QV_PLAY_PLAY_STATE_H

#include <memory>

#include "app/game_states.h"
#include "zul/ticker.h"

namespace game {

class MapAreaOwner;
class QVPlayGameSkin;
class StackAreaOwner;

class StatePlayGame : public GameState, public zul::Ticker {
public:
    enum Mode { eNewGame = 0, eTutorial = 1, eCampaign = 2, eLoadGame = 3, eOther = 4 };

    // Offers "Quit" and "Game Menu", nothing else.
    StatePlayGame(int mode, QuorVane* owner, QuorvaneSceneManager* scene);
    ~StatePlayGame() override;

    // The skin and its two layers, the menu bar, the resumable flag, the start of play by the
    // mode (a new game, tutorial or campaign begins its first turn; a loaded or resumed game
    // shows the end-turn dialog again when it was left open), the ticker, the screen areas and
    // the mouse listeners.
    void setUp() override;
    // Everything setUp made goes; the game is suspended when it can be resumed, else stopped.
    void tearDown() override;
    // Under the scene mutex (taken before the game mutex, as a frame takes them). Skipped while
    // the game mutex is held elsewhere; else the map view's step and, for a current player, the
    // action hooks.
    void tick() override;

    // The skin takes the side's look.
    void setSkinMode(int side);
    int getMode() const { return mode_; }
    const std::shared_ptr<QVPlayGameSkin>& getSkin() const { return skin_; }
    const std::shared_ptr<MapAreaOwner>& getMapAreaOwner() const { return mapAreaOwner_; }
    const std::shared_ptr<StackAreaOwner>& getStackAreaOwner() const { return stackAreaOwner_; }

private:
    int mode_;
    std::shared_ptr<QVPlayGameSkin> skin_;
    std::shared_ptr<MapAreaOwner> mapAreaOwner_;
    std::shared_ptr<StackAreaOwner> stackAreaOwner_;
};

// The start of play of a new game, tutorial or campaign: the sites' visual events made anew,
// the neutral turn of the current player, then the turn handed on to the first human player.
void begin_first_turn();

// The map view's step of every tick: the message window ages, the edge scrolling, the cursor
// record for the cell under the pointer, one step of the army walk, the army menu when the
// menu bar asked for it, and the cursor.
void map_view_tick();

}  // namespace game

#endif
