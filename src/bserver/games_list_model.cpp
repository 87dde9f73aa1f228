/*
 * Keeps the games list dialog's state under one recursive mutex. The render thread's calls and the
 * worker tasks both take it, so a task that already holds it can still call fillList or close the
 * view. onStart runs GetGamesListTask, which fetches without the lock and then, under it, stores
 * the games and builds the rows. onSelect and updateButtons then switch between Begin and
 * Continue. Begin sets beginRequested_ and runs GetGameParamsTask, whose success ends the dialog,
 * while Continue ends it at once.
 */
#include "bserver/games_list_model.h"

#include "app/common/version.h"
#include "bserver/requests.h"
#include "zul/format.h"

namespace bserver {

using Guard = std::lock_guard<std::recursive_mutex>;

NetworkGamesListModel::NetworkGamesListModel(const std::string& token, OnlineAccount& account,
                                             RequestView& view)
    : RequestDialogMixin(view), account_(account), token_(token) {}

NetworkGamesListModel::~NetworkGamesListModel() = default;

void NetworkGamesListModel::onStart() {
    Guard guard(mutex_);
    worker_ = std::make_shared<zul::Thread>();
    worker_->start(std::make_shared<GetGamesListTask>(*this));
}

void NetworkGamesListModel::fillList() {
    Guard guard(mutex_);
    // With no games, the rows, selection and buttons keep their previous state, so on a first
    // empty answer both buttons stay disabled as initialised.
    if (games_.empty())
        return;
    rows_.clear();
    for (const NetworkGameInfo& game : games_) {
        std::string row = game.name;
        if (isNew(game))
            row += "  [ New ]";
        else if (!versions_compatible(game.version, game_version()))
            row += (zul::Format(" -- %1%") % game.version).str();
        rows_.push_back(row);
    }
    // Both buttons are enabled first; updateButtons(0) then hides one of them and, for a running
    // game, may disable Continue again by version.
    selected_ = 0;
    begin_.enabled = true;
    continue_.enabled = true;
    updateButtons(0);
}

void NetworkGamesListModel::updateButtons(int index) {
    Guard guard(mutex_);
    // An out-of-range index, including -1 and any index on an empty list, leaves the buttons
    // unchanged.
    if (index < 0 || index >= static_cast<int>(games_.size()))
        return;
    const NetworkGameInfo& game = games_[static_cast<std::size_t>(index)];
    if (isNew(game)) {
        begin_.visible = true;
        continue_.visible = false;
    } else {
        continue_.visible = true;
        begin_.visible = false;
        // Only Continue depends on the version; Begin's enabled state stays as fillList or
        // onBeginOrContinue left it.
        continue_.enabled = versions_compatible(game.version, game_version());
    }
}

void NetworkGamesListModel::onSelect(int index) {
    Guard guard(mutex_);
    selected_ = index;
    // -1 is stored so that getSelectedGame falls back to the token-only row, but the buttons keep
    // their last state.
    if (index != -1)
        updateButtons(index);
}

void NetworkGamesListModel::onBeginOrContinue() {
    Guard guard(mutex_);
    // Both buttons go disabled before either path runs.
    begin_.enabled = false;
    continue_.enabled = false;
    if (isNew(getSelectedGame())) {
        // Set before the task starts, so the task's success branch sees it and closes the dialog
        // instead of refilling the list.
        beginRequested_ = true;
        worker_ = std::make_shared<zul::Thread>();
        worker_->start(std::make_shared<GetGameParamsTask>(*this));
    } else {
        view_.close(true);
    }
}

NetworkGameInfo NetworkGamesListModel::getSelectedGame() const {
    Guard guard(mutex_);
    if (selected_ >= 0 && selected_ < static_cast<int>(games_.size()))
        return games_[static_cast<std::size_t>(selected_)];
    return NetworkGameInfo(token_);
}

std::string NetworkGamesListModel::getSelectedGameId() const { return getSelectedGame().id; }

NetworkGameParams NetworkGamesListModel::getGameParams() const {
    Guard guard(mutex_);
    return params_;
}

std::string NetworkGamesListModel::getLoginToken() const {
    Guard guard(mutex_);
    return token_;
}

std::vector<NetworkGameInfo> NetworkGamesListModel::getGames() const {
    Guard guard(mutex_);
    return games_;
}

std::vector<std::string> NetworkGamesListModel::getRows() const {
    Guard guard(mutex_);
    return rows_;
}

int NetworkGamesListModel::getSelectedIndex() const {
    Guard guard(mutex_);
    return selected_;
}

NetworkGamesListModel::ButtonState NetworkGamesListModel::beginButton() const {
    Guard guard(mutex_);
    return begin_;
}

NetworkGamesListModel::ButtonState NetworkGamesListModel::continueButton() const {
    Guard guard(mutex_);
    return continue_;
}

void GetGamesListTask::start() {
    std::unique_ptr<ProgressBarNotifier> progress = dialog_.view_.launchProgressBar();
    // The token is copied under the model's lock by getLoginToken, and the request then runs
    // without holding it, so the render thread is not blocked during the transfer.
    const std::string token = dialog_.getLoginToken();
    std::vector<NetworkGameInfo> games;
    const CurlResult result = games_list_request(token, games);
    {
        Guard guard(dialog_.mutex_);
        if (result.isSuccess()) {
            // swap moves the fetched games in; the local vector takes the old list and is
            // destroyed when start returns.
            dialog_.games_.swap(games);
            if (dialog_.beginRequested_)
                dialog_.view_.close(true);
            else
                dialog_.fillList();
        } else {
            // On a 401 with a kept token the profile is cleared before fail closes the dialog with
            // the negative answer.
            forget_rejected_token(result, dialog_.account_);
            dialog_.fail("Failed to get network games list");
        }
    }
    // Notified only after the lock scope ends, so whoever waits on the bar sees the model's final
    // state and can take its mutex.
    progress->notify();
}

void GetGameParamsTask::start() {
    std::unique_ptr<ProgressBarNotifier> progress = dialog_.view_.launchProgressBar();
    NetworkGameParams params;
    std::string token;
    std::string gameId;
    {
        Guard guard(dialog_.mutex_);
        token = dialog_.token_;
        // getSelectedGameId takes the same recursive mutex again, which the held guard allows.
        gameId = dialog_.getSelectedGameId();
    }
    // The request runs outside the lock with the copied token and id.
    const CurlResult result = game_params_request(token, gameId, params);
    {
        Guard guard(dialog_.mutex_);
        if (result.isSuccess()) {
            dialog_.params_ = params;
            if (dialog_.beginRequested_)
                dialog_.view_.close(true);
            else
                dialog_.fillList();
        } else {
            forget_rejected_token(result, dialog_.account_);
            // Unlike the games list failure, the shown text comes from the request's result.
            dialog_.fail(request_error_message(result));
        }
    }
    progress->notify();
}

}  // namespace bserver
