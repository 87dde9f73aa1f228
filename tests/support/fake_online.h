// Recording fakes of the online dialogs' doors: the dialog around a model (its closing and
// progress bar) and the player profile with the running game's online data.
#ifndef QV_TESTS_SUPPORT_FAKE_ONLINE_H
#define QV_TESTS_SUPPORT_FAKE_ONLINE_H

#include <mutex>
#include <string>

#include "bserver/headless_view.h"
#include "bserver/online_access.h"

namespace qvtest {

// The dialog around a model: records its answer and progress bars (see the class).
using FakeRequestView = bserver::HeadlessRequestView;

// The profile and the game's online data as plain fields; counts the profile's saves.
class FakeOnlineAccount : public bserver::OnlineAccount {
public:
    std::string profileName() override { return get(name); }
    bool keepToken() override { std::lock_guard<std::mutex> g(mutex_); return keep; }
    void setKeepToken(bool value) override { std::lock_guard<std::mutex> g(mutex_); keep = value; }
    std::string profileToken() override { return get(token); }
    void setProfileToken(const std::string& value) override { set(token, value); }
    void saveProfile() override {
        std::lock_guard<std::mutex> g(mutex_);
        ++saves;
        savedKeep = keep;
        savedToken = token;
    }
    std::string gameToken() override { return get(logicToken); }
    void setGameToken(const std::string& value) override { set(logicToken, value); }
    std::string gameId() override { return get(logicGameId); }
    void setGameId(const std::string& value) override { set(logicGameId, value); }
    std::string playerName() override { return get(logicPlayer); }
    void setPlayerName(const std::string& value) override { set(logicPlayer, value); }

    std::string name = "Guest";
    bool keep = false;
    std::string token;
    std::string logicToken;
    std::string logicGameId;
    std::string logicPlayer;
    // What the last save wrote.
    int saves = 0;
    bool savedKeep = false;
    std::string savedToken;

private:
    std::string get(const std::string& field) { std::lock_guard<std::mutex> g(mutex_); return field; }
    void set(std::string& field, const std::string& value) {
        std::lock_guard<std::mutex> g(mutex_);
        field = value;
    }
    std::mutex mutex_;
};

}  // namespace qvtest

#endif
