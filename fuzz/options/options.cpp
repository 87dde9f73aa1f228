// The user's options file as the game opens it: loaded whole or refused; what was loaded is saved,
// loaded again (every value comes back the same) and saved once more (the same bytes).
#include <cstdint>
#include <cstdlib>
#include <string>

#include <boost/lexical_cast.hpp>

#include "app/common/quorvane_options.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"

namespace {

bool same(const game::QuorvaneOptions& a, const game::QuorvaneOptions& b) {
    return a.profile == b.profile && a.logging == b.logging && a.logLevel == b.logLevel &&
           a.musicOn == b.musicOn && a.musicVolume == b.musicVolume && a.soundOn == b.soundOn &&
           a.soundVolume == b.soundVolume && a.useDefaults == b.useDefaults && a.fullscreen == b.fullscreen &&
           a.resolution == b.resolution;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qvtest::TempDir& folder = qvfuzz::work_folder();
    const std::string path = folder.write("options.xml", qvfuzz::bytes(data, size));
    game::QuorvaneOptions options;
    try {
        options.load(path);
    } catch (const qvx::QuorvaneExceptionBase&) {
        qvfuzz::quiet_log();
        return 0;
    } catch (const boost::bad_lexical_cast&) {
        qvfuzz::quiet_log();
        return 0;
    }
    qvfuzz::quiet_log();  // loading applied the file's logging switches
    const std::string saved = folder.file("saved.xml");
    options.save(saved);
    game::QuorvaneOptions again;
    try {
        again.load(saved);
    } catch (const std::exception&) {
        std::abort();  // what was saved must load
    }
    qvfuzz::quiet_log();
    if (!same(options, again))
        std::abort();
    const std::string first = qvtest::TempDir::read(saved);
    again.save(saved);
    if (qvtest::TempDir::read(saved) != first)
        std::abort();
    return 0;
}
