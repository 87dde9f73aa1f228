// Saved games: the archive text of a saved game (what the block of a .sav file holds) read as
// a load reads it, in place of a small running game. A refused text must leave the running
// game as it was; an accepted one must write back the text it was read from when read again.
// The block around the text is the compressed_blocks target's.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/common/end_turn.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "rules/rules_block.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/saved_game.h"

namespace {

// The running game every input meets: three players on a 4 x 3 map.
std::string running_game() {
    qvx::reset_game_state();
    player_count = 3;
    Player::initList();
    map_width = 4;
    map_height = 3;
    init_map();
    turn_counter = 9;
    return write_game_archive();
}

std::string& running_text() {
    static std::string text;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    if (::chdir(QV_SOURCE_DIR) != 0)
        std::abort();
    load_rules_data();
    running_text() = running_game();
    qvx::reset_game_state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& running = running_text();
    read_game_archive(running.data(), running.size(), "running");
    const std::string bytes = qvfuzz::bytes(data, size);
    bool accepted = true;
    try {
        read_game_archive(bytes.data(), bytes.size(), "fuzz.sav");
    } catch (const std::runtime_error& e) {
        accepted = false;
        qvfuzz::touch(std::string(e.what()));
        // Refused: the running game is untouched.
        if (write_game_archive() != running)
            std::abort();
    }
    if (accepted) {
        // What was read writes itself back the same way every time.
        const std::string written = write_game_archive();
        read_game_archive(written.data(), written.size(), "written");
        if (write_game_archive() != written)
            std::abort();
        qvfuzz::touch(written);
    }
    qvx::reset_game_state();
    return 0;
}
