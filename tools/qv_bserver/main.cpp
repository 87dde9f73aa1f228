// qv_bserver: our stand-in for the game's web service, for local play and the tests.
//
// qv_bserver --data DIR [--port N] [--version V] [--latest V] [--checksum X]
//            [--status PATH=CODE]... [--body PATH=FILE]... [--delay PATH=MS]...
//            [--upload-url PATH=URL]...
//     Serves HTTPS on 127.0.0.1:N (default 8443; 0 takes a free port) and first prints
//     "listening on 127.0.0.1:PORT", then "certificate: FILE" (" (made)" when it had none and
//     made one for "localhost" and "www.localhost"). --version is its own client version (a
//     login with another third part is refused with 404; default the game's), --latest what
//     the version check answers (default the same), --checksum the files checksum a login must
//     send (default any). The switches make a path (without query) answer a status, answer 200
//     with a file's bytes, answer late, or hand out another upload address ("{port}" in it
//     stands for the port taken).
// qv_bserver --data DIR --add-user NAME
//     Adds the user, or sets a new password; the password is one line of standard input.
// qv_bserver --data DIR --add-game NAME --map GUID --player SLOT=USER... [--team TEAM=SLOT,...]
//            [--turn-limit N]
//     Adds a network game and prints its id.
//
// The folder keeps users.txt (salted PBKDF2-HMAC-SHA256 hashes), games/, saves/, screens/,
// reports/, scores.txt, outcomes.txt and the request log requests.log, where tokens and
// passwords show as "***". Tokens live in memory only.
// Exit codes: 0 done (the server runs until it is stopped), 1 failure, 2 bad command line.
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/common/version.h"
#include "crypto.h"
#include "https_listener.h"
#include "service.h"
#include "store.h"

namespace {

const char* const kUsage =
    "usage: qv_bserver --data DIR [--port N] [--version V] [--latest V] [--checksum X]\n"
    "                  [--status PATH=CODE] [--body PATH=FILE] [--delay PATH=MS]\n"
    "                  [--upload-url PATH=URL]\n"
    "       qv_bserver --data DIR --add-user NAME   (password on standard input)\n"
    "       qv_bserver --data DIR --add-game NAME --map GUID --player SLOT=USER...\n"
    "                  [--team TEAM=SLOT,...] [--turn-limit N]\n";

int usage(const std::string& problem) {
    std::cerr << "qv_bserver: " << problem << "\n" << kUsage;
    return 2;
}

bool to_int(const std::string& text, int low, int high, int& value) {
    try {
        std::size_t used = 0;
        const long number = std::stol(text, &used);
        if (used != text.size() || number < low || number > high)
            return false;
        value = static_cast<int>(number);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// "KEY=VALUE" split at the first '='; false without one or with an empty key.
bool split_pair(const std::string& text, std::string& key, std::string& value) {
    const std::string::size_type eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    std::string data;
    int port = 8443;
    std::string addUser;
    std::string addGame;
    bool addingGame = false;
    qvbs::Game game;
    qvbs::ServiceOptions options;
    options.version = game_version();
    options.latest = game_version();

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string value;
        std::string key;
        std::string rest;
        if (arg == "--data") {
            if (!next(data))
                return usage("--data needs a folder");
        } else if (arg == "--port") {
            if (!next(value) || !to_int(value, 0, 65535, port))
                return usage("--port needs a port number");
        } else if (arg == "--version") {
            if (!next(options.version))
                return usage("--version needs a version");
        } else if (arg == "--latest") {
            if (!next(options.latest))
                return usage("--latest needs a version");
        } else if (arg == "--checksum") {
            if (!next(options.checksum))
                return usage("--checksum needs a value");
        } else if (arg == "--status" || arg == "--delay") {
            int number = 0;
            if (!next(value) || !split_pair(value, key, rest) ||
                !to_int(rest, arg == "--status" ? 100 : 0, arg == "--status" ? 599 : 600000, number))
                return usage(arg + " needs PATH=NUMBER");
            (arg == "--status" ? options.status : options.delay)[key] = number;
        } else if (arg == "--body" || arg == "--upload-url") {
            if (!next(value) || !split_pair(value, key, rest))
                return usage(arg + " needs PATH=VALUE");
            (arg == "--body" ? options.body : options.uploadUrl)[key] = rest;
        } else if (arg == "--add-user") {
            if (!next(addUser) || addUser.empty())
                return usage("--add-user needs a name");
        } else if (arg == "--add-game") {
            if (!next(game.name))
                return usage("--add-game needs a name");
            addingGame = true;
        } else if (arg == "--map") {
            if (!next(game.uuid) || game.uuid.empty())
                return usage("--map needs a map Guid");
        } else if (arg == "--player") {
            int slot = 0;
            if (!next(value) || !split_pair(value, key, rest) || !to_int(key, 1, 99, slot) || rest.empty())
                return usage("--player needs SLOT=USER");
            game.players[slot] = rest;
        } else if (arg == "--team") {
            int team = 0;
            if (!next(value) || !split_pair(value, key, rest) || !to_int(key, 1, 99, team))
                return usage("--team needs TEAM=SLOT,SLOT...");
            std::vector<int>& slots = game.teams[team];
            std::string::size_type begin = 0;
            while (begin <= rest.size()) {
                std::string::size_type comma = rest.find(',', begin);
                if (comma == std::string::npos)
                    comma = rest.size();
                int slot = 0;
                if (!to_int(rest.substr(begin, comma - begin), 1, 99, slot))
                    return usage("--team needs TEAM=SLOT,SLOT...");
                slots.push_back(slot);
                begin = comma + 1;
            }
        } else if (arg == "--turn-limit") {
            if (!next(value) || !to_int(value, 0, 1000000, game.turnLimit))
                return usage("--turn-limit needs a number");
        } else {
            return usage("unknown argument " + arg);
        }
    }
    if (data.empty())
        return usage("--data is required");
    if (addingGame && (game.uuid.empty() || game.players.empty()))
        return usage("--add-game needs --map and at least one --player");

    try {
        qvbs::Store store(data);
        if (!addUser.empty()) {
            std::string password;
            std::getline(std::cin, password);
            if (!password.empty() && password.back() == '\r')
                password.pop_back();
            if (password.empty()) {
                std::cerr << "qv_bserver: an empty password is refused\n";
                return 1;
            }
            store.setUser(addUser, password);
            return 0;
        }
        if (addingGame) {
            game.version = options.version;
            std::cout << store.addGame(game) << std::endl;
            return 0;
        }

        const std::string cert = std::filesystem::absolute(store.path("cert.pem")).string();
        const std::string key = std::filesystem::absolute(store.path("key.pem")).string();
        bool made = false;
        if (!std::filesystem::exists(cert) || !std::filesystem::exists(key)) {
            std::string error;
            if (!qvbs::make_certificate(cert, key, error)) {
                std::cerr << "qv_bserver: " << error << "\n";
                return 1;
            }
            made = true;
        }
        ::signal(SIGPIPE, SIG_IGN);
        qvbs::Service service(store, options);
        std::string error;
        const bool served = qvbs::serve_https(
            service, static_cast<unsigned short>(port), cert, key,
            [&](unsigned short taken) {
                service.setPort(taken);
                std::cout << "listening on 127.0.0.1:" << taken << "\n"
                          << "certificate: " << cert << (made ? " (made)" : "") << std::endl;
            },
            error);
        if (!served) {
            std::cerr << "qv_bserver: " << error << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "qv_bserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
