// The saved fields of the per-game data (see world/save_archive.h): the game type (mode, then
// the network flag), the running game's hook tracker, the campaign.
#ifndef QV_APP_COMMON_GAME_LOGIC_ARCHIVE_H
#define QV_APP_COMMON_GAME_LOGIC_ARCHIVE_H

#include "app/common/game_logic.h"
#include "campaign/action_hook_archive.h"
#include "campaign/campaign_archive.h"
#include "world/save_archive.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, game::GameType& type, const unsigned int /*version*/) {
    ar & type.mode;
    ar & type.network;
}

template <class Archive>
void serialize(Archive& ar, game::QuorvaneLogic& logic, const unsigned int /*version*/) {
    ar & logic.gameType;
    ar & qvx::game_hook_tracker();
    ar & logic.campaign;
}

}  // namespace serialization
}  // namespace boost

#endif
