// Battle replay files ("replay/*.rep"), read from a file as the replay menu reads them. The
// first byte chooses the form: 0, the bytes are the whole file; any other, they follow the
// archive's header and this build's version text (the files of other builds stop at the
// version, so the rest would go unread). A refused file gives no record; an accepted one
// writes itself back, and reads back to the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/common/version.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_file.h"
#include "army/unit.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "rules/rules_block.h"
#include "world/player.h"

namespace {

// The archive's header and this build's version text, as a written replay begins.
std::string this_build_prefix() {
    const std::string& version = game_version_full();
    return "22 serialization::archive 18 " + std::to_string(version.size()) + " " + version + " ";
}

void walk(const battle::BattleReplay& replay) {
    qvfuzz::touch(replay.getSeed());
    qvfuzz::touch(static_cast<std::size_t>(replay.getDefenses().wallLevel));
    for (const auto* side : {&replay.getAttackers(), &replay.getDefenders(), &replay.getSecondDefenders()})
        for (const Unit* unit : *side) {
            qvfuzz::touch(unit->name);
            qvfuzz::touch(static_cast<std::size_t>(unit->hitPoints) + unit->skills.states.size() +
                          unit->effects.effects.size());
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    if (::chdir(QV_SOURCE_DIR) != 0)
        std::abort();
    // As at start-up: the rules and the players that units belong to (gone again at exit).
    load_rules_data();
    Player::initList();
    std::atexit([] {
        Player::deinitList();
        release_rules_data();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string rest = qvfuzz::bytes(data + 1, size - 1);
    const std::string text = data[0] == 0 ? rest : this_build_prefix() + rest;
    const std::string path = qvfuzz::work_folder().write("fuzz.rep", text);
    const std::unique_ptr<battle::BattleReplay> replay = battle::load_replay(path.c_str());
    if (replay == nullptr)
        return 0;
    walk(*replay);
    const std::string again = qvfuzz::work_folder().file("again.rep");
    battle::save_replay(again.c_str(), *replay);
    const std::unique_ptr<battle::BattleReplay> reread = battle::load_replay(again.c_str());
    if (reread == nullptr)
        std::abort();
    const std::string twice = qvfuzz::work_folder().file("twice.rep");
    battle::save_replay(twice.c_str(), *reread);
    if (qvtest::TempDir::read(again) != qvtest::TempDir::read(twice))
        std::abort();
    return 0;
}
