/*
 * Answers the HTTP requests the listener passes in. handle splits the target into path and query
 * and applies any per-path switch from the options. Otherwise it routes the path to one endpoint
 * method under the mutex, and every handle call then writes one log line. Logins add tokens to
 * tokens_. Endpoints that take files hand out a one-use address under /upload/, whose slot in
 * uploads_ records what the file is for. The later POST to that address writes the file and, for
 * saves, advances the game. Users and games live in the Store; only tokens and open upload slots
 * are kept here.
 */
#include "service.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <sstream>
#include <thread>

#include "crypto.h"
#include "zul/url.h"

namespace qvbs {

namespace {

// Served as the HTML body of GET /forgot; nothing is substituted into it.
const char* const kForgotPage =
    "<!DOCTYPE html>\n<html><head><title>Forgot password</title></head><body>\n"
    "<h1>Forgot your password?</h1>\n"
    "<p>This is the stand-in web service: its operator sets a new password with\n"
    "<code>qv_bserver --data DIR --add-user NAME</code>.</p>\n</body></html>\n";

std::vector<std::string> split_dots(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type dot = text.find('.', begin);
        // When no dot is found the length stays npos, so the last part runs to the end of the
        // text.
        parts.push_back(text.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
        if (dot == std::string::npos)
            return parts;
        begin = dot + 1;
    }
}

HttpResponse answer(int status, const std::string& body = "",
                    const std::string& contentType = "text/plain") {
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.contentType = contentType;
    return response;
}

// A field's value as the log shows it: quoted, secrets as "***", control bytes escaped.
std::string shown_value(const std::string& name, const std::string& value) {
    // Names are compared exactly, so only fields called "token" or "password" are hidden, whatever
    // their value.
    if (name == "token" || name == "password")
        return "\"***\"";
    std::string out = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            static const char* const hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The result always has 19 characters, which fits the 32-byte buffer.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool is_form(const HttpRequest& request) {
    // A prefix test, so a type with parameters such as "; charset=UTF-8" still counts as a form; a
    // shorter type compares unequal.
    return request.contentType.compare(0, 33, "application/x-www-form-urlencoded") == 0;
}

// A tab-separated record line: tabs and line ends inside values become blanks.
std::string record_line(std::initializer_list<std::string> values) {
    // Example: the values "a\tb" and "c" give "a b", a tab, then "c", so a value can never add a
    // column or a line.
    std::string line;
    for (const std::string& value : values) {
        if (!line.empty())
            line += '\t';
        for (char c : value)
            line += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    return line;
}

// A file name extension kept only when it is short letters and digits.
std::string safe_extension(const std::string& fileName) {
    const std::string::size_type dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return ".bin";
    std::string extension;
    for (char c : fileName.substr(dot + 1)) {
        // The size check comes before appending, so at most five characters pass: "x.jpeg" gives
        // ".jpeg" but "x.jpegs" gives ".bin". "shot.PNG" gives ".png". A non-alphanumeric
        // character, or an empty extension as in "x.", also gives ".bin".
        if (!std::isalnum(static_cast<unsigned char>(c)) || extension.size() >= 5)
            return ".bin";
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension.empty() ? ".bin" : "." + extension;
}

}  // namespace

bool same_minor(const std::string& a, const std::string& b) {
    const std::vector<std::string> left = split_dots(a);
    const std::vector<std::string> right = split_dots(b);
    return left.size() == 4 && right.size() == 4 && left[2] == right[2];
}

// The log is opened for appending, so lines from earlier runs are kept; a failed open is not
// reported here.
Service::Service(Store& store, ServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      log_(store.path("requests.log"), std::ios::app | std::ios::binary) {}

void Service::log(const std::string& line) {
    log_ << timestamp() << ' ' << line << '\n';
    log_.flush();
}

HttpResponse Service::handle(const HttpRequest& request) {
    // Only the first '?' splits. Without one, the whole target is the path and the query is empty.
    const std::string::size_type mark = request.target.find('?');
    const std::string path = request.target.substr(0, mark);
    const std::string query = mark == std::string::npos ? "" : request.target.substr(mark + 1);

    // The delay sleeps before any lock is taken, so a slowed path does not hold up other requests.
    const auto late = options_.delay.find(path);
    if (late != options_.delay.end())
        std::this_thread::sleep_for(std::chrono::milliseconds(late->second));

    HttpResponse response;
    std::string note;
    const auto status = options_.status.find(path);
    const auto body = options_.body.find(path);
    // A status switch wins over a body switch for the same path. Neither touches the store, the
    // tokens or the uploads, so both run without the mutex.
    if (status != options_.status.end()) {
        response = answer(status->second);
        note = "(switched status)";
    } else if (body != options_.body.end()) {
        std::ifstream in(body->second, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A body file that cannot be opened leaves in failed, which gives a 500 with an empty
        // body.
        response = answer(in ? 200 : 500, bytes.str(), "application/octet-stream");
        note = "(switched body " + body->second + ")";
    } else {
        // The guard is scoped to this branch, so it is released before the log lock below is
        // taken. route and every endpoint it calls rely on it for the store, tokens_ and uploads_.
        std::lock_guard<std::mutex> guard(mutex_);
        try {
            // Any std::exception from an endpoint, such as a failed store write, becomes a 500;
            // its reason goes only to the log.
            response = route(request.method, path, query, request, note);
        } catch (const std::exception& e) {
            response = answer(500, "internal error");
            note = std::string("(") + e.what() + ")";
        }
    }
    // The upload switch replaces the body of any 200 answer on the path, a switched-body answer
    // included. Only the first "{port}" is replaced, and it becomes 0 if setPort has not been
    // called.
    const auto upload = options_.uploadUrl.find(path);
    if (upload != options_.uploadUrl.end() && response.status == 200) {
        response.body = upload->second;
        const std::string::size_type at = response.body.find("{port}");
        if (at != std::string::npos)
            response.body.replace(at, 6, std::to_string(port_));
        note += " (switched upload address)";
    }

    std::string line = request.method + " " + path;
    // The logged fields are the query's, then for a form POST the body's, each in its order, so
    // the same name may appear twice.
    Fields shown = parse_fields(query);
    if (request.method == "POST" && is_form(request)) {
        const Fields form = parse_fields(request.body);
        shown.insert(shown.end(), form.begin(), form.end());
    }
    for (const auto& entry : shown)
        line += " " + entry.first + "=" + shown_value(entry.first, entry.second);
    line += " -> " + std::to_string(response.status);
    if (!note.empty())
        line += " " + note;
    // The mutex is taken again because every concurrent handle call writes to the same log_.
    std::lock_guard<std::mutex> guard(mutex_);
    log(line);
    return response;
}

HttpResponse Service::route(const std::string& method, const std::string& path,
                            const std::string& query, const HttpRequest& request,
                            std::string& note) {
    // Query fields and form fields stay apart, and each endpoint reads only the set that its
    // method carries; a token in a POST's query is not seen.
    const Fields values = parse_fields(query);
    const Fields form = method == "POST" && is_form(request) ? parse_fields(request.body) : Fields();
    const bool get = method == "GET";
    const bool post = method == "POST";
    if (path == "/rest/bs/login")
        return post ? login(form) : answer(405);
    if (path == "/rest/bs/games")
        return get ? gamesList(values) : answer(405);
    if (path == "/rest/bs/startGame")
        return get ? startGame(values) : answer(405);
    if (path == "/rest/bs/endOfTurn")
        return post ? offerUpload(request, form, "end", field(form, "gameId")) : answer(405);
    if (path == "/rest/bs/saveGame")
        return get ? offerUpload(request, values, "save", field(values, "gameId")) : answer(405);
    if (path == "/rest/bs/loadGame")
        return get ? loadGame(values) : answer(405);
    // substr(9) drops "/rest/bs/", so the outcome word is "win", "lost" or "surrender".
    if (path == "/rest/bs/win" || path == "/rest/bs/lost" || path == "/rest/bs/surrender")
        return get ? outcome(path.substr(9), values) : answer(405);
    if (path == "/rest/score")
        return get ? score(values) : answer(405);
    if (path == "/rest/user/newusername")
        return post ? newUserName(form) : answer(405);
    if (path == "/rest/version")
        return get ? answer(200, options_.latest) : answer(405);
    if (path == "/rest/bugtrap")
        return get ? offerUpload(request, values, "report", "") : answer(405);
    const std::string screenPrefix = "/rest/game/";
    const std::string screenSuffix = "/uploadScreenUrl";
    // The path must be longer than prefix plus suffix, so the game id between them is never empty;
    // that id is URL-decoded before use.
    if (path.compare(0, screenPrefix.size(), screenPrefix) == 0 && path.size() > screenPrefix.size() + screenSuffix.size() &&
        path.compare(path.size() - screenSuffix.size(), screenSuffix.size(), screenSuffix) == 0) {
        const std::string gameId = zul::url_decode(path.substr(
            screenPrefix.size(), path.size() - screenPrefix.size() - screenSuffix.size()));
        return get ? offerUpload(request, values, "screen", gameId) : answer(405);
    }
    const std::string uploadPrefix = "/upload/";
    if (path.compare(0, uploadPrefix.size(), uploadPrefix) == 0)
        return post ? receiveUpload(path.substr(uploadPrefix.size()), request, note) : answer(405);
    if (path == "/forgot")
        return get ? answer(200, kForgotPage, "text/html; charset=utf-8") : answer(405);
    return answer(404, "not found");
}

// A token that login did not hand out finds no entry and yields the empty name, which callers
// answer with 401.
std::string Service::userOf(const Fields& values) const {
    const auto it = tokens_.find(field(values, "token"));
    return it == tokens_.end() ? std::string() : it->second;
}

// Checks run in this order, so a bad password gives 401 even when the version is also wrong. Then
// another minor version gives 404, and a wrong checksum gives 409 when one is configured. Each
// success adds a new token, and the user's earlier tokens stay valid.
HttpResponse Service::login(const Fields& form) {
    const std::string user = field(form, "username");
    if (!store_.checkPassword(user, field(form, "password")))
        return answer(401);
    if (!same_minor(field(form, "version"), options_.version))
        return answer(404);
    if (!options_.checksum.empty() && field(form, "checksum") != options_.checksum)
        return answer(409);
    const std::string token = random_hex(16);
    tokens_[token] = user;
    return answer(200, token);
}

HttpResponse Service::gamesList(const Fields& query) {
    const std::string user = userOf(query);
    if (user.empty())
        return answer(401);
    std::string rows;
    // Rows are comma-joined inside brackets, so a user with no games gets "[]".
    for (const Game* game : store_.gamesOf(user))
        rows += (rows.empty() ? "" : ",") + game_row_json(*game);
    return answer(200, "[" + rows + "]", "application/json");
}

// Returns 0 on success, so callers can use the result directly as the refusing status in an if.
int Service::findPlayersGame(const Fields& values, const std::string& gameId, std::string& user,
                             Game*& game) {
    user = userOf(values);
    if (user.empty())
        return 401;
    game = store_.findGame(gameId);
    // Another player's game is as unknown as a game that does not exist.
    if (game == nullptr || !game->hasPlayer(user))
        return 404;
    return 0;
}

HttpResponse Service::startGame(const Fields& query) {
    std::string user;
    Game* game = nullptr;
    if (const int refused = findPlayersGame(query, field(query, "gameId"), user, game))
        return answer(refused);
    return answer(200, game_params_json(*game), "application/json");
}

// Reports skip the token and game checks, so they need no login and carry no game id, version or
// stats.
HttpResponse Service::offerUpload(const HttpRequest& request, const Fields& values,
                                  const std::string& kind, const std::string& gameId) {
    Upload upload;
    upload.kind = kind;
    if (kind != "report") {
        std::string user;
        Game* game = nullptr;
        if (const int refused = findPlayersGame(values, gameId, user, game))
            return answer(refused);
        upload.gameId = gameId;
        if (kind == "save" || kind == "end") {
            // One save of each kind per turn.
            upload.key = kind + "-" + std::to_string(game->turn);
            if (store_.fileExists("saves/" + gameId + "/" + upload.key + ".sav"))
                return answer(409);
        }
        upload.version = field(values, "version");
        upload.stats = field(values, "stats");
    }
    // The slot is random and remembers what the upload is for; only its use removes it.
    const std::string slot = random_hex(16);
    uploads_[slot] = upload;
    // The address points back at this service through the request's Host header, or at localhost
    // when there is none.
    const std::string host = request.host.empty() ? "localhost" : request.host;
    return answer(200, "https://" + host + "/upload/" + slot);
}

HttpResponse Service::receiveUpload(const std::string& slot, const HttpRequest& request,
                                    std::string& note) {
    const auto it = uploads_.find(slot);
    if (it == uploads_.end())
        return answer(404);
    // The upload is copied before the erase, because the iterator dangles afterwards. The slot is
    // used up even when the body below is rejected.
    const Upload upload = it->second;
    uploads_.erase(it);  // an address serves once
    FormFile file;
    if (!parse_multipart_file(request.contentType, request.body, "multipart/form-data", file))
        return answer(400, "no file part");
    std::string stored;
    if (upload.kind == "save" || upload.kind == "end") {
        stored = "saves/" + upload.gameId + "/" + upload.key + ".sav";
        // Checked again because two addresses can be handed out for the same turn before either
        // file arrives.
        if (store_.fileExists(stored))
            return answer(409);
        // Only the slot is checked here; the token and player were checked when the address was
        // offered.
        Game* game = store_.findGame(upload.gameId);
        if (game == nullptr)
            return answer(404);
        store_.writeFile(stored, file.bytes);
        // Changes go to a copy, which writeGame stores both on disk and in the map.
        Game changed = *game;
        if (upload.kind == "end") {
            store_.writeFile("saves/" + upload.gameId + "/" + upload.key + ".stats", upload.stats);
            changed.turn += 1;
            // The next player is the next higher slot, wrapping to the lowest. With slots 1, 3 and
            // 5 and player 5, upper_bound gives end and the turn passes to 1. With no players, the
            // current player is kept.
            auto next = changed.players.upper_bound(changed.player);
            if (next == changed.players.end())
                next = changed.players.begin();
            if (next != changed.players.end())
                changed.player = next->first;
        }
        // A save sent without a version keeps the game's previous version, which is what loadGame
        // compares against.
        if (!upload.version.empty())
            changed.version = upload.version;
        changed.latestSave = upload.key + ".sav";
        store_.writeGame(changed);
    } else if (upload.kind == "screen") {
        stored = "screens/" + upload.gameId + "-" + slot + safe_extension(file.fileName);
        store_.writeFile(stored, file.bytes);
    } else {
        stored = "reports/" + slot + safe_extension(file.fileName);
        store_.writeFile(stored, file.bytes);
    }
    // The note goes into the request's log line: the client's escaped file name, the size, and the
    // SHA-256 of the stored bytes.
    note = "file=" + shown_value("file", file.fileName) + " bytes=" +
           std::to_string(file.bytes.size()) + " sha256=" + sha256_hex(file.bytes) +
           " stored=" + stored;
    return answer(200, "OK");
}

HttpResponse Service::loadGame(const Fields& query) {
    std::string user;
    Game* game = nullptr;
    if (const int refused = findPlayersGame(query, field(query, "gameId"), user, game))
        return answer(refused);
    // A game with no save yet answers 404, like a missing game.
    if (game->latestSave.empty())
        return answer(404);
    // The client's version must share its minor number with the version of the latest save, or the
    // answer is 412.
    if (!same_minor(field(query, "version"), game->version))
        return answer(412);
    std::string bytes;
    // A save that the game names but that is missing or unreadable on disk gives 500.
    if (!store_.readFile("saves/" + game->id + "/" + game->latestSave, bytes))
        return answer(500);
    return answer(200, bytes, "application/octet-stream");
}

HttpResponse Service::outcome(const std::string& word, const Fields& query) {
    std::string user;
    Game* game = nullptr;
    if (const int refused = findPlayersGame(query, field(query, "gameId"), user, game))
        return answer(refused);
    // One tab-separated line per call: game id, user and word. Repeating the call appends another
    // line.
    store_.appendLine("outcomes.txt", record_line({game->id, user, word}));
    return answer(200, "OK");
}

// Needs no token: the fields are recorded as sent, the user name included.
HttpResponse Service::score(const Fields& query) {
    store_.appendLine("scores.txt",
                      record_line({field(query, "mission"), field(query, "username"),
                                   field(query, "score"), field(query, "difficulty"),
                                   field(query, "turns")}));
    return answer(200, "OK");
}

HttpResponse Service::newUserName(const Fields& form) {
    // Only reports whether the name is taken (409) or free (202); no user is created.
    return answer(store_.hasUser(field(form, "username")) ? 409 : 202);
}

}  // namespace qvbs
