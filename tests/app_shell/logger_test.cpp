// The program's log file: what other code prints to the standard output from another thread
// (the computer players' agents print their lines there) lands in the file whole, between the
// log's own lines, with none of either lost.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "app/logger.h"
#include "support/temp_dir.h"
#include "zul/log.h"

namespace {

TEST(LoggerFile, LinesPrintedFromAnotherThreadStayWholeBesideTheLogsLines) {
    constexpr int kLines = 20000;
    qvtest::TempDir dir;
    const std::string path = dir.file("logfile.txt");
    {
        qvx::Logger log(path);
        // As the agents print: one whole line a write, flushed.
        std::thread printer([] {
            for (int i = 0; i < kLines; ++i)
                std::cout << "printed " + std::to_string(i) + '\n' << std::flush;
        });
        for (int i = 0; i < kLines; ++i)
            ZUL_LOG_INFO("LoggerFile") << "logged " << i;
        printer.join();
    }
    std::istringstream in(qvtest::TempDir::read(path));
    std::set<int> printed;
    std::set<int> logged;
    int other = 0;
    std::string example;
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("[LoggerFile] logged ");
        if (line.rfind("printed ", 0) == 0 && line.find_first_not_of("0123456789", 8) == std::string::npos)
            printed.insert(std::stoi(line.substr(8)));
        else if (at != std::string::npos && line.find_first_not_of("0123456789", at + 20) == std::string::npos)
            logged.insert(std::stoi(line.substr(at + 20)));
        else if (line.find("[qvx::Logger::Logger]") == std::string::npos && !line.empty() && other++ == 0)
            example = line;  // the banner's lines aside, a line mixed of both
    }
    EXPECT_EQ(0, other) << "mixed lines, the first: " << example;
    EXPECT_EQ(static_cast<std::size_t>(kLines), printed.size());
    EXPECT_EQ(static_cast<std::size_t>(kLines), logged.size());
}

}  // namespace
