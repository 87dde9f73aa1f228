/*
 * Runs a blocking HTTPS server. serve_https loads the certificate and key into one TLS context and
 * binds 127.0.0.1. It then reports the bound port through ready, accepts forever, and gives each
 * socket to a detached thread. serve_connection does the TLS handshake, then loops: it reads a
 * request, copies it into an HttpRequest for Service::handle, and writes the HttpResponse back.
 * The loop ends on an error or when a request does not ask for keep-alive.
 */
#include "https_listener.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <memory>
#include <thread>

#include "service.h"

namespace qvbs {

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

constexpr std::size_t kBodyLimit = 16 * 1024 * 1024;
constexpr int kIdleSeconds = 30;

// A connection that sends nothing for a while is dropped, so no thread waits for ever.
void set_idle_timeout(tcp::socket& socket) {
    // SO_RCVTIMEO and SO_SNDTIMEO make blocking reads and writes fail after 30 seconds, which ends
    // the connection loop.
    timeval limit{};
    limit.tv_sec = kIdleSeconds;
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// The shared_ptr keeps the socket alive for this thread; the TLS stream only refers to it.
void serve_connection(std::shared_ptr<tcp::socket> socket, ssl::context& context, Service& service) {
    boost::system::error_code error;
    set_idle_timeout(*socket);
    ssl::stream<tcp::socket&> stream(*socket, context);
    stream.handshake(ssl::stream_base::server, error);
    if (error)
        return;
    // The buffer outlives each request because a read may take in bytes of the next pipelined
    // request. The parser is made anew each time since it reads one message.
    boost::beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::string_body> parser;
        // A body over 16 MiB fails the read and closes the connection.
        parser.body_limit(kBodyLimit);
        http::read(stream, buffer, parser, error);
        if (error)
            break;
        const http::request<http::string_body>& request = parser.get();
        HttpRequest in;
        in.method = std::string(request.method_string());
        in.target = std::string(request.target());
        in.host = std::string(request[http::field::host]);
        in.contentType = std::string(request[http::field::content_type]);
        in.body = request.body();
        const HttpResponse out = service.handle(in);
        http::response<http::string_body> response(static_cast<http::status>(out.status),
                                                   request.version());
        response.set(http::field::server, "qv_bserver");
        response.set(http::field::content_type, out.contentType);
        // Mirrors the client's keep-alive, which decides below whether the loop goes on.
        response.keep_alive(request.keep_alive());
        response.body() = out.body;
        response.prepare_payload();
        http::write(stream, response, error);
        if (error || !response.keep_alive())
            break;
    }
    // The TLS close is attempted after any loop exit; its error is ignored.
    stream.shutdown(error);
}

}  // namespace

bool serve_https(Service& service, unsigned short port, const std::string& certPath,
                 const std::string& keyPath, const std::function<void(unsigned short)>& ready,
                 std::string& error) {
    try {
        ssl::context context(ssl::context::tls_server);
        context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                            ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                            ssl::context::no_tlsv1_1);
        context.use_certificate_chain_file(certPath);
        context.use_private_key_file(keyPath, ssl::context::pem);
        net::io_context io;
        tcp::acceptor acceptor(io, tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        // Called after binding, so a port of 0 is reported as the port the system chose.
        ready(acceptor.local_endpoint().port());
        for (;;) {
            auto socket = std::make_shared<tcp::socket>(io);
            boost::system::error_code failed;
            acceptor.accept(*socket, failed);
            // A failed accept is skipped and the loop waits for the next connection.
            if (failed)
                continue;
            // context and service are shared by reference among all connection threads, so
            // Service::handle may run on several threads at once.
            std::thread(serve_connection, socket, std::ref(context), std::ref(service)).detach();
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace qvbs
