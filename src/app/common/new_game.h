// A new game as the new-game pages choose it, and the start that turns those choices into a
// running world: the game-play settings written, the per-game network data filled, the map
// loaded with its players and teams, the map's armies placed, the players thinned down to
// their capitals when "Quick Start" is off and the random resource sites deployed.
//
// Display-free: the pages, the map list and its minimaps live in the shell (app/new_game_*),
// which builds on NewGameSettings.
#ifndef QV_APP_COMMON_NEW_GAME_H
#define QV_APP_COMMON_NEW_GAME_H

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/common/network_game.h"
#include "world/map_header.h"
#include "zul/xml.h"

namespace game {

// The level settings of a new game, and the explanation shown when none is pointed at.
enum NewGameSelId : std::int32_t {
    eNewGameSelId_Capital = 0,
    eNewGameSelId_Creatures = 1,
    eNewGameSelId_Resources = 2,
    eNewGameSelId_Plants = 3,
    eNewGameSelId_ArmyStrength = 4,
    eNewGameSelId_NeutralsStrength = 5,
    eNewGameSelId_NeutralsActivity = 6,
    eNewGameSelId_DefaultText = 7,
};
constexpr int kNewGameLevelCount = 7;

// The identifier names ("eNewGameSelId_Capital" ..) to their values, matched exactly.
const std::map<std::string, std::int32_t>& new_game_sel_ids();

// "team1" .. "team4": the teams of a map header, their pictures in "gfx" and the team buttons.
const std::array<std::string, kMapPlayerSlotCount>& team_names();

constexpr const char* kNewGameInfoTextsPath = "gui/new_game_dlg_page2.xml";

// The explanations of the level settings under the root element of the info text file: its
// child "page2" holds "info" elements, each with an "id" (an identifier name) and a "text"; a
// later id replaces an earlier one's text. Throws qvx::XmlTagNoFoundException for a missing
// "page2", "id" or "text", qvx::BadXmlValueException for an unknown id, and
// qvx::QuorvaneExceptionBase "'gui/new_game_dlg_page2.xml' not found!" for no root.
std::map<std::int32_t, std::string> read_new_game_info_texts(const zul::xml::XmlElementPtr& root);

// The first of the map files (names under "maps/", in list order) whose complete header has
// this "Guid" in any letter case: its header and "maps/" + name are stored and the answer is
// true. Files that cannot be opened or whose header does not read are skipped; without a match
// both out-parameters stay as they were.
bool find_map_by_guid(const std::vector<std::string>& mapFiles, const std::string& guid,
                      MapHeader& header, std::string& path);

// The network's teams over the header's: team n of 1 to 4 becomes "team<n>" for each listed
// slot 1 to 4, in ascending team order; other team and slot numbers are skipped.
void apply_network_teams(MapHeader& header, const NetworkGameParams& params);
// Each slot named in the network's players takes its first alternative that plays (not
// "None") and is not played by the computer; other slots keep their choice.
void apply_network_players(MapHeader& header, const NetworkGameParams& params);

// The choices of the new-game pages.
struct NewGameSettings {
    NewGameSettings();

    // Fills the info texts from kNewGameInfoTextsPath. A missing or broken file is no reason
    // to refuse a new game: an Error line, the fault shown as a pop-up, no explanations.
    void loadInfoTexts();
    // The levels and switches into qvx::GamePlaySettings::instance, each logged.
    void fillGamePlaySettingsObject() const;
    // The game-play settings, the application's game type and online identity (network flag,
    // game id and token from the network game, the player name from the profile) and, in a
    // network game, its players and teams over the map header.
    void prepareGame();
    bool isNetworkGame() const { return !networkGame.id.empty(); }

    std::string mapFile;  // "maps/" + the chosen file name
    MapHeader mapHeader;  // with the slot choices and teams
    // Per level identifier 0 to 6: the chosen entry of "None", "Some", "A lot" and the scroll
    // position of its list.
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> levelSettings;
    std::map<std::int32_t, std::string> infoTexts;
    bool militaryAdviser = true;
    bool playerPassword = false;
    bool quickStart = true;
    bool globalQuests = false;
    bool teamVictory = false;
    NetworkGameInfo networkGame;
    NetworkGameParams networkParams;
};

// Reads and checks the whole map file; false, with an Error line, when it cannot be opened or
// is refused. A new game checks its map so before it stops the game in progress.
bool is_map_file_sound(const std::string& path);

// Without "Quick Start" every player in the game keeps only its capital: its other sites and
// its armies that stand elsewhere go to the neutral player, then the capital's villages on
// which no army stands come back to it. A player without a capital keeps only its armies that
// stand on no site.
void reduce_to_capital();

// The world of the new game from the settings, on emptied pools (a stopped game): prepareGame,
// the map with its players and teams, the map's armies, reduce_to_capital without Quick Start,
// the random resource sites. False, with an Error line, when the map is refused (the world is
// then left as the map loader left it).
bool start_new_game_world(NewGameSettings& settings);

}  // namespace game

#endif
