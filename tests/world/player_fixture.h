// A fresh player list of a new game (after the whole game state is reset), built with
// recording fakes for pictures and the screen; the game state is reset again afterwards.
#ifndef QV_TESTS_WORLD_PLAYER_FIXTURE_H
#define QV_TESTS_WORLD_PLAYER_FIXTURE_H

#include <gtest/gtest.h>

#include "support/fake_services.h"
#include "support/game_state_fixture.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvtest {

class PlayersTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        zul::get_log().enabled = false;  // the set-up's Info lines are not what these tests check
        Player::initList();
        zul::get_log().enabled = true;
    }
    Player& player(int id) { return *Player::list.at(id); }
    void makeCurrent(int id) {
        current_player_index = id;
        current_player = Player::list.at(id);
    }

    FakePictures pictures;
    FakeDisplay display;
    qvx::ScopedPictureService picture_scope{pictures};
    qvx::ScopedDisplayService display_scope{display};
};

}  // namespace qvtest

#endif
