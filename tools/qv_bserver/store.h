// The stand-in web service's folder: users (salted password hashes), games, saved games,
// uploaded pictures and crash reports, scores and outcomes. Every change is written to disk at
// once and never leaves a half-written file. Not thread-safe: the service holds its own lock.
#ifndef QV_TOOLS_QV_BSERVER_STORE_H
#define QV_TOOLS_QV_BSERVER_STORE_H

#include <map>
#include <string>
#include <vector>

namespace qvbs {

struct Game {
    std::string id;
    std::string name;
    std::string uuid;     // the map's Guid
    std::string version;  // the game version of its last save (the service's at first)
    int turnLimit = 0;
    int turn = 0;    // turns ended so far; 0: the game has not begun
    int player = 0;  // the slot whose turn it is
    std::map<int, std::string> players;       // slot to user name
    std::map<int, std::vector<int>> teams;    // team to slots
    std::string latestSave;                   // file under saves/<id>/, empty before the first

    bool hasPlayer(const std::string& user) const;
};

class Store {
public:
    // Opens the folder (made when missing) and reads its users and games. Throws
    // std::runtime_error naming the file that cannot be read.
    explicit Store(std::string folder);

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // A new user, or a new password for a known one.
    void setUser(const std::string& name, const std::string& password);
    bool hasUser(const std::string& name) const;
    bool checkPassword(const std::string& name, const std::string& password) const;

    // A new game; its id is made here and returned.
    std::string addGame(Game game);
    Game* findGame(const std::string& id);
    std::vector<const Game*> gamesOf(const std::string& user) const;
    void writeGame(const Game& game);

    // Writes bytes to a file of the folder (folders on the way made); throws on failure.
    void writeFile(const std::string& name, const std::string& bytes);
    bool fileExists(const std::string& name) const;
    bool readFile(const std::string& name, std::string& bytes) const;
    // Appends one line to a text file of the folder.
    void appendLine(const std::string& name, const std::string& line);

private:
    struct User {
        int iterations = 0;
        std::string salt;
        std::string hash;
    };
    void loadUsers();
    void writeUsers();
    void loadGames();

    std::string folder_;
    std::map<std::string, User> users_;
    std::map<std::string, Game> games_;
};

// JSON text of a string value, quotes included.
std::string json_string(const std::string& text);
// The game as the games list shows it, and as its parameters.
std::string game_row_json(const Game& game);
std::string game_params_json(const Game& game);

}  // namespace qvbs

#endif
