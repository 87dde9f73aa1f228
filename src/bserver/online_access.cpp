/*
 * Shared helpers of the request dialogs: how a failed request ends a dialog, when a rejected token
 * is cleared, and when a game's version matches the client.
 */
#include "bserver/online_access.h"

#include "zul/split.h"

namespace bserver {

void RequestDialogMixin::fail(const std::string& text) {
    // The text and state are set before close, so whatever runs on close already sees the failure.
    errorText = text;
    requestState = eRequestFailed;
    view_.close(false);
    show_popup_text(text);
}

void forget_rejected_token(const CurlResult& result, OnlineAccount& account) {
    if (result.isSuccess() || result.httpCode != 401 || !account.keepToken())
        return;
    account.setGameToken("");
    account.setGameId("");
    account.setPlayerName("");
    account.setKeepToken(false);
    account.setProfileToken("");
    account.saveProfile();
}

bool versions_compatible(const std::string& gameVersion, const std::string& clientVersion) {
    std::vector<std::string> game;
    std::vector<std::string> client;
    zul::split(gameVersion, '.', game);
    zul::split(clientVersion, '.', client);
    return game.size() == 4 && client.size() == 4 && game[2] == client[2];
}

}  // namespace bserver
