// The two short states that load from the main menu: "Load Game" runs the loading of a saved
// game in its setUp and goes on to the play screen, or back to the main menu when nothing was
// loaded (the error shown when loading failed); "Load Replay" lets the player watch a stored
// battle and returns to the main menu.
#ifndef QV_APP_LOAD_STATES_H
#define QV_APP_LOAD_STATES_H

#include <functional>
#include <string>

#include "app/game_states.h"

namespace game {

class StateLoadGame : public GameMenuStateBase {
public:
    // The loading: true when nothing was loaded (cancelled or failed), false when a game was.
    typedef std::function<bool()> Loader;

    // gameId becomes the game's online game id; the one before is kept to be put back.
    StateLoadGame(QuorVane* owner, QuorvaneSceneManager* scene, const std::string& gameId);
    // Loads; a game loaded goes on to "Play Game", else back to "Game Menu" with the previous
    // game id. A loading that throws is logged as an Error and its message shown.
    void setUp() override;
    void tearDown() override;

    const std::string& previousGameId() const { return previousGameId_; }
    // Replaces the loading (empty: the game's own); for tests.
    static void setLoader(Loader loader);

private:
    std::string previousGameId_;
};

class StateLoadReplay : public GameMenuStateBase {
public:
    StateLoadReplay(QuorVane* owner, QuorvaneSceneManager* scene);
    // The replay chosen and played back, then "Game Menu" whatever happened.
    void setUp() override;
    void tearDown() override;
};

}  // namespace game

#endif
