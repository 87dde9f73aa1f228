// Test helper: our stand-in web service (tools/qv_bserver) run as a child process on
// 127.0.0.1 with a port of its own, in a data folder of its own, and a client configuration
// (config.ini with QVBS_HOST and QVBS_CA_FILE naming the certificate it made) installed for
// the lifetime of the object.
#ifndef QV_TESTS_SUPPORT_STAND_IN_SERVICE_H
#define QV_TESTS_SUPPORT_STAND_IN_SERVICE_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/quorvane_config.h"
#include "support/temp_dir.h"

namespace qvtest {

// Starts a program (argv[0] is its path) with the descriptors as its standard input (-1: the
// test's own) and output, and its standard error joined to its output when `joinErrors` is
// set, in the folder `folder` (empty: the test's own); gives its process id.
inline pid_t spawn_program(const std::vector<std::string>& argv, int input, int output,
                           const std::string& folder = "", bool joinErrors = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (input >= 0)
            ::dup2(input, 0);
        ::dup2(output, 1);
        if (joinErrors)
            ::dup2(output, 2);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("fork failed");
    return pid;
}

// Runs a program with arguments, feeding `input` to its standard input; its standard output
// (and error, when `joinErrors` is set) is returned, its exit code put into `status`.
inline std::string run_program(const std::vector<std::string>& argv, const std::string& input,
                               int& status, const std::string& folder = "",
                               bool joinErrors = false) {
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = spawn_program(argv, in[0], out[1], folder, joinErrors);
    ::close(in[0]);
    ::close(out[1]);
    if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) {
    }
    ::close(in[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

class StandInService {
public:
    // A fresh data folder; start() runs the service there with the extra arguments (switches).
    // Users, games or a certificate of its own may be put into the folder before.
    explicit StandInService(std::vector<std::string> extra = {}) : extra_(std::move(extra)) {}
    ~StandInService() { stop(); }
    // More switches, before start (those that name a game added first).
    void addSwitches(const std::vector<std::string>& more) { extra_.insert(extra_.end(), more.begin(), more.end()); }
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    static std::string program() { return QV_BSERVER_PROGRAM; }
    const std::string& dataDir() const { return data_.path(); }
    TempDir& data() { return data_; }

    void addUser(const std::string& name, const std::string& password) {
        int status = 0;
        run_program({program(), "--data", dataDir(), "--add-user", name}, password + "\n", status);
        if (status != 0)
            throw std::runtime_error("qv_bserver --add-user failed");
    }
    // Adds a game (arguments after the name: --map, --player, --team ...) and gives its id.
    std::string addGame(const std::string& name, const std::vector<std::string>& args) {
        std::vector<std::string> argv{program(), "--data", dataDir(), "--add-game", name};
        argv.insert(argv.end(), args.begin(), args.end());
        int status = 0;
        std::string id = run_program(argv, "", status);
        if (status != 0)
            throw std::runtime_error("qv_bserver --add-game failed");
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
            id.pop_back();
        return id;
    }

    // Starts the process and waits (at most 10 s) for its two first lines.
    void start() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        std::vector<std::string> argv{program(), "--data", dataDir(), "--port", "0"};
        argv.insert(argv.end(), extra_.begin(), extra_.end());
        pid_ = spawn_program(argv, -1, out[1]);
        ::close(out[1]);
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (text.find("certificate: ") == std::string::npos ||
               text.find('\n', text.find("certificate: ")) == std::string::npos) {
            pollfd wait{out[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            char buffer[512];
            ssize_t n = 0;
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0 ||
                (n = ::read(out[0], buffer, sizeof buffer)) <= 0) {
                ::close(out[0]);
                stop();
                throw std::runtime_error("qv_bserver did not start: " + text);
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        firstLines_ = text;
        const std::string listening = "listening on 127.0.0.1:";
        const std::string::size_type at = text.find(listening);
        if (at != 0)
            throw std::runtime_error("qv_bserver printed first: " + text);
        port_ = std::stoi(text.substr(listening.size()));
        const std::string::size_type cert = text.find("certificate: ") + 13;
        certificate_ = text.substr(cert, text.find_first_of(" \n", cert) - cert);
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    int port() const { return port_; }
    std::string host() const { return "localhost:" + std::to_string(port_); }
    const std::string& certificate() const { return certificate_; }
    const std::string& firstLines() const { return firstLines_; }
    std::string log() const { return TempDir::read(data_.file("requests.log")); }
    // The log's lines that name the path.
    std::vector<std::string> logLines(const std::string& path) const {
        std::vector<std::string> lines;
        const std::string text = log();
        std::string::size_type begin = 0;
        while (begin < text.size()) {
            std::string::size_type end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(begin, end - begin);
            if (line.find(" " + path + " ") != std::string::npos)
                lines.push_back(line);
            begin = end + 1;
        }
        return lines;
    }

private:
    TempDir data_;
    std::vector<std::string> extra_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string certificate_;
    std::string firstLines_;
};

// The client's config.ini in a folder of its own, installed as `configuration` for the
// lifetime of the object.
class ClientConfig {
public:
    explicit ClientConfig(const std::string& text) {
        configuration = std::make_shared<QuorvaneConfig>(dir_.write("config.ini", text));
    }
    // The service's host and, when caFile is not empty, QVBS_CA_FILE; then more lines.
    ClientConfig(const StandInService& service, const std::string& more = "",
                 bool trustCertificate = true)
        : ClientConfig("QVBS_HOST = " + service.host() + "\n" +
                       (trustCertificate ? "QVBS_CA_FILE = " + service.certificate() + "\n" : "") +
                       more) {}
    ~ClientConfig() { configuration.reset(); }
    ClientConfig(const ClientConfig&) = delete;
    ClientConfig& operator=(const ClientConfig&) = delete;

private:
    TempDir dir_;
};

}  // namespace qvtest

#endif
