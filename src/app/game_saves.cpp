#include "app/game_saves.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <system_error>

#include "app/common/end_turn.h"
#include "app/common/game_mutex.h"
#include "app/common/game_logic.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "army/battle/battle.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_file.h"
#include "bserver/requests.h"
#include "play/progress_bar.h"
#include "world/player.h"
#include "world/saved_game.h"
#include "zul/log.h"

namespace {

constexpr const char* kFailedToSave = "Failed to save game! ";

// "%%%%-%%%%-%%%%-%%%%" with a random hexadecimal digit for each "%". Not the game's generator:
// battles and their replays depend on its sequence.
std::string unique_file_name() {
    static const char digits[] = "0123456789abcdef";
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string name = "%%%%-%%%%-%%%%-%%%%";
    for (char& c : name)
        if (c == '%')
            c = digits[digit(source)];
    return name;
}

const std::string& online_token() { return game::current_game_logic().identity.token; }

// The running game written for the web service with what goes along (the scores of an end of
// turn), all taken on the thread that makes it; send may then run on any thread.
class ServerUpload {
public:
    explicit ServerUpload(bool endOfTurn)
        : token_(online_token()),
          gameId_(get_online_game_id()),
          endOfTurn_(endOfTurn),
          scores_(endOfTurn ? PlayerUtil::computeScores() : std::map<std::int32_t, std::int32_t>()) {
        save_game(name_.path);
    }
    bserver::CurlResult send() const {
        return bserver::end_of_turn_request(token_, gameId_, name_.path, endOfTurn_, scores_);
    }

private:
    ServerSaveName name_;
    std::string token_;
    std::string gameId_;
    bool endOfTurn_;
    std::map<std::int32_t, std::int32_t> scores_;
};

// The service's answer to a save: taken also when it has this turn's save already (409).
SaveResult server_answer(const bserver::CurlResult& sent) {
    SaveResult result;
    result.ok = sent.isSuccess() || sent.httpCode == 409;
    result.message = server_save_message(sent);
    return result;
}

SaveResult logged_server_save(const std::function<SaveResult()>& save) {
    SaveResult result;
    try {
        result = save();
    } catch (const std::exception& error) {
        result.message = kFailedToSave + std::string(error.what());
    }
    if (!result.ok)
        ZUL_LOG_ERROR("save_game_as") << result.message;
    return result;
}

// Render thread: the game written here, the request behind the bar.
SaveResult server_save(bool endOfTurn) {
    return logged_server_save([endOfTurn] {
        const ServerUpload upload(endOfTurn);
        bserver::CurlResult sent;
        run_behind_progress_bar([&] { sent = upload.send(); });
        return server_answer(sent);
    });
}

SaveResult failed_save(const std::exception& error) {
    SaveResult result;
    result.message = kFailedToSave + std::string(error.what());
    ZUL_LOG_ERROR("save_game_command") << result.message;
    return result;
}

SaveResult saved_as(const std::string& name) { return {true, "Game saved as < " + name + " >"}; }

}  // namespace

ServerSaveName::ServerSaveName()
    : path((std::filesystem::path("saves") / unique_file_name()).string()),
      fileName(std::filesystem::path(path).filename().string()) {}

ServerSaveName::~ServerSaveName() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

ServerSaveName make_server_save_name() { return ServerSaveName(); }

std::string get_online_game_id() { return game::current_game_logic().getGameId(); }

bserver::CurlResult save_game_to_server(bool endOfTurn) { return ServerUpload(endOfTurn).send(); }

bserver::CurlResult load_game_from_server(const std::string& path) {
    return bserver::load_game_request(online_token(), get_online_game_id(), path);
}

// A game that is over is saved no more.
SaveResult game_over_save() {
    SaveResult result;
    result.message = "The game is over: it is not saved.";
    ZUL_LOG_WARNING("save_game_command") << result.message;
    return result;
}

SaveResult save_game_as(bool endOfTurn) {
    qvx::autosaves().waitForWrites();
    if (game_over)
        return game_over_save();
    if (qvx::game_logic().isNetworkGame())
        return server_save(endOfTurn);
    std::string name;
    try {
        name = qvx::play_screen().saveGameDialog();
    } catch (const std::exception& error) {
        return failed_save(error);
    }
    if (name.empty())
        return SaveResult();
    current_save_name = name;
    return saved_as(name);
}

SaveResult save_turn_to_server() {
    qvx::autosaves().waitForWrites();
    const std::unique_ptr<bserver::ProgressBarNotifier> bar = launch_progress_bar();
    const SaveResult result = logged_server_save([] {
        std::unique_ptr<ServerUpload> upload;
        {
            // The play state's tick stays away while the world is written.
            const std::lock_guard<std::recursive_mutex> lock(game::get_game_mutex());
            upload = std::make_unique<ServerUpload>(true);
        }
        return server_answer(upload->send());
    });
    bar->notify();
    return result;
}

SaveResult save_game_command(bool endOfTurn) {
    qvx::autosaves().waitForWrites();
    if (game_over)
        return game_over_save();
    if (qvx::game_logic().isNetworkGame())
        return server_save(endOfTurn);
    if (current_save_name.empty())
        return save_game_as(endOfTurn);
    try {
        save_game(current_save_name);
    } catch (const std::exception& error) {
        return failed_save(error);
    }
    return saved_as(current_save_name);
}

bool load() {
    ZUL_LOG_INFO("load") << "load() - begin";
    // A load of the autosave finds it whole and the newest.
    qvx::autosaves().waitForWrites();
    std::string loaded;
    if (!qvx::game_logic().isNetworkGame()) {
        loaded = qvx::play_screen().loadGameDialog(0, save_pattern);
    } else {
        const ServerSaveName download = make_server_save_name();
        bserver::CurlResult fetched;
        const std::string token = online_token();
        const std::string gameId = get_online_game_id();
        run_behind_progress_bar(
            [&] { fetched = bserver::load_game_request(token, gameId, download.path); });
        if (fetched.isSuccess()) {
            loaded = qvx::play_screen().loadGameDialog(1, download.path);
            // The load starts the world afresh, the game's id with it: the game is still the
            // service's game, and its next upload goes there.
            if (!loaded.empty())
                game::current_game_logic().setGameId(gameId);
        } else
            show_popup_text(bserver::load_error_message(fetched));
    }
    ZUL_LOG_INFO("load") << "load() - end";
    return loaded.empty();
}

bool load_game_from_menu() {
    bool nothingLoaded = true;
    try {
        nothingLoaded = load();
    } catch (const std::exception& error) {
        // A broken file leaves the game in play as it was (load_game puts it back).
        ZUL_LOG_ERROR("load_game_from_menu") << "loading failed: " << error.what();
        qvx::play_screen().smallOkDialog(error.what());
        return true;
    }
    if (nothingLoaded)
        return true;
    if (qvx::display().isPlayStateCurrent() && current_player != nullptr)
        qvx::play_screen().setSkinMode(current_player->getSide());
    resume_loaded_game();
    return false;
}

int load_replay_from_menu() {
    const std::string name = qvx::play_screen().loadReplayDialog();
    if (name.empty())
        return 0;
    const std::unique_ptr<battle::BattleReplay> replay = battle::load_replay(name.c_str());
    if (replay) {
        battle::Battle fight;
        fight.replay_battle(*replay);
    }
    return 0;
}

namespace game {

ShellAutosaveService::ShellAutosaveService(const std::string& path) : saver_(path) {}

void ShellAutosaveService::autosave() {
    if (!autosave_enabled || game_over || qvx::game_logic().isNetworkGame())
        return;
    saver_.save();
    tick();
}

void ShellAutosaveService::waitForWrites() { saver_.wait(); }

void ShellAutosaveService::tick() { show_popup_text(saver_.takeFailure()); }

}  // namespace game
