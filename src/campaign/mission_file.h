// A mission file read whole into new records: the campaign, the player set-up, the game-play
// settings, the diplomacy and the centering it gives, none of them the running game's until
// Campaign::take hands them over.
#ifndef QV_CAMPAIGN_MISSION_FILE_H
#define QV_CAMPAIGN_MISSION_FILE_H

#include <cstdint>
#include <string>

#include "campaign/campaign.h"
#include "world/scenario_setup.h"

namespace qvx {
namespace campaign {

// A mission file read whole, not yet the running game's.
struct MissionFile {
    Campaign campaign;
    PlayerInitInfo players;
    // The eight levels of "GamePlaySettings" (capital .. neutralsActivity), when it was there,
    // and the two switches of its "Events" that were there.
    bool hasLevels = false;
    std::int32_t levels[8] = {};
    bool hasEmerge = false;
    bool emerge = true;
    bool hasProduce = false;
    bool produce = true;
    bool hasDiplomacy = false;
    DiplomacyInfo diplomacy;
    bool hasCentering = false;
    CenteringInfo centering;
};

// Reads the mission file at the path whole. Throws qvx::QuorvaneExceptionBase (path + " not
// found!", a missing tag, "Bad Xml value in: <tag>" for a name, path, id or level that is not
// allowed) or boost::bad_lexical_cast; changes nothing of the running game.
MissionFile read_mission_file(const std::string& path);

}  // namespace campaign
}  // namespace qvx

#endif
