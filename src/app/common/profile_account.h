// The online dialogs' door to the current player profile and the running game's online data
// (bserver::OnlineAccount): the profile's name, keep-token flag and token, saved to its file,
// and the game logic's token, game id and player name. The worker threads of the online
// dialogs call it while the render thread may use the profile too: every call, and every other
// user of the profile through mutex(), holds one mutex.
#ifndef QV_APP_COMMON_PROFILE_ACCOUNT_H
#define QV_APP_COMMON_PROFILE_ACCOUNT_H

#include <mutex>
#include <string>

#include "bserver/online_access.h"

namespace game {

class PlayerProfile;
class QuorvaneLogic;

class ProfileAccount : public bserver::OnlineAccount {
public:
    ProfileAccount(PlayerProfile& profile, QuorvaneLogic& logic) : profile_(profile), logic_(logic) {}

    std::string profileName() override;
    bool keepToken() override;
    void setKeepToken(bool keep) override;
    std::string profileToken() override;
    // A token the profile cannot hold is not kept (a Warning, without the token).
    void setProfileToken(const std::string& token) override;
    // A failed save keeps the old file and is logged as an Error.
    void saveProfile() override;

    std::string gameToken() override;
    void setGameToken(const std::string& token) override;
    std::string gameId() override;
    void setGameId(const std::string& id) override;
    std::string playerName() override;
    void setPlayerName(const std::string& name) override;

    std::recursive_mutex& mutex() { return mutex_; }

private:
    PlayerProfile& profile_;
    QuorvaneLogic& logic_;
    std::recursive_mutex mutex_;
};

}  // namespace game

#endif
