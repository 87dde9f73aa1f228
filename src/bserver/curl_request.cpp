/*
 * Runs every HTTPS request of the web-service layer on one libcurl easy handle per thread and
 * turns each transfer into a CurlResult. A caller resets and prepares the thread's handle with an
 * answer sink and an optional cancel flag, adds its own options, then calls perform, which sets
 * the shared security, timeout and progress options before the transfer. A process-wide count of
 * running transfers, guarded by a mutex, lets an exit handler abort transfers through the progress
 * callback and wait for them before the TLS library is torn down. The file also masks secrets for
 * logs and builds the player-facing texts from a result.
 */
#include "bserver/curl_request.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "zul/config.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/platform.h"
#include "zul/url.h"

namespace bserver {

namespace {

// Seconds allowed to set up the connection, separate from the whole-transfer timeout.
constexpr long kConnectTimeoutSeconds = 10;
// A file transfer gets the configured request timeout times this, e.g. 30 seconds becomes 120.
constexpr long kFileTimeoutFactor = 4;

// The header keeps the handle as void*, so every libcurl call converts it back here.
CURL* as_curl(CurlHandle handle) { return static_cast<CURL*>(handle); }

std::string curl_text(int code) { return curl_easy_strerror(static_cast<CURLcode>(code)); }

// Transfers running on any thread. A check the player left behind may still run when the
// program ends; the TLS library frees its tables at exit, so the end waits for such transfers.
struct Transfers {
    // Guards running and programEnding together, so a transfer's start and the program's end
    // cannot cross.
    std::mutex mutex;
    std::condition_variable ended;
    // Transfers currently counted by a RunningTransfer, on all threads.
    int running = 0;
    // Set once by end_transfers and never cleared; after it no RunningTransfer is allowed.
    bool programEnding = false;
};
Transfers& transfers() {
    // Deliberately leaked, so the exit handler and later thread_local destructors still find it
    // after static objects are destroyed.
    static Transfers* const all = new Transfers;  // never destroyed: used at exit
    return *all;
}
// Read by the progress callback without the mutex.
std::atomic<bool> g_program_ending{false};
// The exit handler gives up after this long even if transfers are still counted.
constexpr auto kLongestWaitAtExit = std::chrono::seconds(5);

// At exit, before the TLS library's own clean-up (registered earlier, so run later): no
// transfer begins any more, every running one is aborted at its next progress call, and the
// end waits until they have let go of their connections.
void end_transfers() {
    Transfers& all = transfers();
    // Both flags are set under the lock, so any RunningTransfer built afterwards sees
    // programEnding and refuses.
    std::unique_lock<std::mutex> lock(all.mutex);
    all.programEnding = true;
    // The atomic copy reaches the progress callback of transfers already running, which then
    // return 1 and abort.
    g_program_ending = true;
    // wait_for releases the mutex while waiting and rechecks the predicate on each wake-up, so
    // spurious wake-ups do not end it early.
    all.ended.wait_for(lock, kLongestWaitAtExit, [&] { return all.running == 0; });
}

// One transfer, counted for the program's end; none is let begin once the end has begun.
class RunningTransfer {
public:
    // Checking and incrementing under one lock means a transfer is either counted before the end
    // begins or never started.
    RunningTransfer() {
        std::lock_guard<std::mutex> guard(transfers().mutex);
        allowed_ = !transfers().programEnding;
        if (allowed_)
            ++transfers().running;
    }
    // Only a counted transfer decrements, so a refused one leaves the count untouched.
    ~RunningTransfer() {
        if (!allowed_)
            return;
        {
            std::lock_guard<std::mutex> guard(transfers().mutex);
            --transfers().running;
        }
        // Notified after the lock is released, so the waiter can take the mutex at once.
        transfers().ended.notify_all();
    }
    RunningTransfer(const RunningTransfer&) = delete;
    RunningTransfer& operator=(const RunningTransfer&) = delete;
    bool allowed() const { return allowed_; }

private:
    bool allowed_ = false;
};

// libcurl's global set-up, once, before the first handle of any thread.
void global_init() {
    static std::once_flag once;
    // call_once makes the global init thread-safe even when several threads make their first
    // handle at the same moment.
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Handlers registered with atexit run in reverse order of registration, so this one runs
        // before clean-ups registered earlier.
        std::atexit(&end_transfers);
    });
}

// Adds the certificates of "QVBS_CA_FILE" to those the connection trusts.
CURLcode add_extra_authorities(CURL*, void* sslContext, void* path) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    const std::string& file = *static_cast<const std::string*>(path);
    // X509_STORE_load_file returns 1 on success; anything else, or a context without a store,
    // fails the connection.
    if (store == nullptr || X509_STORE_load_file(store, file.c_str()) != 1) {
        // Clears the TLS error queue so this failure is not reported again by a later TLS call on
        // the same thread.
        ERR_clear_error();
        ZUL_LOG_ERROR("bserver::CurlRequest::perform")
            << zul::Format("cannot read the certificates of QVBS_CA_FILE %1%") % file;
        // Returning an error from the context callback makes libcurl stop the transfer before the
        // handshake.
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

// libcurl's trace: only its informational lines, at Debug level, with secrets masked.
int log_curl_trace(CURL*, curl_infotype type, char* data, size_t size, void*) {
    // Header and data lines are skipped entirely; they can carry bodies and credentials.
    if (type != CURLINFO_TEXT)
        return 0;
    std::string line(data, size);
    // Trailing line ends are removed because the logger ends each entry itself.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    ZUL_LOG_DEBUG("bserver::CurlRequest::perform") << "curl: " << mask_secrets(line);
    return 0;
}

// Adapts libcurl's transfer-info signature to progress_callback; flag is the handle's
// XFERINFODATA, null when no cancel flag was installed.
int transfer_info(void* flag, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                  curl_off_t ulnow) {
    return progress_callback(flag, dltotal, dlnow, ultotal, ulnow);
}

std::string lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Scheme, host (lower case) and port (the scheme's default when none is written) of an
// address; false when libcurl cannot read it as an absolute URL.
struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;
};

bool split_url(const std::string& address, UrlParts& parts) {
    // The URL handle is freed on every return path by the unique_ptr's deleter.
    std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return false;
    // Copies a part into out and frees libcurl's allocated string; false when the part is absent.
    auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
        char* text = nullptr;
        if (curl_url_get(url.get(), which, &text, flags) != CURLUE_OK)
            return false;
        out = text;
        curl_free(text);
        return true;
    };
    if (!part(CURLUPART_SCHEME, 0, parts.scheme) || !part(CURLUPART_HOST, 0, parts.host) ||
        !part(CURLUPART_PORT, CURLU_DEFAULT_PORT, parts.port))
        return false;
    // Lower-cased so the host comparison ignores letter case.
    parts.scheme = lower(parts.scheme);
    parts.host = lower(parts.host);
    return true;
}

// An upload address is used only when it is https on the host and port of our requests, so
// neither the file nor a second connection ever goes anywhere else.
bool upload_address_allowed(const std::string& address) {
    // Either address failing to parse refuses the upload; an explicit ":443" equals the default
    // port and still matches.
    UrlParts ours;
    UrlParts theirs;
    return split_url(service_base_url(), ours) && split_url(address, theirs) &&
           theirs.scheme == "https" && theirs.host == ours.host && theirs.port == ours.port;
}

// The upload address comes as a text answer, which may carry blanks or a line end around it.
std::string trimmed(std::string text) {
    zul::trim_left(text);
    zul::trim_right(text);
    return text;
}

// A result of a code that this layer sets after (or instead of) a transfer, the URL kept.
CurlResult failed(int code, const std::string& url, long httpCode) {
    // success stays false; the URL is masked before it is kept, as with every result.
    CurlResult result(code);
    result.url = mask_secrets(url);
    result.httpCode = httpCode;
    return result;
}

}  // namespace

// --- Result ----------------------------------------------------------------------------------

CurlResult::CurlResult(int code) : curlCode(code), errorText(curl_text(code)) {}

// The HTTP code is read only after a completed transfer (code 0); success means exactly 200, so
// callers expecting another code override it.
CurlResult::CurlResult(CurlHandle handle, int code) : CurlResult(code) {
    if (code == CURLE_OK && handle != nullptr) {
        curl_easy_getinfo(as_curl(handle), CURLINFO_RESPONSE_CODE, &httpCode);
        success = httpCode == 200;
    }
}

void CurlResult::log() const {
    ZUL_LOG_INFO("bserver::CurlResult::log")
        << zul::Format("Curl Result (url : %1%) -> %2% (http code: %3%, error str: %4%)") %
               mask_secrets(url) % (success ? "Success" : "Fail") % httpCode % errorText;
}

// --- Cancel flags ----------------------------------------------------------------------------

CancelFlag& games_list_cancel_flag() {
    // Each kind keeps one function-local flag shared by every thread, built on first use.
    static CancelFlag flag;
    return flag;
}
CancelFlag& game_params_cancel_flag() {
    static CancelFlag flag;
    return flag;
}
CancelFlag& login_cancel_flag() {
    static CancelFlag flag;
    return flag;
}
CancelFlag& version_cancel_flag() {
    static CancelFlag flag;
    return flag;
}
CancelFlag& upload_cancel_flag() {
    static CancelFlag flag;
    return flag;
}
CancelFlag& download_cancel_flag() {
    static CancelFlag flag;
    return flag;
}

// Lowers the flag, so a cancel left over from an earlier request does not abort the next one.
void reset_cancel(CancelFlag& flag) {
    std::lock_guard<std::mutex> guard(flag.mutex);
    flag.cancelRequested = false;
}

void cancel_request(CancelFlag& flag) {
    std::lock_guard<std::mutex> guard(flag.mutex);
    flag.cancelRequested = true;
}

// The program's end aborts every transfer, flagged or not; without a flag (null data) the transfer
// continues.
int progress_callback(void* data, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    if (g_program_ending)
        return 1;
    if (data == nullptr)
        return 0;
    CancelFlag& flag = *static_cast<CancelFlag*>(data);
    std::lock_guard<std::mutex> guard(flag.mutex);
    if (!flag.cancelRequested)
        return 0;
    // Lowered as it aborts, so one cancel stops exactly one transfer.
    flag.cancelRequested = false;
    return 1;
}

// --- Sinks -----------------------------------------------------------------------------------

CurlResponse::~CurlResponse() = default;

void CurlStringResponse::install(CurlHandle handle) {
    if (handle == nullptr)
        return;
    // Cleared so a sink reused for a second request, as in upload_file, holds only the new answer.
    body.clear();
    curl_easy_setopt(as_curl(handle), CURLOPT_WRITEFUNCTION, &CurlStringResponse::WriteFunction);
    curl_easy_setopt(as_curl(handle), CURLOPT_WRITEDATA, this);
}

std::size_t CurlStringResponse::WriteFunction(char* data, std::size_t size, std::size_t count,
                                              void* sink) {
    if (sink == nullptr)
        return 0;
    CurlStringResponse& self = *static_cast<CurlStringResponse*>(sink);
    const std::size_t n = size * count;
    // Written as a subtraction so size plus n cannot overflow; body never exceeds the limit, so it
    // cannot underflow. Returning 0 instead of n makes libcurl fail with a write error. E.g.
    // 1048000 bytes held and a 1000-byte chunk: 576 remain, so the chunk is refused.
    if (n > kMaxTextAnswer - self.body.size()) {
        ZUL_LOG_ERROR("bserver::CurlStringResponse::WriteFunction")
            << zul::Format("answer longer than %1% bytes refused") % kMaxTextAnswer;
        return 0;
    }
    self.body.append(data, n);
    // Sizes only: a body may be a token.
    ZUL_LOG_INFO("bserver::CurlStringResponse::WriteFunction")
        << zul::Format("(%1%) %2% bytes received") % n % self.body.size();
    return n;
}

void CurlBinaryResponse::install(CurlHandle handle) {
    if (handle == nullptr)
        return;
    used = 0;
    // The whole capacity is allocated and zero-filled up front; used counts the bytes actually
    // written.
    buffer.assign(capacity, 0);
    curl_easy_setopt(as_curl(handle), CURLOPT_WRITEFUNCTION, &CurlBinaryResponse::WriteFunction);
    curl_easy_setopt(as_curl(handle), CURLOPT_WRITEDATA, this);
}

std::size_t CurlBinaryResponse::WriteFunction(char* data, std::size_t size, std::size_t count,
                                              void* sink) {
    if (sink == nullptr)
        return 0;
    CurlBinaryResponse& self = *static_cast<CurlBinaryResponse*>(sink);
    const std::size_t n = size * count;
    // Same overflow-free bound: a chunk that would pass capacity fails the transfer with a write
    // error.
    if (n > self.capacity - self.used)
        return 0;
    std::copy(data, data + n, self.buffer.begin() + static_cast<std::ptrdiff_t>(self.used));
    self.used += n;
    return n;
}

// --- Handle and transfer ---------------------------------------------------------------------

int transfers_running() {
    std::lock_guard<std::mutex> guard(transfers().mutex);
    return transfers().running;
}

// global_init must run before curl_easy_init; handle_ stays null when libcurl cannot make a
// handle.
CurlRequest::CurlRequest() {
    global_init();
    handle_ = curl_easy_init();
}

CurlRequest::~CurlRequest() {
    if (handle_ != nullptr)
        curl_easy_cleanup(as_curl(handle_));
}

CurlResult& CurlRequest::perform(CurlResult& result, const std::string& url, bool verbose,
                                 TransferKind kind) {
    // Stays CURLE_FAILED_INIT when there is no handle, so the result tells that no transfer ran.
    int code = CURLE_FAILED_INIT;
    // Outlives the transfer: the certificate callback reads it.
    const std::string caFile = get_config_ca_file();
    if (handle_ != nullptr) {
        CURL* h = as_curl(handle_);
        ZUL_LOG_DEBUG("bserver::CurlRequest::perform")
            << zul::Format("curl_easy_perform(%1%)") % mask_secrets(url);
        // Read from the configuration at each request, so a changed value applies to the next
        // transfer.
        long timeout = get_config_request_timeout();
        if (kind == eFileTransfer)
            timeout *= kFileTimeoutFactor;
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        // Both the request and any redirect are limited to https, and redirects are not followed
        // at all.
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 checks that the certificate names the host; with peer verification the chain must
        // reach a trusted authority.
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(h, CURLOPT_TIMEOUT, timeout);
        // Keeps libcurl from using signals for timeouts, which is required when transfers run on
        // several threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        if (!caFile.empty()) {
            // A fresh store per connection, so the extra file is read as it stands now.
            curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
            curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &add_extra_authorities);
            // Points at the local caFile; the callback data is cleared again before the function
            // returns.
            curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &caFile);
        }
        // The trace needs both the caller's wish and development mode, so production never logs
        // it.
        const bool trace = verbose && is_development();
        curl_easy_setopt(h, CURLOPT_VERBOSE, trace ? 1L : 0L);
        if (trace)
            curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &log_curl_trace);
        // Every transfer reports its progress, so that the program's end can abort it.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        // XFERINFODATA is left as the caller set it: null after a reset, or a cancel flag from
        // install_progress.
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &transfer_info);
        // Its destructor runs at the end of this block, after the clean-up below, so end_transfers
        // wakes only once the connection is gone.
        RunningTransfer running;
        // A refused transfer never touches the network and reports itself as aborted.
        code = running.allowed() ? curl_easy_perform(h) : CURLE_ABORTED_BY_CALLBACK;
        if (code == CURLE_PEER_FAILED_VERIFICATION)
            ZUL_LOG_ERROR("bserver::CurlRequest::perform")
                << zul::Format("%1%: the service's certificate was not accepted (not trusted, or not for the "
                               "host's name). Check QVBS_CA_FILE in config/config.ini (%2%): it names the "
                               "service's certificate file, service/cert.pem for our qv_bserver; and QVBS_HOST") %
                       curl_text(code) % (caFile.empty() ? std::string("not set") : "now \"" + caFile + "\"");
        // During the program's end the handle is destroyed here; with handle_ null, later requests
        // on this thread get a failed-init result and the destructor skips clean-up.
        if (g_program_ending) {
            // The end waits for this: the connection and this thread's TLS state go now, while
            // the TLS library is whole.
            curl_easy_cleanup(h);
            handle_ = nullptr;
            OPENSSL_thread_stop();
        } else {
            // Removes the callback and its pointer to caFile, which goes out of scope when perform
            // returns.
            curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, nullptr);
            curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, nullptr);
        }
    }
    // With handle_ null the HTTP code is not read and stays 0.
    result = CurlResult(handle_, code);
    result.url = mask_secrets(url);  // the result is shown and logged: never the token
    return result;
}

CurlRequest& get_curl_request() {
    // One handle per thread, destroyed when the thread ends.
    thread_local CurlRequest request;
    return request;
}

CurlHandle get_curl_handle() { return get_curl_request().handle(); }

void reset_handle() {
    // curl_easy_reset drops every option, including post fields, MIME form, sink and progress
    // data.
    if (CurlHandle handle = get_curl_handle())
        curl_easy_reset(as_curl(handle));
}

// Lowers the flag, then turns progress reporting on with the flag as the callback's data.
void install_progress(CancelFlag& flag, CurlHandle handle) {
    if (handle == nullptr)
        return;
    reset_cancel(flag);
    curl_easy_setopt(as_curl(handle), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(as_curl(handle), CURLOPT_XFERINFOFUNCTION, &transfer_info);
    curl_easy_setopt(as_curl(handle), CURLOPT_XFERINFODATA, &flag);
}

// Does not reset: options already on the handle stay. The thread's handle is returned, or null
// without one.
CurlHandle prepare_handle(CurlResponse* response, CancelFlag* flag) {
    CurlHandle handle = get_curl_handle();
    if (handle == nullptr)
        return nullptr;
    if (flag != nullptr)
        install_progress(*flag, handle);
    if (response != nullptr)
        response->install(handle);
    return handle;
}

// The usual start of a request: a clean handle, then the sink and flag.
CurlHandle reset_and_prepare_handle(CurlResponse* response, CancelFlag* flag) {
    reset_handle();
    return prepare_handle(response, flag);
}

// perform fills this default result in place and the copy is returned.
CurlResult perform_request(const std::string& url, bool verbose, TransferKind kind) {
    CurlResult result;
    return get_curl_request().perform(result, url, verbose, kind);
}

CurlResult perform_request_expecting(long expectedHttpCode, const std::string& url,
                                     bool verbose) {
    // Success is then only the HTTP code matching, e.g. an expected 204 makes an HTTP 204 a
    // success though perform counted only 200.
    CurlResult result = perform_request(url, verbose);
    result.success = result.httpCode == expectedHttpCode;
    return result;
}

CurlResult text_request(const std::string& url, const std::string& postBody, CancelFlag* flag,
                        CurlStringResponse& answer, long expectedHttpCode) {
    if (flag != nullptr)
        reset_cancel(*flag);
    // Returned unchanged when the thread has no handle.
    CurlResult result(eCurlFailedInit);
    reset_handle();
    CurlHandle handle = get_curl_handle();
    if (handle == nullptr)
        return result;
    prepare_handle(&answer, flag);
    if (!postBody.empty())
        curl_easy_setopt(as_curl(handle), CURLOPT_COPYPOSTFIELDS, postBody.c_str());
    result = perform_request_expecting(expectedHttpCode, url, true);
    result.log();
    return result;
}

// --- Files -----------------------------------------------------------------------------------

CurlResult upload_file(const std::string& url, const std::string& filePath,
                       const std::string& postBody) {
    // The same upload flag covers both steps, and it is lowered once at the start.
    CancelFlag& flag = upload_cancel_flag();
    reset_cancel(flag);
    CurlResult result(eCurlFailedInit);
    reset_handle();
    CurlStringResponse text;
    CurlHandle handle = get_curl_handle();
    if (handle == nullptr)
        return result;
    prepare_handle(&text, &flag);
    if (!postBody.empty())
        curl_easy_setopt(as_curl(handle), CURLOPT_COPYPOSTFIELDS, postBody.c_str());
    result = perform_request(url, true);
    result.log();
    if (!result.isSuccess())
        return result;

    // The first answer is the address of the second step, with surrounding blanks trimmed.
    const std::string address = trimmed(text.body);
    if (!upload_address_allowed(address)) {
        ZUL_LOG_ERROR("bserver::upload_file")
            << zul::Format("upload address refused (not https on %1%): %2%") % service_base_url() %
                   mask_secrets(address);
        // The refused address is kept in the result (masked), with HTTP code 0.
        result = failed(eCurlUrlMalformat, address, 0);
        result.log();
        return result;
    }
    // Resetting drops the first step's post fields; the same text sink is cleared and reused for
    // the second answer.
    reset_and_prepare_handle(&text, &flag);
    // The form belongs to this handle and is freed when it leaves scope, after MIMEPOST is cleared
    // below.
    std::unique_ptr<curl_mime, void (*)(curl_mime*)> form(curl_mime_init(as_curl(handle)),
                                                          curl_mime_free);
    curl_mimepart* part = form ? curl_mime_addpart(form.get()) : nullptr;
    if (part == nullptr) {
        result = failed(CURLE_OUT_OF_MEMORY, address, 0);
    } else {
        curl_mime_name(part, "multipart/form-data");
        // Fails here when the file cannot be opened, before any second request is sent.
        const CURLcode fileCode = curl_mime_filedata(part, filePath.c_str());
        if (fileCode != CURLE_OK) {
            ZUL_LOG_ERROR("bserver::upload_file")
                << zul::Format("cannot read the file to upload: %1%") % filePath;
            result = failed(fileCode, address, 0);
        } else {
            curl_easy_setopt(as_curl(handle), CURLOPT_MIMEPOST, form.get());
            result = perform_request(address, true, eFileTransfer);
            // Detached before the form is freed, so the handle keeps no pointer to it.
            curl_easy_setopt(as_curl(handle), CURLOPT_MIMEPOST, nullptr);
        }
    }
    result.log();
    return result;
}

CurlResult download_file(const std::string& url, const std::string& filePath) {
    CancelFlag& flag = download_cancel_flag();
    reset_cancel(flag);
    CurlResult result(eCurlFailedInit);
    reset_handle();
    // Answers longer than kDownloadCapacity fail the transfer with a write error.
    CurlBinaryResponse answer(kDownloadCapacity);
    if (get_curl_handle() == nullptr)
        return result;
    prepare_handle(&answer, &flag);
    result = perform_request(url, true, eFileTransfer);
    result.log();
    if (!result.isSuccess())
        return result;
    // Only the received bytes are written; the rest of the zero-filled buffer is dropped.
    const std::string bytes(reinterpret_cast<const char*>(answer.buffer.data()), answer.used);
    // Reached only after a successful transfer, so a failed or cancelled download never touches
    // the file.
    if (!zul::platform::replace_file(filePath, bytes)) {
        ZUL_LOG_ERROR("bserver::download_file")
            << zul::Format("Failed to open %1% for writting save file") % filePath;
        result = failed(eCurlWriteError, result.url, result.httpCode);
        result.log();
    }
    return result;
}

CurlResult bugtrap_upload(const std::string& version, const std::string& reportPath) {
    // The version is URL-encoded; dev_suffix adds "&dev=1" in development.
    const std::string url =
        service_base_url() + "/rest/bugtrap?version=" + zul::url_encode(version) + dev_suffix();
    return upload_file(url, reportPath, "");
}

// --- Switch, addresses, texts ----------------------------------------------------------------

bool is_development() { return get_config_development() > 0; }

std::string dev_suffix() { return is_development() ? "&dev=1" : ""; }

// The configured host is read at each call.
std::string service_base_url() { return "https://www." + get_battle_server_host(); }

// Masks the values after "token=" and "password=" up to the next '&', blank, tab, line end or
// double quote, or the end. E.g. "a?token=abc&x=1" becomes "a?token=***&x=1"; an empty value also
// becomes "***". The search resumes after "***", so the mask is never scanned again.
std::string mask_secrets(const std::string& text) {
    std::string out = text;
    for (const std::string key : {"token=", "password="}) {
        std::string::size_type at = 0;
        while ((at = out.find(key, at)) != std::string::npos) {
            const std::string::size_type begin = at + key.size();
            std::string::size_type end = out.find_first_of("& \t\r\n\"", begin);
            if (end == std::string::npos)
                end = out.size();
            out.replace(begin, end - begin, "***");
            at = begin + 3;
        }
    }
    return out;
}

namespace {

// The common shape of the result texts: success, then a transfer error, then the listed HTTP
// codes, then any other HTTP code.
struct CodeText {
    // An HTTP code with its own text, looked up in order.
    long httpCode;
    const char* text;
};

// E.g. for login, HTTP 401 gives the first text plus "Invalid username or password.", a transfer
// error gives "Reason: " and libcurl's text, and HTTP 500 gives "Server responded with HTTP Error
// 500".
std::string result_text(const CurlResult& result, const std::string& onSuccess,
                        const std::string& first, std::initializer_list<CodeText> listed) {
    if (result.isSuccess())
        return onSuccess;
    if (result.isCurlError())
        return first + "Reason: " + result.errorText;
    for (const CodeText& entry : listed)
        if (entry.httpCode == result.httpCode)
            return first + entry.text;
    return first + "Server responded with HTTP Error " + std::to_string(result.httpCode);
}

}  // namespace

// Empty on success, so show_popup_text then shows nothing.
std::string login_error_message(const CurlResult& result) {
    return result_text(result, "", "Failed to login to Vediru Zevovu! ",
                       {{409, "Invalid signature."},
                        {404, "Not supported client version."},
                        {401, "Invalid username or password."}});
}

std::string load_error_message(const CurlResult& result) {
    return result_text(result, "", "Failed to load game from Vediru Zevovu! ",
                       {{412, "Game version mismatch."}});
}

// No listed codes: any HTTP failure gets the generic HTTP text.
std::string request_error_message(const CurlResult& result) {
    return result_text(result, "", "Request failed! ", {});
}

}  // namespace bserver

std::string server_save_message(const bserver::CurlResult& result) {
    // Checked first because 409 is not listed: an HTTP 409 without a transfer error gives the
    // already-saved text instead of a failure.
    if (!result.isSuccess() && !result.isCurlError() && result.httpCode == 409)
        return "Game is already saved...";
    return bserver::result_text(result, "Game successfully saved to battle server...",
                                "Failed to save game! ", {});
}

// An empty text, as the error messages give on success, shows no pop-up.
void show_popup_text(const std::string& text) {
    if (!text.empty())
        qvx::display().showPopupText(text);
}
