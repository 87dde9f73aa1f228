// The stand-in web service's answers: every endpoint the game calls, the upload addresses it
// hands out on itself, the "/forgot" page, and the switches that make a path answer otherwise.
// Knows nothing of sockets or TLS: the listener hands it a request and sends back its answer.
// Thread-safe.
#ifndef QV_TOOLS_QV_BSERVER_SERVICE_H
#define QV_TOOLS_QV_BSERVER_SERVICE_H

#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include "forms.h"
#include "store.h"

namespace qvbs {

struct HttpRequest {
    std::string method;
    std::string target;  // path and query
    std::string host;    // the Host header
    std::string contentType;
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
};

struct ServiceOptions {
    std::string version;   // the service's own client version: another minor number is refused
    std::string latest;    // the latest version that /rest/version answers
    std::string checksum;  // the files checksum a login must send; empty: any
    // Per path (without query): answer this status, answer 200 with this file's bytes, wait
    // this many milliseconds first, or hand out this upload address ("{port}" in it stands for
    // the port the service listens on).
    std::map<std::string, int> status;
    std::map<std::string, std::string> body;
    std::map<std::string, int> delay;
    std::map<std::string, std::string> uploadUrl;
};

class Service {
public:
    // Opens its log, "requests.log" in the store's folder.
    Service(Store& store, ServiceOptions options);

    HttpResponse handle(const HttpRequest& request);
    // The port taken, once the listener has it.
    void setPort(unsigned short port) { port_ = port; }

private:
    struct Upload {
        std::string kind;  // "save", "end", "screen" or "report"
        std::string gameId;
        std::string key;   // the save's key ("end-3"), or the stored file's name
        std::string version;
        std::string stats;
    };
    HttpResponse route(const std::string& method, const std::string& path,
                       const std::string& query, const HttpRequest& request, std::string& note);
    HttpResponse login(const Fields& form);
    HttpResponse gamesList(const Fields& query);
    HttpResponse startGame(const Fields& query);
    HttpResponse offerUpload(const HttpRequest& request, const Fields& values,
                             const std::string& kind, const std::string& gameId);
    HttpResponse receiveUpload(const std::string& slot, const HttpRequest& request,
                               std::string& note);
    HttpResponse loadGame(const Fields& query);
    HttpResponse outcome(const std::string& word, const Fields& query);
    HttpResponse score(const Fields& query);
    HttpResponse newUserName(const Fields& form);
    // The user of the token, or empty.
    std::string userOf(const Fields& values) const;
    // The token's user and the game, which must be one of that user's: 0, else the status that
    // refuses the request (401 unknown token, 404 no such game of the user).
    int findPlayersGame(const Fields& values, const std::string& gameId, std::string& user,
                        Game*& game);
    void log(const std::string& line);

    Store& store_;
    ServiceOptions options_;
    std::mutex mutex_;  // the store, the tokens, the uploads, the log
    std::map<std::string, std::string> tokens_;  // token to user
    std::map<std::string, Upload> uploads_;      // slot to upload
    std::ofstream log_;
    unsigned short port_ = 0;
};

// Whether two version texts share the third part (the minor number), both of four parts.
bool same_minor(const std::string& a, const std::string& b);

}  // namespace qvbs

#endif
