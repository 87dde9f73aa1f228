// The program's whole run, in its fixed order: the folders, the single-instance lock, the log,
// start-up, the main loop, shut-down. Also the crash reporter's run (the same program started
// with kCrashReportSwitch).
#ifndef QV_APP_PROGRAM_H
#define QV_APP_PROGRAM_H

// The name of the single-instance lock.
extern const char* const kInstanceName;

// The exit code: 0 after a normal run (also when shut-down failed), 1 when another copy runs
// or a file the start reads cannot be used (its message in a box titled "Error", one Error
// line in the log that names the file and says what to do). Any other exception is shown in
// a box titled "Error" and passed on, so that it ends in the crash handler.
int quorvane_main(int argc, char** argv);

#endif
