// The program's log file. While a Logger lives, the standard output stream (which every log
// line of every thread goes to, one whole line at a time) writes into the file, every write
// under the log's mutex, so that what other code of any thread prints there does not mix with
// the log's lines.
#ifndef QV_APP_LOGGER_H
#define QV_APP_LOGGER_H

#include <memory>
#include <string>

namespace alw {
class StreamRedirector;
}

namespace qvx {

class Logger {
public:
    enum class Mode {
        // The running copy: the file is emptied and starts with the banner (stars, the full
        // version, the local date and time, stars). Lines are appended (as a second copy's
        // are), so the two never write over each other.
        NewLog,
        // A copy that found another one running: its lines go after the running copy's,
        // without a banner.
        AppendOnly,
    };

    explicit Logger(const std::string& path, Mode mode = Mode::NewLog);
    // The standard output stream goes back to where it wrote before, and the file is closed.
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    class SerializedOutput;
    std::unique_ptr<alw::StreamRedirector> redirector_;
    std::unique_ptr<SerializedOutput> output_;
};

}  // namespace qvx

#endif
