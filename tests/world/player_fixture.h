// A fresh player list of a new game, built with recording fakes for pictures and the screen.
#ifndef QV_TESTS_WORLD_PLAYER_FIXTURE_H
#define QV_TESTS_WORLD_PLAYER_FIXTURE_H

#include <gtest/gtest.h>

#include "support/fake_services.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvtest {

class PlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        zul::get_log().enabled = false;  // the set-up's Info lines are not what these tests check
        player_count = 5;
        Player::initList();
        zul::get_log().enabled = true;
    }
    void TearDown() override {
        Player::deinitList();
        current_player_index = -1;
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
