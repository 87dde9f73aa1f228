#include "app/logger.h"

#include <iostream>

#include "alw/allegro_config.h"
#include "app/common/version.h"
#include "zul/log.h"

namespace qvx {

Logger::Logger(const std::string& path, Mode mode)
    : redirector_(std::make_unique<alw::StreamRedirector>(
          std::cout, path,
          mode == Mode::NewLog ? alw::StreamRedirector::Mode::Truncate
                               : alw::StreamRedirector::Mode::Append)) {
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
