// Test helper: a web service host that nobody serves, for every program a test starts. The
// program's default host, localhost:8443, is where a player runs our stand-in service
// (qv_bserver), so a test that let the program reach it would pass or fail by what else runs on
// the machine. Here the program is sent to a port this test process holds bound on the loopback
// addresses without listening: a connection there is refused at once, as it is where nothing
// runs, and no other program can take the port while the test runs.
//
//     qvtest::keep_off_the_default_service("config/config.ini");  // before the program starts
//     ... // run the program, then:
//     EXPECT_TRUE(qvtest::requests_elsewhere(log).empty());        // what it asked for
#ifndef QV_TESTS_SUPPORT_UNUSED_WEB_HOST_H
#define QV_TESTS_SUPPORT_UNUSED_WEB_HOST_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvtest {

// A port of 127.0.0.1, and of ::1 where the machine has it, bound by this process and never
// listened on, for the object's lifetime. The sockets close on exec: the programs a test starts
// do not inherit them.
class ClosedPort {
public:
    ClosedPort() {
        for (int attempt = 0; attempt < 20 && port_ == 0; ++attempt) {
            const int v4 = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof a;
            if (v4 < 0 || ::bind(v4, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
                ::getsockname(v4, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
                if (v4 >= 0)
                    ::close(v4);
                throw std::runtime_error("no port of 127.0.0.1 could be bound");
            }
            const int port = ntohs(a.sin_port);
            // "localhost" names ::1 too: the port is held there as well. A machine without ::1
            // has nothing listening on it either; a port some program holds on ::1 is let go.
            int v6 = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (v6 >= 0) {
                const int only = 1;
                ::setsockopt(v6, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
                sockaddr_in6 b{};
                b.sin6_family = AF_INET6;
                b.sin6_addr = in6addr_loopback;
                b.sin6_port = htons(static_cast<std::uint16_t>(port));
                if (::bind(v6, reinterpret_cast<sockaddr*>(&b), sizeof b) != 0) {
                    const int error = errno;
                    ::close(v6);
                    v6 = -1;
                    if (error == EADDRINUSE) {
                        ::close(v4);
                        continue;
                    }
                }
            }
            v4_ = v4;
            v6_ = v6;
            port_ = port;
        }
        if (port_ == 0)
            throw std::runtime_error("no port was free on both loopback addresses");
    }
    ~ClosedPort() {
        if (v4_ >= 0)
            ::close(v4_);
        if (v6_ >= 0)
            ::close(v6_);
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }

private:
    int v4_ = -1;
    int v6_ = -1;
    int port_ = 0;
};

// "localhost:N": the web service host of every program this test process starts, N a port the
// process holds closed until it ends.
inline const std::string& unused_web_host() {
    static const ClosedPort port;
    static const std::string host = "localhost:" + std::to_string(port.port());
    return host;
}

// Makes the configuration file at the path name a web service host. One whose QVBS_HOST the
// program reads (a test's own service) is left as it is; otherwise a line naming
// unused_web_host() is put first, where a damaged line further down cannot hide it, and the
// file is made when missing.
inline void keep_off_the_default_service(const std::string& path) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    // As the program reads the file: blank lines skipped, no key read from a line without
    // exactly one '=' on.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || line.find('=', equals + 1) != std::string::npos)
            break;
        const std::size_t begin = line.find_first_not_of(" \t");
        const std::size_t end = line.find_last_not_of(" \t", equals - 1);
        if (begin < equals && line.compare(begin, end + 1 - begin, "QVBS_HOST") == 0)
            return;
    }
    if (std::filesystem::path(path).has_parent_path())
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "QVBS_HOST = " << unused_web_host() << "\n" << text;
}

// The addresses of the web requests a program's log reports ("Curl Result (url : ...)"), in
// order.
inline std::vector<std::string> requested_urls(const std::string& log) {
    std::vector<std::string> urls;
    const std::string mark = "Curl Result (url : ";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at)) {
        at += mark.size();
        urls.push_back(log.substr(at, log.find(") -> ", at) - at));
    }
    return urls;
}

// The requests of the log addressed elsewhere than to unused_web_host(): none, when the program
// kept off the default host.
inline std::vector<std::string> requests_elsewhere(const std::string& log) {
    std::vector<std::string> elsewhere;
    for (const std::string& url : requested_urls(log))
        if (url.rfind("https://www." + unused_web_host() + "/", 0) != 0)
            elsewhere.push_back(url);
    return elsewhere;
}

}  // namespace qvtest

#endif
