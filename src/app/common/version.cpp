/*
 * Builds the program's version texts from three fixed parts, the compiler's build date and time,
 * and the compiler's version macros. Texts that never change are built once in function-local
 * statics and returned by reference. game_version_full reuses game_version, so both begin alike.
 */
#include "app/common/version.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kMajor = "0.8";
constexpr const char* kMinor = "40";
constexpr const char* kBuild = "953";

// The compiler's build stamp ("Jan 19 2015", "00:52:44") as the C library's asctime writes a
// time, without its line end: "Mon Jan 19 00:52:44 2015".
std::string build_stamp() {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* date = __DATE__;
    const char* time = __TIME__;
    char month[4] = {};
    int day = 0;
    int year = 0;
    // If the date does not read as a month name, a day and a year, the raw date and time are
    // returned, joined by a blank.
    if (std::sscanf(date, "%3s %d %d", month, &day, &year) != 3)
        return std::string(date) + " " + time;
    int month_index = 0;
    // An unknown month name leaves the index at 12, which the % 12 below turns into 0.
    while (month_index < 12 && std::strcmp(months[month_index], month) != 0)
        ++month_index;
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month_index % 12;
    when.tm_mday = day;
    when.tm_hour = 12;  // noon: no time zone moves the date
    // Called only so that mktime fills in tm_wday, the weekday that the text begins with.
    std::mktime(&when);
    char text[40];
    // %2d pads a one-digit day with a blank, as asctime does; for example 5 becomes " 5".
    std::snprintf(text, sizeof text, "%s %s %2d %s %d", days[when.tm_wday % 7], month, day, time, year);
    return text;
}

}  // namespace

const std::string& game_version() {
    static const std::string version = std::string(kMajor) + "." + kMinor + "." + kBuild;
    return version;
}

const std::string& game_version_full() {
    static const std::string full = game_version() + " (" + build_stamp() + ")";
    return full;
}

std::string game_version_minor() { return kMinor; }

std::string game_version_build() { return kBuild; }

std::string game_product_name(bool with_version) {
    static const std::string name = "Quorvane Project";
    return with_version ? name + " " + game_version() : name;
}

const std::string& game_compiler_text() {
#define QV_STRINGIFY2(x) #x
#define QV_STRINGIFY(x) QV_STRINGIFY2(x)
#if defined(__clang__)
    static const std::string text = "Clang " QV_STRINGIFY(__clang_major__) "." QV_STRINGIFY(
        __clang_minor__) "." QV_STRINGIFY(__clang_patchlevel__);
#elif defined(__GNUC__)
    static const std::string text = "GCC " QV_STRINGIFY(__GNUC__) "." QV_STRINGIFY(
        __GNUC_MINOR__) "." QV_STRINGIFY(__GNUC_PATCHLEVEL__);
#else
    static const std::string text = "unknown compiler";
#endif
#undef QV_STRINGIFY
#undef QV_STRINGIFY2
    return text;
}

std::string current_time_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text does not fit, and a lone newline is returned then. %e pads
    // the day with a blank.
    if (std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local) == 0)
        return "\n";
    return text;
}
