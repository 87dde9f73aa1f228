// The game's web service, one function per endpoint: each builds its address (and form body)
// with every value percent-encoded, runs the transfer through the request layer, reads the
// answer and returns the result record. The functions block until the transfer is over; the
// game runs them on worker threads.
//
// Answers are outside input: a JSON answer that cannot be read whole (malformed, nested deeper
// than 64 levels, over 1 MiB, or game parameters lacking a part) fails the request with code 8
// and leaves no half-filled record behind.
#ifndef QV_BSERVER_REQUESTS_H
#define QV_BSERVER_REQUESTS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/common/network_game.h"
#include "bserver/curl_request.h"

namespace bserver {

// The token's games, appended to the list (each row with that token).
CurlResult games_list_request(const std::string& token, std::vector<NetworkGameInfo>& games);
// The parameters of a game about to begin; emptied when the request fails.
CurlResult game_params_request(const std::string& token, const std::string& gameId,
                               NetworkGameParams& params);
// The after-action report's picture, hidden from others when hide is set.
CurlResult upload_screen_request(const std::string& token, const std::string& gameId,
                                 const std::string& picturePath, bool hide);
// The saved game for the next player (end of turn, with the score statistics) or, with the
// flag clear, the save command's upload. The first form takes the scores of the running game.
CurlResult end_of_turn_request(const std::string& token, const std::string& gameId,
                               const std::string& savePath, bool endOfTurn);
CurlResult end_of_turn_request(const std::string& token, const std::string& gameId,
                               const std::string& savePath, bool endOfTurn,
                               const std::map<std::int32_t, std::int32_t>& scores);
// The network game's saved game into the target file.
CurlResult load_game_request(const std::string& token, const std::string& gameId,
                             const std::string& targetPath);
CurlResult score_request(std::int32_t score, const std::string& userName,
                         const std::string& mission, const std::string& difficulty,
                         std::int32_t turns);
// The game's outcome word: "win", "lost" or "surrender".
CurlResult game_outcome_request(const std::string& token, const std::string& gameId,
                                const std::string& outcome);
// The login; on success the answer body, whole, becomes the token (else it is left alone).
CurlResult login_request(const std::string& userName, const std::string& password,
                         std::string& token);
// Whether the name is free on the service: success only on HTTP 202.
CurlResult new_user_name_request(const std::string& userName);
// The latest version of the game; on success the answer body becomes latest.
CurlResult version_request(std::string& latest, const std::string& currentVersion,
                           const std::string& userName);

// The score statistics of the end of turn: {"scores":{"1": 12, "2": 7}}.
std::string stats_text(const std::map<std::int32_t, std::int32_t>& scores);

// The answer readers. Both return false when the body cannot be read; the games list keeps the
// rows it had, the parameters are emptied.
bool parse_json_network_games(const std::string& token, const std::string& body,
                              std::vector<NetworkGameInfo>& games);
bool parse_json_network_game_params(const std::string& body, NetworkGameParams& params);
// JSON nesting is bounded before parsing (the reader recurses per level).
constexpr int kMaxJsonDepth = 64;

// The game's files that the service checks: the program, the agents library beside it, our
// maps, then the balance, quest and rules files (paths relative to the data folder).
const std::vector<std::string>& checksum_file_list();
// CRC-32 (zlib's) of the listed files that can be read, end to end, as "0x" and lower-case hex
// digits ("0" when the value is 0).
std::string files_checksum();
std::string files_checksum(const std::vector<std::string>& paths);

}  // namespace bserver

#endif
