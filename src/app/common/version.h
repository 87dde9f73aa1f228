// The build's identity: the version texts that the window title, the log banner, saved games,
// replays, crash uploads and the web service's requests show or compare. The four belong
// together: the version is "0.8." + minor + "." + build, and the full text begins with it.
#ifndef QV_APP_COMMON_VERSION_H
#define QV_APP_COMMON_VERSION_H

#include <string>

// "0.8.40.953".
const std::string& game_version();
// The version, a blank and the build's date and time in parentheses:
// "0.8.40.953 (Mon Jan 19 00:52:44 2015)".
const std::string& game_version_full();
// The third part of the version, "40": saved games and the web service's games of another
// minor number do not carry over.
std::string game_version_minor();
// The fourth part of the version, "953".
std::string game_version_build();
// "Quorvane Project"; with_version: the name, a blank and game_version() (the window title).
std::string game_product_name(bool with_version);
// The compiler that built the program, "GCC 12.2.0" or "Clang 14.0.6".
const std::string& game_compiler_text();
// The local time as the C library's asctime writes it, ending in a newline.
std::string current_time_text();

#endif
