/*
 * Builds the web service's URLs and form bodies and runs them through text_request, upload_file or
 * download_file. It turns the answers into game lists, game parameters, tokens or version text.
 * Parsing has two steps: check_json_depth bounds the nesting, then the property tree reader runs.
 * Any exception becomes a false parse result, which the request turns into an unreadable-answer
 * result keeping the URL and HTTP code. files_checksum is a CRC-32 over the program, its library
 * and a fixed list of data files, sent with the login and the games list.
 */
#include "bserver/requests.h"

#include <boost/crc.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/common/version.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/url.h"

namespace bserver {

namespace {

using boost::property_tree::ptree;

// A whole number of 32 bits, or an exception naming the text.
std::int32_t strict_int(const std::string& text) {
    // errno is reset because strtoll only sets it on a range error, so a stale value would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Example: "42" gives 42; "", "4x" (end stops at 'x') and "3000000000" (beyond 32 bits) all
    // throw, as does text where strtoll reads no digits.
    if (text.empty() || end == text.c_str() || *end != '\0' || errno != 0 || value < INT32_MIN ||
        value > INT32_MAX)
        throw std::invalid_argument("not a whole number: \"" + text + "\"");
    return static_cast<std::int32_t>(value);
}

// Refuses a document whose arrays and objects nest deeper than kMaxJsonDepth (brackets inside
// strings do not count), before the recursive reader sees it.
void check_json_depth(const std::string& body) {
    int depth = 0;
    bool inString = false;
    for (std::string::size_type i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw std::runtime_error("JSON nested deeper than " +
                                         std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            // Closing brackets only lower the count; a malformed document is left for read_json to
            // refuse.
            --depth;
        }
    }
}

ptree read_json_text(const std::string& body) {
    check_json_depth(body);
    std::istringstream in(body);
    ptree tree;
    boost::property_tree::read_json(in, tree);
    return tree;
}

// A transfer that succeeded but whose answer cannot be read: code 8, the URL and HTTP code kept.
CurlResult unreadable_answer(const CurlResult& transfer) {
    CurlResult result(eCurlWeirdServerReply);
    result.url = transfer.url;
    result.httpCode = transfer.httpCode;
    result.log();
    return result;
}

std::string base() { return service_base_url(); }

// Every value is percent-encoded: a name with '&' or '=' stays one value.
std::string enc(const std::string& value) { return zul::url_encode(value); }

}  // namespace

bool parse_json_network_games(const std::string& token, const std::string& body,
                              std::vector<NetworkGameInfo>& games) {
    // Games are gathered in a local vector and appended only after the whole answer parsed, so a
    // failed parse leaves the caller's vector untouched.
    std::vector<NetworkGameInfo> read;
    try {
        const ptree tree = read_json_text(body);
        // The elements of a top-level array; members of a top-level object are skipped.
        for (const auto& child : tree) {
            // The property tree keeps JSON array elements under empty keys, so a non-empty key
            // marks an object member.
            if (!child.first.empty())
                continue;
            NetworkGameInfo game(token);
            game.version = child.second.get<std::string>("version", "");
            game.name = child.second.get<std::string>("name", "");
            game.id = child.second.get<std::string>("id", "");
            // The defaulting get returns empty text or 0 when a field is missing or unconvertible,
            // so a game without a turn counts as new for isNew.
            game.turn = child.second.get<std::int32_t>("turn", 0);
            game.player = child.second.get<std::int32_t>("player", 0);
            read.push_back(game);
        }
    } catch (const std::exception& e) {
        ZUL_LOG_ERROR("bserver::parse_json_network_games")
            << zul::Format("parse json exception : %1%") % e.what();
        return false;
    }
    games.insert(games.end(), read.begin(), read.end());
    return true;
}

bool parse_json_network_game_params(const std::string& body, NetworkGameParams& params) {
    NetworkGameParams read;
    try {
        const ptree tree = read_json_text(body);
        read.uuid = tree.get<std::string>("uuid", "");
        // turnLimit is read as text and checked by strict_int, so "30" gives 30 while "30.5" fails
        // the whole parse; a missing one gives 0.
        read.turnLimit = strict_int(tree.get<std::string>("turnLimit", "0"));
        // get_child throws when players or teams is absent, so such an answer fails as a whole.
        for (const auto& member : tree.get_child("players"))
            read.players[strict_int(member.first)] = member.second.data();
        for (const auto& member : tree.get_child("teams")) {
            // Each team key makes its list even when the team is empty; its members are the
            // array's element values, each a whole number.
            std::list<std::int32_t>& team = read.teams[strict_int(member.first)];
            for (const auto& player : member.second)
                team.push_back(strict_int(player.second.data()));
        }
    } catch (const std::exception& e) {
        ZUL_LOG_ERROR("bserver::parse_json_network_game_params")
            << zul::Format("parse json exception : %1%") % e.what();
        // On failure the caller's params are reset to defaults rather than left half-filled.
        params = NetworkGameParams();
        return false;
    }
    params = read;
    return true;
}

CurlResult games_list_request(const std::string& token, std::vector<NetworkGameInfo>& games) {
    const std::string url = base() + "/rest/bs/games?token=" + enc(token) +
                            "&checksum=" + enc(files_checksum()) +
                            "&version=" + enc(game_version()) + dev_suffix();
    CurlStringResponse answer;
    CurlResult result = text_request(url, "", &games_list_cancel_flag(), answer);
    // Only a successful transfer is parsed; a transfer failure is returned as it is, with games
    // unchanged.
    if (result.isSuccess() && !parse_json_network_games(token, answer.body, games))
        return unreadable_answer(result);
    return result;
}

CurlResult game_params_request(const std::string& token, const std::string& gameId,
                               NetworkGameParams& params) {
    const std::string url = base() + "/rest/bs/startGame?token=" + enc(token) +
                            "&gameId=" + enc(gameId) + dev_suffix();
    CurlStringResponse answer;
    CurlResult result = text_request(url, "", &game_params_cancel_flag(), answer);
    if (!result.isSuccess()) {
        // A transfer failure resets params too, matching the parse-failure path.
        params = NetworkGameParams();
        return result;
    }
    if (!parse_json_network_game_params(answer.body, params))
        return unreadable_answer(result);
    ZUL_LOG_DEBUG("bserver::game_params_request")
        << zul::Format("curl_easy_perform(game params=%1%) success!") % answer.body;
    return result;
}

CurlResult upload_screen_request(const std::string& token, const std::string& gameId,
                                 const std::string& picturePath, bool hide) {
    const std::string url = base() + "/rest/game/" + enc(gameId) + "/uploadScreenUrl?token=" +
                            enc(token) + (hide ? "&hide=1" : "") + dev_suffix();
    return upload_file(url, picturePath, "");
}

// Example: scores {1: 10, 2: 7} give {"scores":{"1": 10, "2": 7}}; the map's key order fixes the
// pair order, and an empty map gives {"scores":{}}.
std::string stats_text(const std::map<std::int32_t, std::int32_t>& scores) {
    std::string pairs;
    for (const auto& entry : scores) {
        if (!pairs.empty())
            pairs += ", ";
        pairs += (zul::Format("\"%1%\": %2%") % entry.first % entry.second).str();
    }
    return (zul::Format("{\"scores\":{%1%}}") % pairs).str();
}

CurlResult end_of_turn_request(const std::string& token, const std::string& gameId,
                               const std::string& savePath, bool endOfTurn) {
    // Scores are computed only for an end of turn; a plain save passes an empty map, which the
    // other overload does not read.
    return end_of_turn_request(token, gameId, savePath, endOfTurn,
                               endOfTurn ? PlayerUtil::computeScores()
                                         : std::map<std::int32_t, std::int32_t>());
}

CurlResult end_of_turn_request(const std::string& token, const std::string& gameId,
                               const std::string& savePath, bool endOfTurn,
                               const std::map<std::int32_t, std::int32_t>& scores) {
    // End of turn sends its fields as the form body along with the save file; a plain save puts
    // them in the URL of a different endpoint.
    if (endOfTurn) {
        const std::string body = "token=" + enc(token) + "&gameId=" + enc(gameId) +
                                 "&stats=" + enc(stats_text(scores)) +
                                 "&version=" + enc(game_version()) + dev_suffix();
        return upload_file(base() + "/rest/bs/endOfTurn", savePath, body);
    }
    const std::string url = base() + "/rest/bs/saveGame?token=" + enc(token) +
                            "&gameId=" + enc(gameId) + "&version=" + enc(game_version()) +
                            dev_suffix();
    return upload_file(url, savePath, "");
}

CurlResult load_game_request(const std::string& token, const std::string& gameId,
                             const std::string& targetPath) {
    const std::string url = base() + "/rest/bs/loadGame?token=" + enc(token) +
                            "&gameId=" + enc(gameId) + "&version=" + enc(game_version()) +
                            dev_suffix();
    return download_file(url, targetPath);
}

CurlResult score_request(std::int32_t score, const std::string& userName,
                         const std::string& mission, const std::string& difficulty,
                         std::int32_t turns) {
    const std::string url = base() + "/rest/score?mission=" + enc(mission) +
                            "&username=" + enc(userName) + "&score=" + std::to_string(score) +
                            "&difficulty=" + enc(difficulty) + "&turns=" + std::to_string(turns) +
                            dev_suffix();
    // The answer goes into a sink like every other: never to the standard output.
    CurlStringResponse answer;
    return text_request(url, "", nullptr, answer);
}

CurlResult game_outcome_request(const std::string& token, const std::string& gameId,
                                const std::string& outcome) {
    // The outcome text names the endpoint itself and is percent-encoded like any value.
    const std::string url = base() + "/rest/bs/" + enc(outcome) + "?token=" + enc(token) +
                            "&gameId=" + enc(gameId) + dev_suffix();
    CurlStringResponse answer;
    return text_request(url, "", nullptr, answer);
}

CurlResult login_request(const std::string& userName, const std::string& password,
                         std::string& token) {
    const std::string checksum = files_checksum();
    ZUL_LOG_INFO("bserver::login_request") << zul::Format("Signature: %1%") % checksum;
    const std::string body = "username=" + enc(userName) + "&password=" + enc(password) +
                             "&version=" + enc(game_version()) + "&checksum=" + enc(checksum) +
                             dev_suffix();
    CurlStringResponse answer;
    CurlResult result = text_request(base() + "/rest/bs/login", body, &login_cancel_flag(), answer);
    // The whole answer body is the token; on failure token keeps its previous value.
    if (result.isSuccess())
        token = answer.body;
    return result;
}

CurlResult new_user_name_request(const std::string& userName) {
    CurlStringResponse answer;
    return text_request(base() + "/rest/user/newusername", "username=" + enc(userName), nullptr,
                        answer, 202);
}

CurlResult version_request(std::string& latest, const std::string& currentVersion,
                           const std::string& userName) {
    const std::string url = base() + "/rest/version?username=" + enc(userName) +
                            "&current_version=" + enc(currentVersion) + dev_suffix();
    CurlStringResponse answer;
    CurlResult result = text_request(url, "", &version_cancel_flag(), answer);
    // The latest version is the whole answer body; on failure latest is untouched.
    if (result.isSuccess())
        latest = answer.body;
    return result;
}

// --- Files checksum --------------------------------------------------------------------------

const std::vector<std::string>& checksum_file_list() {
    // Built once on the first call and shared afterwards; the language runs a static local's
    // initialisation once even with concurrent callers.
    static const std::vector<std::string> files = [] {
        std::error_code error;
        // On Linux, read_symlink on /proc/self/exe yields the running program's path; if it fails,
        // neither the program nor its library is hashed and only the data files remain.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        std::vector<std::string> list;
        if (!error) {
            list.push_back(program.string());
            list.push_back(
                (program.parent_path() / ".." / "lib" / "libqv_ai_agents.so").lexically_normal().string());
        }
        // These paths are relative, so they resolve against the working directory each time the
        // files are read.
        for (const char* path :
             {"maps/four_realms.map", "maps/great_expanse.map", "maps/two_fords.map",
              "assets/balance/skills/unit_skills.xml", "assets/balance/armour.xml",
              "assets/balance/effectsets.xml", "assets/balance/race_stats.xml",
              "assets/balance/shields.xml", "assets/balance/skills.xml",
              "assets/balance/skillsets.xml", "assets/balance/super_race.xml",
              "assets/balance/unit_templates.xml", "assets/balance/weapons.xml",
              "assets/quests/portal_1.quest", "assets/quests/temple_1.quest",
              "assets/quests/temple_2.quest", "assets/quests/temple_3.quest",
              "assets/ai/default/diplomat.rules", "assets/ai/default/king.rules",
              "assets/ai/default/treasurer.rules", "assets/ai/default/warlord.rules"})
            list.push_back(path);
        return list;
    }();
    return files;
}

std::string files_checksum() { return files_checksum(checksum_file_list()); }

std::string files_checksum(const std::vector<std::string>& paths) {
    boost::crc_32_type crc;
    std::vector<char> buffer(64 * 1024);
    // Files are hashed in list order as one continuous stream, so reordering the list changes the
    // checksum.
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;  // a missing file counts as an empty one
        // The last read stops short of a full buffer and sets the stream's fail state; gcount
        // still gives the bytes it got, so the tail is hashed before the loop ends.
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            crc.process_bytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    std::ostringstream text;
    // Written in hexadecimal; showbase adds the 0x prefix to any non-zero value.
    text << std::hex << std::showbase << crc.checksum();
    return text.str();
}

}  // namespace bserver
