// The request layer under every call of the game's web service: one libcurl easy handle per
// thread, the result record of a transfer, two answer sinks (text and fixed-size binary), a
// cancel flag per kind of request, the two-step upload of a file, the download of a file, the
// crash-report upload, and the player-facing texts built from a result.
//
// Every transfer is synchronous, speaks only HTTPS with the server's certificate and name
// checked (the system's authorities and the file of "QVBS_CA_FILE"), follows no redirect and
// is bounded in time ("QVBS_TIMEOUT" seconds, four times that for files; 10 seconds to
// connect). No secret reaches the log: URLs are logged with the token as "***", answers by
// their size only, and libcurl's own trace only with "DEVELOPMENT" above 0, as its
// informational lines at Debug level.
//
// libcurl stays out of this header: a handle is an opaque pointer here.
#ifndef QV_BSERVER_CURL_REQUEST_H
#define QV_BSERVER_CURL_REQUEST_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace bserver {

// libcurl's easy handle (CURL*).
using CurlHandle = void*;

// libcurl's codes that this layer sets itself.
enum CurlCode {
    eCurlOk = 0,
    eCurlFailedInit = 2,         // CURLE_FAILED_INIT: no transfer was started
    eCurlUrlMalformat = 3,       // CURLE_URL_MALFORMAT
    eCurlWeirdServerReply = 8,   // CURLE_WEIRD_SERVER_REPLY: an answer that cannot be read
    eCurlWriteError = 23,        // CURLE_WRITE_ERROR: an answer that could not be kept
    eCurlAbortedByCallback = 42  // CURLE_ABORTED_BY_CALLBACK: cancelled
};

// The outcome of one request.
class CurlResult {
public:
    // From a code alone: libcurl's text for it, no URL, HTTP code 0, no success.
    explicit CurlResult(int curlCode = eCurlFailedInit);
    // From a finished transfer on the handle: for code 0 the HTTP code is read and success is
    // an HTTP 200.
    CurlResult(CurlHandle handle, int curlCode);

    bool isCurlError() const { return curlCode != eCurlOk; }
    bool isSuccess() const { return success; }
    // One Info line: URL (token shown as "***"), Success or Fail, HTTP code, error text.
    void log() const;

    int curlCode;
    std::string errorText;
    std::string url;  // the token in it shown as "***"
    long httpCode = 0;
    bool success = false;
};

// A cancel switch of one kind of request, raised from any thread and polled by the transfer.
struct CancelFlag {
    std::mutex mutex;
    bool cancelRequested = false;
};

// The six kinds of request that can be cancelled (only the version check ever is).
CancelFlag& games_list_cancel_flag();
CancelFlag& game_params_cancel_flag();
CancelFlag& login_cancel_flag();
CancelFlag& version_cancel_flag();
CancelFlag& upload_cancel_flag();
CancelFlag& download_cancel_flag();

void reset_cancel(CancelFlag& flag);
void cancel_request(CancelFlag& flag);
// How many transfers run now, on all threads. The program's end aborts them and waits for them.
int transfers_running();
// libcurl's transfer-info callback: 1 (abort) once when the flag is raised, which lowers it.
int progress_callback(void* flag, std::int64_t downloadTotal, std::int64_t downloadNow,
                      std::int64_t uploadTotal, std::int64_t uploadNow);

// Where an answer's body goes.
class CurlResponse {
public:
    virtual ~CurlResponse();
    // Points the handle's write callback at this sink; nothing for a null handle.
    virtual void install(CurlHandle handle) = 0;
};

// A text answer, at most kMaxTextAnswer bytes: a longer one fails the transfer (write error).
class CurlStringResponse : public CurlResponse {
public:
    static constexpr std::size_t kMaxTextAnswer = 1024 * 1024;

    void install(CurlHandle handle) override;
    static std::size_t WriteFunction(char* data, std::size_t size, std::size_t count, void* sink);

    std::string body;
};

// A binary answer of at most `capacity` bytes: a longer one fails the transfer (write error).
class CurlBinaryResponse : public CurlResponse {
public:
    explicit CurlBinaryResponse(std::size_t capacity_) : capacity(capacity_) {}
    void install(CurlHandle handle) override;
    static std::size_t WriteFunction(char* data, std::size_t size, std::size_t count, void* sink);

    std::vector<unsigned char> buffer;  // allocated by install
    std::size_t capacity;
    std::size_t used = 0;
};

// How long a transfer may take: a text request "QVBS_TIMEOUT" seconds, a file four times that.
enum TransferKind { eTextTransfer, eFileTransfer };

// The calling thread's easy handle, made on first use and kept until the thread ends; null
// when libcurl cannot make one.
class CurlRequest {
public:
    CurlRequest();
    ~CurlRequest();
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    CurlHandle handle() const { return handle_; }
    // Runs the transfer of the prepared handle on the URL (see the file's head for the options
    // every transfer gets) and fills the result from it; code 2 without a handle.
    CurlResult& perform(CurlResult& result, const std::string& url, bool verbose,
                        TransferKind kind = eTextTransfer);

private:
    CurlHandle handle_;
};

CurlRequest& get_curl_request();
CurlHandle get_curl_handle();
// Forgets every option of an earlier request on the calling thread's handle.
void reset_handle();
void install_progress(CancelFlag& flag, CurlHandle handle);
CurlHandle prepare_handle(CurlResponse* response, CancelFlag* flag);
CurlHandle reset_and_prepare_handle(CurlResponse* response, CancelFlag* flag);
CurlResult perform_request(const std::string& url, bool verbose, TransferKind kind = eTextTransfer);
// As perform_request; success is then the HTTP code being the expected one.
CurlResult perform_request_expecting(long expectedHttpCode, const std::string& url, bool verbose);

// An ordinary request in the layer's order: the flag (when given) cleared, a failed-init
// result, the handle reset, then with a handle the sink and progress installed, a GET (or a
// form POST of the body when it is not empty), its log line. Success is the expected HTTP code.
CurlResult text_request(const std::string& url, const std::string& postBody, CancelFlag* flag,
                        CurlStringResponse& answer, long expectedHttpCode = 200);

// The two-step upload: the first request (a GET, or a form POST of the body when it is not
// empty) answers with the address the file is then posted to as a multipart form. That address
// is used only when it is https on the requests' own host and port; any other fails with code
// 3 and no second request is made. The result is the last step's.
CurlResult upload_file(const std::string& url, const std::string& filePath,
                       const std::string& postBody);
// The download of at most 524288 bytes into the file at the path, which is replaced only by a
// complete answer (a failed write is a failure with code 23 and leaves the old file whole).
CurlResult download_file(const std::string& url, const std::string& filePath);
constexpr std::size_t kDownloadCapacity = 524288;
// The crash-report upload of the report file for the game's version.
CurlResult bugtrap_upload(const std::string& version, const std::string& reportPath);

// "DEVELOPMENT" above 0: requests carry "&dev=1"; read anew at every request.
bool is_development();
// "&dev=1" when is_development, else empty.
std::string dev_suffix();

// "https://www." + the configured host: the base of every request's address.
std::string service_base_url();
// The text with the value of every "token=" (up to the next '&' or blank) replaced by "***".
std::string mask_secrets(const std::string& text);

// Player-facing texts of a result (empty on success, except the save's).
std::string login_error_message(const CurlResult& result);
std::string load_error_message(const CurlResult& result);
std::string request_error_message(const CurlResult& result);

}  // namespace bserver

// The text of a save on the web service; also used by the save commands, which count an
// HTTP 409 ("Game is already saved...") as saved.
std::string server_save_message(const bserver::CurlResult& result);

// Shows a text for a few seconds over everything else (the display service's pop-up); an empty
// text shows nothing. Callable from worker threads.
void show_popup_text(const std::string& text);

#endif
