// Mission files: the bytes are read whole as the campaign menu's "Start!" reads them, and as
// the menus read a mission's header. The readers refuse with their own exceptions only; a
// refused file changes nothing of the running game (its campaign, player set-up, settings,
// diplomacy and centering), and a mission read whole is taken, started on nothing and cleared.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <boost/lexical_cast.hpp>

#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"
#include "world/game_play_settings.h"
#include "world/scenario_setup.h"

namespace {

// What a refused file must leave as it was.
std::string running_game() {
    const qvx::GamePlaySettings& s = qvx::GamePlaySettings::instance;
    std::string text = std::to_string(s.capital) + std::to_string(s.neutralsActivity) +
                       std::to_string(s.events.emerge) + std::to_string(player_init_info.entries.size()) +
                       std::to_string(diplomacy_info.groups.size()) + std::to_string(CenteringInfo.mode) +
                       std::to_string(qvx::game_campaign().objectives.size()) + qvx::game_campaign().uuid;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = qvfuzz::work_folder().file("input.xml");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << qvfuzz::bytes(data, size);
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    const std::string before = running_game();
    try {
        qvx::campaign::MissionFile mission = qvx::campaign::read_mission_file(path);
        if (running_game() != before)
            std::abort();
        for (const auto& objective : mission.campaign.objectives) {
            qvfuzz::touch(objective->toString() + objective->hookParams + objective->getMarkerText());
            if (objective->player < 0 || objective->player > 4)
                std::abort();
            std::vector<zul::Point> cells;
            objective->getExtraMarkerPositions(cells);
            zul::Point cell;
            bool centre = false;
            qvx::campaign::parse_marker_position(objective->marker, cell, centre);
            qvfuzz::touch(cells.size());
        }
        if (!qvx::campaign::is_plain_uuid(mission.campaign.uuid) ||
            !qvx::campaign::is_plain_relative_path(mission.campaign.map))
            std::abort();
        campaign.take(std::move(mission));
        qvfuzz::touch(campaign.name + campaign.description);
    } catch (const qvx::QuorvaneExceptionBase&) {
        if (running_game() != before)
            std::abort();
    } catch (const boost::bad_lexical_cast&) {
        if (running_game() != before)
            std::abort();
    }
    try {
        const qvx::campaign::MissionHeader header = qvx::campaign::read_mission_header(path);
        qvfuzz::touch(header.name + header.uuid + header.map);
        for (const std::string& uuid : header.unlockedMissions)
            qvfuzz::touch(uuid);
    } catch (const qvx::QuorvaneExceptionBase&) {
    } catch (const boost::bad_lexical_cast&) {
    }
    campaign.clear();
    qvx::GamePlaySettings::instance.reset();
    player_init_info = qvx::PlayerInitInfo();
    diplomacy_info = qvx::DiplomacyInfo();
    CenteringInfo = qvx::CenteringInfo();
    return 0;
}
