// Test helper: two_fords' play screen with the player's hands (play_hands.h) as a network game
// of our stand-in web service: ria's token and a game of ria and sam that this game is.
#ifndef QV_TESTS_PLAY_NETWORK_PLAY_H
#define QV_TESTS_PLAY_NETWORK_PLAY_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/game_logic.h"
#include "bserver/requests.h"
#include "play_hands.h"
#include "support/stand_in_service.h"

namespace qvtest {

class NetworkPlayHands : public PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
    }
    void TearDown() override {
        game::current_game_logic().identity = game::OnlineIdentity();
        game::current_game_logic().gameType = game::GameType();
        PlayHands::TearDown();
    }
    // A service of its own with the switches (qv_bserver's, "{game}" standing for its game's
    // id), its game of ria and sam, and this game that one, with ria's token.
    std::unique_ptr<StandInService> startService(const std::vector<std::string>& switches) {
        auto service = std::make_unique<StandInService>();
        service->addUser("ria", "wonder land");
        const std::string gameId = service->addGame(
            "Duel", {"--map", "{6D1F2C9A-4B7E-4F0A-9C35-2A1E8B7D4F01}", "--player", "1=ria", "--player", "2=sam"});
        std::vector<std::string> named = switches;
        for (std::string& word : named)
            for (std::string::size_type at; (at = word.find("{game}")) != std::string::npos;)
                word.replace(at, 6, gameId);
        service->addSwitches(named);
        service->start();
        setConfig("QVBS_HOST = " + service->host() + "\nQVBS_CA_FILE = " + service->certificate() + "\n");
        std::string token;
        EXPECT_TRUE(bserver::login_request("ria", "wonder land", token).isSuccess());
        game::current_game_logic().gameType.network = true;
        game::current_game_logic().identity.token = token;
        game::current_game_logic().identity.gameId = gameId;
        return service;
    }
    std::string stateName() { return current() ? current()->getName() : std::string(); }
};

}  // namespace qvtest

#endif
