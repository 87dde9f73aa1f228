// A key = value configuration file as the game opens it: loaded from a file, every key read,
// one value edited, the file saved and read back; then the engine's own settings read from it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/common/quorvane_config.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "zul/config.h"

namespace {

// The key part of a line as lookups compare it.
std::string key_of(const std::string& line) {
    std::string key = line.substr(0, line.find('='));
    return zul::trim_right(zul::trim_left(key));
}

void read_edit_and_save(const std::string& path) {
    zul::Config config(path, "", false);
    std::vector<std::string> keys;
    for (const std::string& line : config.parser().lines()) {
        keys.push_back(key_of(line));
        qvfuzz::touch(config.getProperty(keys.back(), "default"));
    }
    if (keys.empty())
        return;
    const std::string& key = keys.front();
    const bool settable = !config.getProperty(key, "").empty();
    config.setProperty(key, "edited");
    config.save();
    zul::Config again(path, "", false);
    // What was set is what the saved file gives back.
    if (settable && again.getProperty(key, "") != "edited")
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    const std::string path = qvfuzz::work_folder().write("config.ini", text);
    try {
        read_edit_and_save(path);
    } catch (const zul::BasicException&) {
        // A file the reader refuses (empty, malformed where a lookup needs it) is refused
        // with its exception, which is all that is asked of it.
    }
    qvfuzz::work_folder().write("config.ini", text);
    const QuorvaneConfig settings(path);
    qvfuzz::touch(static_cast<std::size_t>(settings.get_config_fps()));
    qvfuzz::touch(static_cast<std::size_t>(settings.get_config_game_loop_sleep()));
    return 0;
}
