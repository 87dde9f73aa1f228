// AI-command files of campaigns: the text read into the command register as a campaign start or
// an objective's outcome reads it, then every command walked and its units gathered. A file may
// only be refused with the reader's own exceptions (a command without its player, a player that
// is no number); whatever was read before stays and is sound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "ai/command_register.h"
#include "app/common/xml_util.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"
#include "world/game_state.h"
#include "world/player.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    qvx::reset_game_state();
    player_count = 5;
    Player::initList();
    // The players are let go before the leak check at exit.
    std::atexit([] { qvx::reset_game_state(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ai::CommandRegister& commands = ai::CommandRegister::instance();
    try {
        commands.readFrom(parse_xml_text(qvfuzz::bytes(data, size)));
    } catch (const qvx::XmlTagNoFoundException&) {
    } catch (const boost::bad_lexical_cast&) {
    }
    for (const ai::Command* command : commands.getCommands()) {
        if (command->objective < ai::Command::eNone || command->objective > ai::Command::eAttack)
            std::abort();
        if (const auto* attack = dynamic_cast<const ai::AttackCommandParams*>(command->params))
            if (attack->dispositionRadius < 0 || attack->dispositionRadius > 100 ||
                !(attack->enoughToAttackScoreK >= 0.0f && attack->enoughToAttackScoreK <= 1000.0f))
                std::abort();
        std::vector<Unit*> units;
        command->getUnits(units);
        qvfuzz::touch(units.size() + command->unitIds.size() + static_cast<std::size_t>(command->priority));
        qvfuzz::touch(command->taskForceId);
    }
    commands.clear();
    return 0;
}
