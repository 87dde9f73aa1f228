// Test helper: what a shell command prints, for tests that ask the X server (xdotool) where a
// window or the pointer is.
#ifndef QV_TESTS_SUPPORT_COMMAND_OUTPUT_H
#define QV_TESTS_SUPPORT_COMMAND_OUTPUT_H

#include <cstdio>
#include <string>

namespace qvtest {

// The first line the command prints, without its line end (empty when it prints none).
inline std::string first_line_of(const std::string& command) {
    std::string line;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[128] = {0};
        if (std::fgets(buffer, sizeof buffer, pipe))
            line = std::string(buffer).substr(0, std::string(buffer).find_first_of("\r\n"));
        ::pclose(pipe);
    }
    return line;
}

}  // namespace qvtest

#endif
