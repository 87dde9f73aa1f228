#include "store.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "crypto.h"
#include "forms.h"
#include "zul/platform.h"
#include "zul/url.h"

namespace fs = std::filesystem;

namespace qvbs {

namespace {

// Used for new passwords only; each stored user keeps its own count, so changing this affects only
// users set afterwards.
constexpr int kPasswordIterations = 100000;

std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Callers rely on this throw: the loaders let it end construction, and readFile turns it into
    // false.
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

bool Game::hasPlayer(const std::string& user) const {
    for (const auto& entry : players)
        if (entry.second == user)
            return true;
    return false;
}

Store::Store(std::string folder) : folder_(std::move(folder)) {
    std::error_code error;
    // The error is ignored because the is_directory test below decides; a folder that already
    // exists passes.
    fs::create_directories(folder_, error);
    if (!fs::is_directory(folder_))
        throw std::runtime_error("cannot make the data folder " + folder_);
    // Users load before games. A bad user line or game file throws, and then no Store is made.
    loadUsers();
    loadGames();
}

// --- Users -----------------------------------------------------------------------------------

void Store::loadUsers() {
    // No users file means no users, not an error.
    const std::string file = path("users.txt");
    if (!fs::exists(file))
        return;
    std::istringstream in(read_whole(file));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string name;
        User user;
        // A line holds the URL-encoded name, then the count, salt and hash, separated by blanks.
        // Blank lines are skipped. A line short of fields, or with a count of zero or less, throws
        // with the file and line number.
        if (!(fields >> name >> user.iterations >> user.salt >> user.hash) || user.iterations <= 0)
            throw std::runtime_error(file + ":" + std::to_string(number) + ": not a user line");
        // Names are encoded on disk so that a name with blanks survives the split; a repeated name
        // keeps its last line.
        users_[zul::url_decode(name)] = user;
    }
}

// The whole file is rebuilt from the map, sorted by name, on every change.
void Store::writeUsers() {
    std::string text;
    for (const auto& entry : users_)
        text += zul::url_encode(entry.first) + " " + std::to_string(entry.second.iterations) + " " +
                entry.second.salt + " " + entry.second.hash + "\n";
    writeFile("users.txt", text);
}

void Store::setUser(const std::string& name, const std::string& password) {
    User user;
    user.iterations = kPasswordIterations;
    // A fresh salt on each call, so setting the same password again stores a different hash.
    user.salt = random_hex(16);
    user.hash = password_hash(password, user.salt, user.iterations);
    users_[name] = user;
    writeUsers();
}

bool Store::hasUser(const std::string& name) const { return users_.count(name) != 0; }

bool Store::checkPassword(const std::string& name, const std::string& password) const {
    const auto it = users_.find(name);
    if (it == users_.end()) {
        // The same work for an unknown name, so the answer's time says nothing.
        password_hash(password, "00000000000000000000000000000000", kPasswordIterations);
        return false;
    }
    // The password is hashed with the user's own salt and count, then compared with the stored
    // hash by same_secret.
    return same_secret(password_hash(password, it->second.salt, it->second.iterations),
                       it->second.hash);
}

// --- Games -----------------------------------------------------------------------------------

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string game_row_json(const Game& game) {
    return "{\"id\":" + json_string(game.id) + ",\"name\":" + json_string(game.name) +
           ",\"version\":" + json_string(game.version) + ",\"turn\":" + std::to_string(game.turn) +
           ",\"player\":" + std::to_string(game.player) + "}";
}

std::string game_params_json(const Game& game) {
    std::string players;
    // JSON object keys must be strings, so slot and team numbers are quoted: players {1: "a"}
    // gives {"1":"a"}.
    for (const auto& entry : game.players)
        players += (players.empty() ? "" : ",") + json_string(std::to_string(entry.first)) + ":" +
                   json_string(entry.second);
    std::string teams;
    for (const auto& entry : game.teams) {
        std::string slots;
        for (int slot : entry.second)
            slots += (slots.empty() ? "" : ",") + std::to_string(slot);
        teams += (teams.empty() ? "" : ",") + json_string(std::to_string(entry.first)) + ":[" +
                 slots + "]";
    }
    return "{\"uuid\":" + json_string(game.uuid) + ",\"turnLimit\":" +
           std::to_string(game.turnLimit) + ",\"players\":{" + players + "},\"teams\":{" + teams +
           "}}";
}

namespace {

std::string game_file_json(const Game& game) {
    // substr(1) drops the opening brace of params, so its members follow latestSave within one
    // object; the file ends with a newline.
    const std::string params = game_params_json(game);
    // The parameters' object with the game's own fields added.
    return "{\"id\":" + json_string(game.id) + ",\"name\":" + json_string(game.name) +
           ",\"version\":" + json_string(game.version) + ",\"turn\":" + std::to_string(game.turn) +
           ",\"player\":" + std::to_string(game.player) + ",\"latestSave\":" +
           json_string(game.latestSave) + "," + params.substr(1) + "\n";
}

Game read_game_file(const std::string& file) {
    namespace pt = boost::property_tree;
    pt::ptree tree;
    std::istringstream in(read_whole(file));
    try {
        pt::read_json(in, tree);
        Game game;
        game.id = tree.get<std::string>("id");
        game.name = tree.get<std::string>("name");
        game.version = tree.get<std::string>("version");
        game.turn = tree.get<int>("turn");
        game.player = tree.get<int>("player");
        // latestSave alone may be missing. Any other get throws when its member is absent or does
        // not convert, and the catch below adds the file's name.
        game.latestSave = tree.get<std::string>("latestSave", "");
        game.uuid = tree.get<std::string>("uuid");
        game.turnLimit = tree.get<int>("turnLimit");
        for (const auto& member : tree.get_child("players"))
            game.players[std::stoi(member.first)] = member.second.data();
        // Team arrays read back as children with empty keys, with each slot's value in data().
        for (const auto& member : tree.get_child("teams"))
            for (const auto& slot : member.second)
                game.teams[std::stoi(member.first)].push_back(std::stoi(slot.second.data()));
        return game;
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": not a game file (" + e.what() + ")");
    }
}

}  // namespace

void Store::loadGames() {
    const std::string folder = path("games");
    if (!fs::is_directory(folder))
        return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Only .json files count, and the map key is the id inside the file, not the file's name.
        if (entry.path().extension() != ".json")
            continue;
        Game game = read_game_file(entry.path().string());
        games_[game.id] = game;
    }
}

std::string Store::addGame(Game game) {
    game.id = random_hex(8);
    // A game with no current player starts with the lowest slot.
    if (game.player == 0 && !game.players.empty())
        game.player = game.players.begin()->first;
    writeGame(game);
    return game.id;
}

// The pointer stays valid while the entry exists, since writeGame assigns over an existing entry
// in place.
Game* Store::findGame(const std::string& id) {
    const auto it = games_.find(id);
    return it == games_.end() ? nullptr : &it->second;
}

std::vector<const Game*> Store::gamesOf(const std::string& user) const {
    std::vector<const Game*> games;
    for (const auto& entry : games_)
        if (entry.second.hasPlayer(user))
            games.push_back(&entry.second);
    return games;
}

void Store::writeGame(const Game& game) {
    // The file is written first, so if writeFile throws, the map keeps the old game.
    writeFile("games/" + game.id + ".json", game_file_json(game));
    games_[game.id] = game;
}

// --- Files -----------------------------------------------------------------------------------

void Store::writeFile(const std::string& name, const std::string& bytes) {
    const fs::path file = path(name);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // A directory that could not be made shows up here as replace_file failing, which throws.
    if (!zul::platform::replace_file(file.string(), bytes))
        throw std::runtime_error("cannot write " + file.string());
}

bool Store::fileExists(const std::string& name) const { return fs::exists(path(name)); }

// Any read failure, a missing file included, gives false instead of throwing.
bool Store::readFile(const std::string& name, std::string& bytes) const {
    try {
        bytes = read_whole(path(name));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Store::appendLine(const std::string& name, const std::string& line) {
    std::ofstream out(path(name), std::ios::app | std::ios::binary);
    out << line << '\n';
    // A file that cannot be opened leaves the stream failed, so it throws here too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path(name));
}

}  // namespace qvbs
