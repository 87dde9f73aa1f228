// The balance files: the rules block of start-up run in a data folder of its own, in which one
// file holds the input and the others are ours. The input's first byte chooses the file (its
// value modulo the number of files, in the order of kFiles); the rest is the file's content.
// Each input then frees the tables and puts our file back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include "fuzz_support.h"
#include "quiet_log.h"
#include "rules/rules_block.h"
#include "rules/set_files.h"
#include "world/exceptions.h"

namespace {

// Every file the block reads, as seeds.txt numbers them.
const char* const kFiles[] = {
    "assets/balance/weapons.xml",        "assets/balance/shields.xml",
    "assets/balance/armour.xml",         "assets/balance/skills.xml",
    "assets/balance/race_stats.xml",     "assets/balance/unit_templates.xml",
    "assets/balance/skillsets.xml",      "assets/balance/effectsets.xml",
    "assets/balance/skills/unit_skills.xml",
};
constexpr std::size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);
std::string our_files[kFileCount];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    const qvtest::TempDir& folder = qvfuzz::work_folder();
    for (std::size_t i = 0; i < kFileCount; ++i) {
        our_files[i] = qvtest::TempDir::read(std::string(QV_SOURCE_DIR) + "/" + kFiles[i]);
        if (our_files[i].empty())
            std::abort();
        folder.write(kFiles[i], our_files[i]);
    }
    if (::chdir(folder.path().c_str()) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chosen = data[0] % kFileCount;
    const qvtest::TempDir& folder = qvfuzz::work_folder();
    folder.write(kFiles[chosen], qvfuzz::bytes(data + 1, size - 1));
    try {
        load_rules_data();
        for (const std::string& line : check_rules_data())
            qvfuzz::touch(line);
    } catch (const qvx::QuorvaneExceptionBase&) {
        // The block's refusals: a missing tag, a bad value, a table the game cannot use...
    } catch (const boost::bad_lexical_cast&) {
        // ...and a number or truth value that does not convert.
    }
    release_rules_data();
    // The set files' trees stay with their parsers until the next start-up; emptied here, no
    // memory of one input outlives it (libFuzzer would look for a leak after each input).
    skillsets_parser.parse("");
    effectsets_parser.parse("");
    folder.write(kFiles[chosen], our_files[chosen]);
    return 0;
}
