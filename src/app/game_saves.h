// The play screen's side of saved games: the save commands ("&Save", Ctrl+S, "Save As", the
// end-turn dialog's save of a network game), loading from the play screen and the "Load Game"
// state, replaying a stored battle, and the autosave around attacks. What a file holds is
// save_game's and load_game's (world/saved_game.h); the dialogs that pick a file are the play
// screen's doors (qvx::PlayScreenService); a network game is saved to and loaded from the web
// service instead.
//
// A save never throws at its caller: a failure answers not ok with "Failed to save game! " and
// the error's text, and play goes on.
#ifndef QV_APP_GAME_SAVES_H
#define QV_APP_GAME_SAVES_H

#include <string>

#include "app/common/army_move.h"
#include "app/common/background_save.h"
#include "bserver/curl_request.h"
#include "zul/ticker.h"

// What a save command did and what the player is told (shown as a pop-up text).
struct SaveResult {
    bool ok = false;
    std::string message;
};

// A temporary file for a network game's save: "saves/" and a random name of the form
// "%%%%-%%%%-%%%%-%%%%" (each "%" a hexadecimal digit), no extension. The file is removed when
// the name goes; a failure to remove it is ignored.
class ServerSaveName {
public:
    ServerSaveName();
    ~ServerSaveName();
    ServerSaveName(const ServerSaveName&) = delete;
    ServerSaveName& operator=(const ServerSaveName&) = delete;

    std::string path;
    std::string fileName;
};

// The save file for a network game's upload or download.
ServerSaveName make_server_save_name();
// The running game written to a temporary file and sent to the web service: with endOfTurn the
// end-of-turn upload with the scores, else the save command's. Throws what save_game throws.
bserver::CurlResult save_game_to_server(bool endOfTurn);
// The network game's save downloaded into the file at path.
bserver::CurlResult load_game_from_server(const std::string& path);
// The running network game's id on the web service.
std::string get_online_game_id();

// In a network game: the save sent to the web service behind the "Please wait..." bar (ok also
// when the service already has this turn's save, HTTP 409). Otherwise the save dialog, whose name (when one is given)
// becomes current_save_name: "Game saved as < NAME >"; left: not ok and no message.
SaveResult save_game_as(bool endOfTurn);
// The end of a network game's turn sent to the web service from a task's thread, as
// save_game_as(true) sends it from the render thread: the game written under the game mutex,
// the bar posted while the request runs.
SaveResult save_turn_to_server();
// In a network game as save_game_as; otherwise the game is written under current_save_name
// without a dialog once it has one, and save_game_as asks for one before.
SaveResult save_game_command(bool endOfTurn);
// The load dialog over the save folder, or in a network game the game downloaded from the web
// service behind the bar and loaded (a failed download shows its error and loads nothing). True when nothing
// was loaded.
bool load();
// load from the play screen ("&Load", Ctrl+L): a game loaded gives the play skin its player's
// side and, when it was saved with the end-turn dialog up, ends the turn again. A load that
// fails is shown and the game in play stays.
bool load_game_from_menu();
// The replay dialog over "replay/"; the chosen battle is fought again on the screen. 0.
int load_replay_from_menu();

namespace game {

// The autosave, "saves/autosave.sav", when the game's switch is on and it is no network game:
// the archive text is made at once, the file written by a worker (see qvx::BackgroundSaver).
// As a ticker of the scene it shows a failed write once, on the render thread.
class ShellAutosaveService : public qvx::AutosaveService, public zul::Ticker {
public:
    explicit ShellAutosaveService(const std::string& path = "saves/autosave.sav");
    void autosave() override;
    void waitForWrites() override;
    void tick() override;
    qvx::BackgroundSaver& saver() { return saver_; }

private:
    qvx::BackgroundSaver saver_;
};

}  // namespace game

#endif
