/*
 * Each OnlineAccount call holds the one recursive mutex for its whole body. Profile calls go to
 * the shared PlayerProfile, and game calls go to the logic's identity fields. Strings are copied
 * out while the lock is held, so a worker thread never returns a value that the render thread is
 * changing.
 */
#include "app/common/profile_account.h"

#include "app/common/game_logic.h"
#include "app/common/player_profile.h"

namespace game {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
}

std::string ProfileAccount::profileName() {
    Lock lock(mutex_);
    return profile_.getName();
}

bool ProfileAccount::keepToken() {
    Lock lock(mutex_);
    return profile_.keepToken();
}

void ProfileAccount::setKeepToken(bool keep) {
    Lock lock(mutex_);
    profile_.setKeepToken(keep);
}

std::string ProfileAccount::profileToken() {
    Lock lock(mutex_);
    return profile_.getToken();
}

void ProfileAccount::setProfileToken(const std::string& token) {
    Lock lock(mutex_);
    profile_.setToken(token);
}

void ProfileAccount::saveProfile() {
    Lock lock(mutex_);
    // The bool that save returns is dropped here, so a failed save shows only in the log.
    profile_.save();
}

std::string ProfileAccount::gameToken() {
    Lock lock(mutex_);
    return logic_.identity.token;
}

void ProfileAccount::setGameToken(const std::string& token) {
    Lock lock(mutex_);
    logic_.identity.token = token;
}

std::string ProfileAccount::gameId() {
    Lock lock(mutex_);
    return logic_.identity.gameId;
}

void ProfileAccount::setGameId(const std::string& id) {
    Lock lock(mutex_);
    logic_.identity.gameId = id;
}

std::string ProfileAccount::playerName() {
    Lock lock(mutex_);
    return logic_.identity.playerName;
}

void ProfileAccount::setPlayerName(const std::string& name) {
    Lock lock(mutex_);
    logic_.identity.playerName = name;
}

}  // namespace game
