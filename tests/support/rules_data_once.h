// The game's own rules data for benchmarks and tools that run in the source folder: loaded
// once per process (in QV_SOURCE_DIR, the log off) and kept until the process ends.
#ifndef QV_TESTS_SUPPORT_RULES_DATA_ONCE_H
#define QV_TESTS_SUPPORT_RULES_DATA_ONCE_H

#include <filesystem>

#include "rules/rules_block.h"
#include "zul/log.h"

namespace qvtest {

inline void load_rules_once() {
    static const bool loaded = [] {
        zul::get_log().enabled = false;
        std::filesystem::current_path(QV_SOURCE_DIR);
        load_rules_data();
        return true;
    }();
    (void)loaded;
}

}  // namespace qvtest

#endif
