// The main of the test programs that link the shell. A crash in such a process starts the
// reporter as the running program with the reporter's switch: in a test program it has
// nothing to report and ends at once (the tests' data folder keeps the dump), instead of
// running every test again, crashing again and starting another reporter.
#include <gtest/gtest.h>

#include <cstring>

#include "app/crash.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kCrashReportSwitch) == 0)
        return 0;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
