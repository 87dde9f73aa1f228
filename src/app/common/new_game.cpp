/*
 * Turns the new-game pages' choices into a running world. NewGameSettings holds the choices, and
 * loadInfoTexts fills its explanations through read_new_game_info_texts. start_new_game_world
 * calls prepareGame, which writes the levels and switches into GamePlaySettings::instance, the
 * network flag and identity into the current game logic and the network players and teams into the
 * map header, all before load_map reads the map with that header. After the map loads, the map's
 * army templates are loaded, reduce_to_capital runs when Quick Start is off, and
 * StaticObjectDeployer::deployAll runs last. find_map_by_guid and is_map_file_sound only read map
 * files and leave the world as it is.
 */
#include "app/common/new_game.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

#include "app/common/game_logic.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/xml_util.h"
#include "army/army.h"
#include "rules/army_template.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "sites/city.h"
#include "sites/static_object_deployer.h"
#include "sites/village.h"
#include "world/exceptions.h"
#include "world/game_play_settings.h"
#include "world/map_file.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "zul/log.h"

namespace game {

namespace {

// Each byte goes through unsigned char, because a byte above 127 passed to std::tolower as a
// negative char is undefined behaviour. The text is taken by value and returned lowered, so the
// caller's string stays unchanged.
std::string lower_case(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// A function-local static, built once on the first call and then shared by reference;
// read_child_enum matches an info's "id" text against these keys.
const std::map<std::string, std::int32_t>& new_game_sel_ids() {
    static const std::map<std::string, std::int32_t> ids{
        {"eNewGameSelId_Capital", eNewGameSelId_Capital},
        {"eNewGameSelId_Creatures", eNewGameSelId_Creatures},
        {"eNewGameSelId_Resources", eNewGameSelId_Resources},
        {"eNewGameSelId_Plants", eNewGameSelId_Plants},
        {"eNewGameSelId_ArmyStrength", eNewGameSelId_ArmyStrength},
        {"eNewGameSelId_NeutralsStrength", eNewGameSelId_NeutralsStrength},
        {"eNewGameSelId_NeutralsActivity", eNewGameSelId_NeutralsActivity},
        {"eNewGameSelId_DefaultText", eNewGameSelId_DefaultText},
    };
    return ids;
}

// Index 0 to 3 holds team 1 to 4, so callers index it with team - 1.
const std::array<std::string, kMapPlayerSlotCount>& team_names() {
    static const std::array<std::string, kMapPlayerSlotCount> names{"team1", "team2", "team3", "team4"};
    return names;
}

std::map<std::int32_t, std::string> read_new_game_info_texts(const zul::xml::XmlElementPtr& root) {
    if (!root)
        throw qvx::QuorvaneExceptionBase(std::string("'") + kNewGameInfoTextsPath + "' not found!");
    const zul::xml::XmlElementPtr page = root->findChild("page2");
    if (!page)
        throw qvx::XmlTagNoFoundException("newgamedialog", "page2");
    std::map<std::int32_t, std::string> texts;
    // Each "info" writes its id's entry with operator[], so the texts of later duplicates
    // overwrite earlier ones.
    for (const zul::xml::XmlElementPtr& info : page->find_children("info")) {
        std::int32_t id = 0;
        read_child_enum(info, "id", new_game_sel_ids(), &id);
        std::string text;
        read_child_string(info, "text", text);
        texts[id] = text;
    }
    return texts;
}

bool find_map_by_guid(const std::vector<std::string>& mapFiles, const std::string& guid,
                      MapHeader& header, std::string& path) {
    for (const std::string& name : mapFiles) {
        const std::string candidate = "maps/" + name;
        std::ifstream in(candidate, std::ios::binary);
        MapHeaderValues values;
        try {
            // A header that fails to read is logged at Info level and the loop moves to the next
            // name, so one broken file never ends the search.
            load_map_header(in, values);
        } catch (const std::exception& fault) {
            ZUL_LOG_INFO("game::find_map_by_guid") << candidate << " skipped: " << fault.what();
            continue;
        }
        const MapHeader found(values);
        // Field 0 of the header is compared with both sides lowered, so "AB-1" matches "ab-1". An
        // incomplete header never matches, even when its field 0 is equal.
        if (found.isComplete() && lower_case(found.getValue(0)) == lower_case(guid)) {
            // The out-parameters are written only here, on a match, so a failed search leaves the
            // caller's values untouched.
            header = found;
            path = candidate;
            return true;
        }
    }
    return false;
}

void apply_network_teams(MapHeader& header, const NetworkGameParams& params) {
    // The map is walked in ascending team order, so a slot listed under two teams keeps the later
    // one: slot 2 listed under team 1 and team 3 ends as "team3".
    for (const auto& [team, slots] : params.teams) {
        if (team < 1 || team > kMapPlayerSlotCount)
            continue;
        for (const std::int32_t slot : slots)
            if (slot >= 1 && slot <= kMapPlayerSlotCount)
                header.teams[slot - 1] = team_names()[team - 1];
    }
}

void apply_network_players(MapHeader& header, const NetworkGameParams& params) {
    // Per slot, the header's list of alternatives; index slot - 1 selects it. Example: choices
    // "None", "Knight [AI]", "Knight" give selection 2. "[AI]" is found through the lowered copy,
    // so any letter case counts. A slot with no qualifying choice keeps its selection.
    const auto alternatives = header.splitPlayerValues();
    for (const auto& entry : params.players) {
        const std::int32_t slot = entry.first;
        if (slot < 1 || slot > kMapPlayerSlotCount)
            continue;
        const std::vector<std::string>& choices = alternatives[slot - 1];
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const std::string lower = lower_case(choices[i]);
            if (lower != "none" && lower.find("[ai]") == std::string::npos) {
                header.selections[slot - 1] = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
}

// Every level 0 to 6 starts at entry 1 with scroll position 0. eNewGameSelId_DefaultText (7) gets
// no entry, since it only names the default explanation.
NewGameSettings::NewGameSettings() {
    for (std::int32_t id = 0; id < kNewGameLevelCount; ++id)
        levelSettings[id] = {1, 0};
}

void NewGameSettings::loadInfoTexts() {
    try {
        zul::xml::SimpleXmlParser parser;
        infoTexts = read_new_game_info_texts(qvx::RunParser(parser, kNewGameInfoTextsPath));
    } catch (const std::exception& fault) {
        ZUL_LOG_ERROR("game::NewGameSettings::loadInfoTexts")
            << kNewGameInfoTextsPath << " not read: " << fault.what();
        // infoTexts is assigned only after the whole file has parsed, so a throw would otherwise
        // leave the texts of an earlier call in place; clearing drops them.
        infoTexts.clear();
        qvx::display().showPopupText(fault.what());
    }
}

void NewGameSettings::fillGamePlaySettingsObject() const {
    const char* const where = "game::NewGameSettings::fillGamePlaySettingsObject";
    ZUL_LOG_INFO(where) << "fillGamePlaySettingsObject";
    qvx::GamePlaySettings& settings = qvx::GamePlaySettings::instance;
    // A level missing from levelSettings falls back to 1, the same entry the constructor sets.
    // Only .first, the chosen entry, is used; the scroll position in .second is ignored.
    const auto level = [this](std::int32_t id) {
        const auto found = levelSettings.find(id);
        return found != levelSettings.end() ? found->second.first : 1;
    };
    settings.capital = level(eNewGameSelId_Capital);
    settings.creatures = level(eNewGameSelId_Creatures);
    settings.resources = level(eNewGameSelId_Resources);
    settings.plants = level(eNewGameSelId_Plants);
    settings.armyStrength = level(eNewGameSelId_ArmyStrength);
    settings.neutralsStrength = level(eNewGameSelId_NeutralsStrength);
    settings.neutralsActivity = level(eNewGameSelId_NeutralsActivity);
    ZUL_LOG_INFO(where) << "GamePlaySettings::instance.capital: " << settings.capital;
    ZUL_LOG_INFO(where) << "GamePlaySettings::instance.creatures: " << settings.creatures;
    ZUL_LOG_INFO(where) << "GamePlaySettings::instance.resources: " << settings.resources;
    ZUL_LOG_INFO(where) << "GamePlaySettings::instance.plants: " << settings.plants;
    ZUL_LOG_INFO(where) << "GamePlaySettings::instance.armyStrength: " << settings.armyStrength;
    ZUL_LOG_INFO(where) << "GamePlaySettings::instance.neutralsStrength: " << settings.neutralsStrength;
    ZUL_LOG_INFO(where) << "GamePlaySettings::instance.neutralsActivity: " << settings.neutralsActivity;
    settings.militaryAdviser = militaryAdviser;
    settings.playerPassword = playerPassword;
    settings.globalQuests = globalQuests;
    settings.teamVictory = teamVictory;
}

void NewGameSettings::prepareGame() {
    // The settings are written before the header changes. The identity fields are copied in
    // hotseat games too, where the id is empty.
    fillGamePlaySettingsObject();
    QuorvaneLogic& logic = current_game_logic();
    logic.gameType.network = isNetworkGame();
    logic.identity.gameId = networkGame.id;
    logic.identity.token = networkGame.token;
    logic.identity.playerName = qvx::game_logic().profile().name;
    if (isNetworkGame())
        apply_network_players(mapHeader, networkParams);
    // Teams are applied in every game, not only network ones; with an empty teams map the header
    // stays as the pages left it.
    apply_network_teams(mapHeader, networkParams);
}

bool is_map_file_sound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ZUL_LOG_ERROR("game::is_map_file_sound") << "cannot open " << path;
        return false;
    }
    try {
        // The whole map is read only to see whether it throws; the result is thrown away.
        read_map_file(in);
    } catch (const std::exception& fault) {
        ZUL_LOG_ERROR("game::is_map_file_sound") << path << " refused: " << fault.what();
        return false;
    }
    return true;
}

void reduce_to_capital() {
    Player* neutral = PlayerUtil::getNeutralPlayer();
    for (Player* player : Player::list) {
        if (player == nullptr || !player->isActive() || player == neutral)
            continue;
        // Example: a player with capital C, village V with no army on it, a mine M and an army on
        // M. M and that army go to neutral, and V comes back through the village loop below. The
        // village loop must run after the site loop, which also hands the villages to neutral.
        City* capital = player->getCapital();
        for (StaticMapObj* site : get_static_objs_of_player(*player))
            if (site != capital)
                site->setOwner(neutral);
        for (Army* army : PlayerUtil::getPlayerArmies(*player))
            if (army->getMapPosObject() != capital)  // without a capital: on a site
                army->setOwner(neutral);
        if (capital == nullptr)
            continue;
        for (Village* village : capital->getVillages())
            if (village != nullptr && village->getArmyAtPosition() == nullptr)
                village->setOwner(player);
    }
}

bool start_new_game_world(NewGameSettings& settings) {
    settings.prepareGame();
    // prepareGame must run first so that load_map sees the network players and teams in the
    // header. On refusal the function returns before the army templates are loaded or any sites
    // are placed.
    if (!load_map(settings.mapFile, settings.mapHeader)) {
        ZUL_LOG_ERROR("game::start_new_game_world") << "the map " << settings.mapFile << " was refused";
        return false;
    }
    qvx::load_army_templates_for_map(settings.mapFile);
    // Reduction comes before deployAll, so the deployer places its sites on a world already
    // thinned to the capitals.
    if (!settings.quickStart)
        reduce_to_capital();
    stobj::algo::StaticObjectDeployer::deployAll();
    return true;
}

}  // namespace game
