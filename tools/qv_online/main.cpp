// qv_online: the game's web service requests and online flows from the command line, run in a
// data folder (the working directory) as the game runs them: "config/config.ini" gives the
// service ("QVBS_HOST", "QVBS_CA_FILE", "QVBS_TIMEOUT", "DEVELOPMENT"), the log goes to
// "logs/logfile.txt" (Debug lines too when DEVELOPMENT is above 0).
//
// qv_online [--remember | --forget] login NAME
//     The login dialog's flow for the player NAME: a remembered token is used without asking;
//     otherwise the password is read from standard input (one line; never an argument).
//     --remember and --forget press the dialog's Remember/Forget button first: a remembered
//     token is kept in "profile/<NAME>.online", readable by its owner only.
// qv_online [--remember | --forget] games NAME
//     Login, then the network games list: its rows and buttons.
// qv_online [--remember | --forget] begin NAME [ROW]
//     ... then "Begin" on the row (default 0): the new game's parameters.
// qv_online [--remember | --forget] continue NAME ROW FILE
//     ... then "Continue" on the row, and the running game's save downloaded into FILE.
// qv_online [--remember | --forget] save NAME GAME_ID FILE [--end-turn [--score SLOT=N]...]
//     Login, then the save command's upload of FILE, or with --end-turn the end of turn with
//     the scores.
// qv_online [--remember | --forget] screen NAME GAME_ID FILE [--hide]
// qv_online [--remember | --forget] outcome NAME GAME_ID win|lost|surrender
// qv_online score NAME SCORE MISSION DIFFICULTY TURNS
// qv_online check-name NAME
// qv_online version [NAME] [--auto-close]
//     The version check dialog's flow: its status text, its button, whether it closed.
// qv_online bugtrap REPORT_FILE
// qv_online checksum
//
// Answers and texts go to the standard output, the pop-up texts of failures to the standard
// error. No token, password or answer body is ever printed.
// Exit codes: 0 done, 1 the request failed, 2 bad command line.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "app/common/version.h"
#include "bserver/games_list_model.h"
#include "bserver/headless_view.h"
#include "bserver/login_model.h"
#include "bserver/requests.h"
#include "bserver/version_check_model.h"
#include "file_account.h"
#include "zul/log.h"

namespace {

const char* const kUsage =
    "usage: qv_online [--remember|--forget] login|games NAME\n"
    "       qv_online [--remember|--forget] begin NAME [ROW]\n"
    "       qv_online [--remember|--forget] continue NAME ROW FILE\n"
    "       qv_online [--remember|--forget] save NAME GAME_ID FILE [--end-turn [--score SLOT=N]...]\n"
    "       qv_online [--remember|--forget] screen NAME GAME_ID FILE [--hide]\n"
    "       qv_online [--remember|--forget] outcome NAME GAME_ID win|lost|surrender\n"
    "       qv_online score NAME SCORE MISSION DIFFICULTY TURNS\n"
    "       qv_online check-name NAME\n"
    "       qv_online version [NAME] [--auto-close]\n"
    "       qv_online bugtrap REPORT_FILE\n"
    "       qv_online checksum\n"
    "The password is read from standard input.\n";

int usage(const std::string& problem) {
    std::cerr << "qv_online: " << problem << "\n" << kUsage;
    return 2;
}

bool to_int(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Pop-up texts of the models (failures) go to the standard error.
class ConsolePopups : public qvx::DisplayService {
public:
    void showPopupText(const std::string& text) override {
        std::lock_guard<std::mutex> guard(mutex_);
        std::cerr << text << std::endl;
    }

private:
    std::mutex mutex_;
};

// One line of standard input, without echo on a terminal.
std::string read_password(const std::string& name) {
    termios saved{};
    const bool terminal = ::isatty(0) && ::tcgetattr(0, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(0, TCSANOW, &quiet);
        std::cerr << "Password for " << name << ": " << std::flush;
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        ::tcsetattr(0, TCSANOW, &saved);
        std::cerr << "\n";
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

// The main menu's network action up to the games list: the login dialog (skipped with a
// remembered token), whose token and user name the game's online data then holds. False
// when the login failed (its text has been shown).
bool log_in(qvonline::FileAccount& account, int toggle) {
    bserver::HeadlessRequestView view;
    bserver::LoginDialogModel dialog(account, view);
    if (toggle != 0 && account.keepToken() != (toggle > 0))
        dialog.onToggleRemember();
    dialog.onStart();
    if (!view.closed()) {
        dialog.setPassword(read_password(dialog.getUserName()));
        dialog.onSubmit();
        view.waitRequest(0);
    }
    if (!view.answer())
        return false;
    account.setGameToken(dialog.getToken());
    account.setPlayerName(dialog.getUserName());
    if (toggle != 0)
        account.saveProfile();  // the keep-token flag as the player set it
    return true;
}

void print_games(const bserver::NetworkGamesListModel& list) {
    const std::vector<std::string> rows = list.getRows();
    const std::vector<NetworkGameInfo> games = list.getGames();
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::cout << "row " << i << ": " << rows[i] << "  (id " << games[i].id << ", turn "
                  << games[i].turn << ", version " << games[i].version << ")\n";
    if (rows.empty())
        std::cout << "no games\n";
    auto show = [](const char* name, bserver::NetworkGamesListModel::ButtonState state) {
        std::cout << name << ": " << (state.visible ? "shown" : "hidden") << ", "
                  << (state.enabled ? "enabled" : "disabled") << "\n";
    };
    show("Begin", list.beginButton());
    show("Continue", list.continueButton());
}

// games, begin, continue: the games list dialog's flow.
int games_flow(const std::string& command, qvonline::FileAccount& account, int row,
               const std::string& file) {
    bserver::HeadlessRequestView view;
    bserver::NetworkGamesListModel list(account.gameToken(), account, view);
    list.onStart();
    view.waitRequest(0);
    if (view.closed())
        return 1;  // the request failed: its pop-up has been shown
    if (command == "games") {
        print_games(list);
        return 0;
    }
    if (row < 0 || row >= static_cast<int>(list.getRows().size())) {
        std::cerr << "qv_online: there is no row " << row << "\n";
        return 1;
    }
    list.onSelect(row);
    const auto button = command == "begin" ? list.beginButton() : list.continueButton();
    if (!button.visible || !button.enabled) {
        std::cerr << "qv_online: \"" << (command == "begin" ? "Begin" : "Continue")
                  << "\" is not offered for row " << row << "\n";
        return 1;
    }
    const int before = view.notified();
    list.onBeginOrContinue();
    if (command == "begin") {
        view.waitRequest(before);
        if (!view.answer())
            return 1;
        const NetworkGameParams params = list.getGameParams();
        std::cout << "game: " << list.getSelectedGameId() << "\nmap: " << params.uuid
                  << "\nturn limit: " << params.turnLimit << "\n";
        for (const auto& player : params.players)
            std::cout << "player " << player.first << ": " << player.second << "\n";
        for (const auto& team : params.teams) {
            std::cout << "team " << team.first << ":";
            for (int slot : team.second)
                std::cout << " " << slot;
            std::cout << "\n";
        }
        return 0;
    }
    const NetworkGameInfo game = list.getSelectedGame();
    account.setGameId(game.id);
    const bserver::CurlResult result = bserver::load_game_request(account.gameToken(), game.id, file);
    if (!result.isSuccess()) {
        show_popup_text(bserver::load_error_message(result));
        return 1;
    }
    std::cout << "loaded game " << game.id << " into " << file << " ("
              << std::filesystem::file_size(file) << " bytes)\n";
    return 0;
}

// The version check dialog's flow.
int version_flow(const std::string& name, bool autoClose) {
    bserver::HeadlessRequestView view;
    bserver::CheckUpdatesModel dialog(autoClose, name, view);
    while (!dialog.state()->isAnswered()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        dialog.runQueuedCommands();
    }
    std::cout << dialog.statusText() << "\nbutton: " << dialog.buttonCaption() << "\ndialog: "
              << (view.closed() ? "closed" : "open") << "\n";
    return dialog.statusText().rfind("Error: ", 0) == 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    std::vector<std::string> args(argv + 1, argv + argc);
    int toggle = 0;  // +1 remember, -1 forget
    while (!args.empty() && (args.front() == "--remember" || args.front() == "--forget")) {
        toggle = args.front() == "--remember" ? 1 : -1;
        args.erase(args.begin());
    }
    if (args.empty())
        return usage("no command");
    const std::string command = args.front();
    args.erase(args.begin());
    // Flags after the command's own arguments.
    bool endTurn = false;
    bool hide = false;
    bool autoClose = false;
    std::map<std::int32_t, std::int32_t> scores;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--end-turn") {
            endTurn = true;
        } else if (args[i] == "--hide") {
            hide = true;
        } else if (args[i] == "--auto-close") {
            autoClose = true;
        } else if (args[i] == "--score" && i + 1 < args.size()) {
            const std::string pair = args[++i];
            int slot = 0;
            int score = 0;
            const std::string::size_type eq = pair.find('=');
            if (eq == std::string::npos || !to_int(pair.substr(0, eq), slot) ||
                !to_int(pair.substr(eq + 1), score))
                return usage("--score needs SLOT=N");
            scores[slot] = score;
        } else if (args[i].rfind("--", 0) == 0) {
            return usage("unknown option " + args[i]);
        } else {
            values.push_back(args[i]);
        }
    }
    auto count = [&](std::size_t low, std::size_t high) { return values.size() >= low && values.size() <= high; };

    // Files this program writes (profile, log, downloads) are its owner's only.
    ::umask(077);
    std::error_code error;
    std::filesystem::create_directories("logs", error);
    std::ofstream logFile("logs/logfile.txt", std::ios::app);
    zul::get_log().setSink(&logFile);
    zul::get_err_log().setSink(&logFile);
    configuration = std::make_shared<QuorvaneConfig>("config/config.ini");
    zul::get_log().threshold = bserver::is_development() ? zul::eLogDebug : zul::eLogInfo;
    zul::get_log().resetLevel();
    ConsolePopups popups;
    qvx::install_display_service(&popups);

    int status = 2;
    if (command == "checksum" && count(0, 0)) {
        std::cout << bserver::files_checksum() << "\n";
        status = 0;
    } else if (command == "version" && count(0, 1)) {
        status = version_flow(values.empty() ? "Guest" : values[0], autoClose);
    } else if (command == "check-name" && count(1, 1)) {
        const bserver::CurlResult result = bserver::new_user_name_request(values[0]);
        std::cout << (result.isSuccess() ? "Name is free to use on Vediru Zevovu."
                      : !result.isCurlError() && result.httpCode == 409
                          ? "This name is already registered on Vediru zevovu (might be you)."
                          : "Failed to check status on Vediru Zevovu... Try later.")
                  << "\n";
        status = result.isSuccess() ? 0 : 1;
    } else if (command == "score" && count(5, 5)) {
        int score = 0;
        int turns = 0;
        if (!to_int(values[1], score) || !to_int(values[4], turns))
            return usage("SCORE and TURNS are whole numbers");
        const bserver::CurlResult result =
            bserver::score_request(score, values[0], values[2], values[3], turns);
        show_popup_text(bserver::request_error_message(result));
        if (result.isSuccess())
            std::cout << "score sent\n";
        status = result.isSuccess() ? 0 : 1;
    } else if (command == "bugtrap" && count(1, 1)) {
        const bserver::CurlResult result = bserver::bugtrap_upload(game_version(), values[0]);
        show_popup_text(bserver::request_error_message(result));
        if (result.isSuccess())
            std::cout << "report sent\n";
        status = result.isSuccess() ? 0 : 1;
    } else if ((command == "login" || command == "games") && count(1, 1)) {
        qvonline::FileAccount account(values[0]);
        status = !log_in(account, toggle) ? 1 : command == "login" ? 0 : games_flow(command, account, 0, "");
        if (status == 0 && command == "login")
            std::cout << "logged in as " << values[0] << "\n";
    } else if ((command == "begin" && count(1, 2)) || (command == "continue" && count(3, 3))) {
        int row = 0;
        if (values.size() > 1 && !to_int(values[1], row))
            return usage("ROW is a whole number");
        qvonline::FileAccount account(values[0]);
        status = log_in(account, toggle) ? games_flow(command, account, row, command == "continue" ? values[2] : "")
                                         : 1;
    } else if ((command == "save" || command == "screen" || command == "outcome") && count(3, 3)) {
        if (command == "outcome" && values[2] != "win" && values[2] != "lost" && values[2] != "surrender")
            return usage("the outcome is win, lost or surrender");
        qvonline::FileAccount account(values[0]);
        if (!log_in(account, toggle)) {
            status = 1;
        } else if (command == "save") {
            const bserver::CurlResult result = bserver::end_of_turn_request(
                account.gameToken(), values[1], values[2], endTurn, scores);
            std::cout << server_save_message(result) << "\n";
            // The save commands count "already saved" as saved.
            status = result.isSuccess() || (!result.isCurlError() && result.httpCode == 409) ? 0 : 1;
        } else if (command == "screen") {
            const bserver::CurlResult result =
                bserver::upload_screen_request(account.gameToken(), values[1], values[2], hide);
            std::cout << (result.isSuccess() ? "Action Report uploaded" : "Failed to save Action Report") << "\n";
            status = result.isSuccess() ? 0 : 1;
        } else {
            const bserver::CurlResult result =
                bserver::game_outcome_request(account.gameToken(), values[1], values[2]);
            show_popup_text(bserver::request_error_message(result));
            if (result.isSuccess())
                std::cout << "outcome sent\n";
            status = result.isSuccess() ? 0 : 1;
        }
    } else {
        return usage("bad command or arguments: " + command);
    }
    qvx::install_display_service(nullptr);
    zul::get_log().setSink(&std::cerr);
    zul::get_err_log().setSink(&std::cerr);
    configuration.reset();
    return status;
}
