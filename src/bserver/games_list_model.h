// The "Game List" dialog without its screen: it fetches the player's network games on a worker
// thread (GetGamesListTask), lists them, and lets the player begin a game that has not started
// ("Begin": its parameters are fetched by GetGameParamsTask, then the dialog ends) or continue
// a running one ("Continue": the dialog ends at once).
#ifndef QV_BSERVER_GAMES_LIST_MODEL_H
#define QV_BSERVER_GAMES_LIST_MODEL_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/network_game.h"
#include "bserver/online_access.h"
#include "zul/thread.h"

namespace bserver {

class NetworkGamesListModel : public RequestDialogMixin {
public:
    struct ButtonState {
        bool visible = false;
        bool enabled = false;
    };

    NetworkGamesListModel(const std::string& token, OnlineAccount& account, RequestView& view);
    // Waits for a running request to end.
    ~NetworkGamesListModel() override;

    // Right after the dialog starts: the games list request on a new worker thread.
    void onStart();
    // The list box's selection changed (-1: none).
    void onSelect(int index);
    // The action of both "Begin" and "Continue".
    void onBeginOrContinue();

    // The list's rows from the games (nothing changes when there are none), the first selected.
    void fillList();
    // Shows "Begin" for a new game, else "Continue", enabled when the versions are compatible.
    void updateButtons(int index);

    // The selected game, or a row holding only the token when nothing valid is selected.
    NetworkGameInfo getSelectedGame() const;
    std::string getSelectedGameId() const;
    NetworkGameParams getGameParams() const;
    // get_login_token.
    std::string getLoginToken() const;
    std::vector<NetworkGameInfo> getGames() const;
    std::vector<std::string> getRows() const;
    int getSelectedIndex() const;
    ButtonState beginButton() const;
    ButtonState continueButton() const;

    std::recursive_mutex& getMutex() const { return mutex_; }

    // A game below turn 1 has not begun.
    static bool isNew(const NetworkGameInfo& game) { return game.turn < 1; }

private:
    friend class GetGamesListTask;
    friend class GetGameParamsTask;

    OnlineAccount& account_;
    mutable std::recursive_mutex mutex_;
    const std::string token_;
    std::vector<NetworkGameInfo> games_;
    std::vector<std::string> rows_;
    int selected_ = -1;
    bool beginRequested_ = false;
    NetworkGameParams params_;
    ButtonState begin_{true, false};
    ButtonState continue_{false, false};
    // Last: destroyed first, so a running task ends before the fields it uses go.
    std::shared_ptr<zul::Thread> worker_;
};

class GetGamesListTask : public zul::ThreadTask {
public:
    explicit GetGamesListTask(NetworkGamesListModel& dialog) : dialog_(dialog) {}
    void start() override;

private:
    NetworkGamesListModel& dialog_;
};

class GetGameParamsTask : public zul::ThreadTask {
public:
    explicit GetGameParamsTask(NetworkGamesListModel& dialog) : dialog_(dialog) {}
    void start() override;

private:
    NetworkGamesListModel& dialog_;
};

}  // namespace bserver

#endif
