#include "app/logger.h"

#include <fstream>
#include <iostream>

#include "alw/allegro_config.h"
#include "app/common/version.h"
#include "zul/log.h"

namespace qvx {

namespace {

// The running copy empties its log first; every copy then only appends, so that the line of a
// second copy lands after the running one's lines instead of under its next write.
const std::string& emptied_first(const std::string& path, Logger::Mode mode) {
    if (mode == Logger::Mode::NewLog)
        std::ofstream(path, std::ios::out | std::ios::trunc);
    return path;
}

}  // namespace

Logger::Logger(const std::string& path, Mode mode)
    : redirector_(std::make_unique<alw::StreamRedirector>(std::cout, emptied_first(path, mode),
                                                          alw::StreamRedirector::Mode::Append)) {
    if (mode != Mode::NewLog)
        return;
    const std::string stars(30, '*');
    ZUL_LOG_INFO("qvx::Logger::Logger") << stars;
    ZUL_LOG_INFO("qvx::Logger::Logger") << game_version_full();
    ZUL_LOG_INFO("qvx::Logger::Logger") << current_time_text();
    ZUL_LOG_INFO("qvx::Logger::Logger") << stars;
}

Logger::~Logger() = default;

}  // namespace qvx
