// Campaign and mission files: a whole mission read into new records (nothing of the running
// game changes until it is taken), the header the campaign menus list, objective files, and
// the positions of markers.
//
// Mission files are outside input. Besides the tags they must hold, what they name is checked
// when they are read: the paths they give are relative and plain, the Uuid has no blank, the
// levels of the game-play settings are 0 to 2, every objective names its player (0 to 4) and
// its markers are whole numbers.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "app/common/xml_util.h"
#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "zul/log.h"
#include "zul/split.h"

namespace qvx {
namespace campaign {

namespace {

// The eight level tags, in the order they are read into MissionFile::levels. Campaign::take copies
// levels[i] into a field array that lists the same eight settings in the same order, so adding or
// moving a tag here must be matched there.
const char* const kLevelTags[8] = {"Capital",      "Creatures",        "Resources", "Plants",
                                   "ArmyStrength", "NeutralsStrength", "Rewards",   "NeutralsActivity"};

// A bool or int child; a text that does not convert names its tag.
template <class Value, class Reader>
bool read_value(const zul::xml::XmlElementPtr& element, const char* tag, Value& out, Reader reader) {
    // The reader's return value comes back unchanged. Only boost::bad_lexical_cast is translated,
    // into BadXmlValueException naming the tag: a Capital child holding "many" gives
    // BadXmlValueException("Capital"). Any other exception from the reader passes through as it
    // is.
    try {
        return reader(element, tag, out);
    } catch (const boost::bad_lexical_cast&) {
        throw BadXmlValueException(tag);
    }
}

bool read_required_bool(const zul::xml::XmlElementPtr& element, const char* tag, bool& out) {
    return read_value(element, tag, out, [](const zul::xml::XmlElementPtr& e, const char* t, bool& o) {
        return read_child_bool(e, t, o);
    });
}

// read_game_play_settings stores this result in hasEmerge and hasProduce, and take() checks those
// flags before it copies the values.
bool read_optional_bool(const zul::xml::XmlElementPtr& element, const char* tag, bool& out) {
    return read_value(element, tag, out, [](const zul::xml::XmlElementPtr& e, const char* t, bool& o) {
        return try_read_child_bool(e, t, o);
    });
}

// The text is checked after it is read. "maps/north.map" passes, while "/maps/north.map" or
// "maps/../x" throws BadXmlValueException with the tag.
void read_required_path(const zul::xml::XmlElementPtr& element, const char* tag, std::string& out) {
    read_child_string(element, tag, out);
    if (!is_plain_relative_path(out))
        throw BadXmlValueException(tag);
}

// The check runs only when try_read_child_string returns true, so an absent optional child raises
// nothing.
void read_optional_path(const zul::xml::XmlElementPtr& element, const char* tag, std::string& out) {
    if (try_read_child_string(element, tag, out) && !is_plain_relative_path(out))
        throw BadXmlValueException(tag);
}

// Every part of a marker's text is a whole number.
bool is_whole_position(const std::string& text) {
    // Unlike parse_marker_position, this requires no count of parts. "3|4" and "3|4|1" pass, while
    // "3|x" fails at its second part.
    std::vector<std::string> parts;
    zul::split(text, '|', parts);
    for (const std::string& part : parts) {
        int value = 0;
        if (!boost::conversion::try_lexical_convert(part, value))
            return false;
    }
    return true;
}

// An objective of a mission file: it must name its player, and its markers must read.
ObjectivePtr read_mission_objective(Campaign& campaign, const zul::xml::XmlElementPtr& element) {
    if (!element->findChild("Player"))
        throw XmlTagNoFoundException("Objective", "Player");
    ObjectivePtr objective;
    // Conversion failures inside readObjective become BadXmlValueException("Objective"). Other
    // exceptions pass through.
    try {
        objective = campaign.readObjective(element);
    } catch (const boost::bad_lexical_cast&) {
        throw BadXmlValueException("Objective");
    }
    if (objective->player < 0 || objective->player > 4)
        throw BadXmlValueException("Player");
    // An empty Marker is allowed and means no main marker. A non-empty one must be whole numbers
    // between '|' separators, which is the form parse_marker_position reads when the objective
    // starts.
    if (!objective->marker.empty() && !is_whole_position(objective->marker))
        throw BadXmlValueException("Marker");
    for (const std::string& entry : objective->extraMarkers)
        if (!is_whole_position(entry))
            throw BadXmlValueException("ExtraMarkers");
    return objective;
}

void read_game_play_settings(const zul::xml::XmlElementPtr& root, MissionFile& mission) {
    const zul::xml::XmlElementPtr settings = root->findChild("GamePlaySettings");
    // Without GamePlaySettings the function returns before hasLevels is set, so take() leaves the
    // current game-play settings as they are.
    if (!settings)
        return;
    for (int i = 0; i < 8; ++i) {
        int level = 0;
        read_value(settings, kLevelTags[i], level, [](const zul::xml::XmlElementPtr& e, const char* t, int& o) {
            return read_child_int(e, t, o);
        });
        // The levels multiply what a new game places: 0 none, 1 some, 2 a lot.
        if (level < 0 || level > 2)
            throw BadXmlValueException(kLevelTags[i]);
        mission.levels[i] = level;
    }
    // hasLevels is set only after all eight levels were read and checked, so take() never copies a
    // half-filled array.
    mission.hasLevels = true;
    if (const zul::xml::XmlElementPtr events = settings->findChild("Events")) {
        mission.hasEmerge = read_optional_bool(events, "Emerge", mission.emerge);
        mission.hasProduce = read_optional_bool(events, "Produce", mission.produce);
    }
}

void read_welcome(const zul::xml::XmlElementPtr& root, Campaign& campaign) {
    const zul::xml::XmlElementPtr welcome = root->findChild("Welcome");
    if (!welcome)
        return;
    // Each Player child gives one welcome keyed by its Id. A repeated Id overwrites the earlier
    // entry, so the last one in the file wins.
    for (const zul::xml::XmlElementPtr& player : welcome->find_children("Player")) {
        int id = 0;
        read_value(player, "Id", id, [](const zul::xml::XmlElementPtr& e, const char* t, int& o) {
            return read_child_int(e, t, o);
        });
        PlayerWelcome entry;
        read_child_string(player, "Text", entry.text);
        // The default title is the campaign's name, which read_mission_file reads before calling
        // this. An optional Title child then replaces it.
        entry.title = campaign.name;
        try_read_child_string(player, "Title", entry.title);
        try_read_child_string(player, "DialogConfig", entry.dialogConfig);
        try_read_child_string(player, "TextPic", entry.textPic);
        campaign.welcomes[id] = entry;
    }
    // The outcome is read from the Welcome element itself, and only when that element has a
    // lowercase actions child.
    if (welcome->findChild("actions")) {
        try {
            campaign.welcomeOutcome.readFrom(welcome);
        } catch (const boost::bad_lexical_cast&) {
            throw BadXmlValueException("Welcome");
        }
    }
}

}  // namespace

// Accepts a single path component. "m1.xml" passes; "", ".", "a/b", "c:x" and anything containing
// "..", even "a..b", are refused.
bool is_plain_name(const std::string& name) {
    return !name.empty() && name != "." && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

// A leading '/' is refused before splitting. After that, each '/'-separated part must be a plain
// name: "maps/m1.map" passes, "maps/../m1.map" fails at "..", and a backslash or colon in any part
// fails.
bool is_plain_relative_path(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return false;
    std::vector<std::string> parts;
    zul::split(path, '/', parts);
    for (const std::string& part : parts)
        if (!is_plain_name(part))
            return false;
    return true;
}

// Only emptiness and whitespace (space, tab, CR, LF) are refused. The form of the text is not
// otherwise checked.
bool is_plain_uuid(const std::string& uuid) {
    return !uuid.empty() && uuid.find_first_of(" \t\r\n") == std::string::npos;
}

// The first two '|' parts give the cell. An optional third part sets centre to whether it is
// non-zero: "12|7|1" gives (12,7) with centre true, while "12|7" leaves centre untouched. Fewer
// than two parts return false with both outputs unchanged. A part that is not an int throws
// boost::bad_lexical_cast, so callers must catch it.
bool parse_marker_position(const std::string& text, zul::Point& cell, bool& centre) {
    std::vector<std::string> parts;
    zul::split(text, '|', parts);
    if (parts.size() < 2)
        return false;
    const int x = boost::lexical_cast<int>(parts[0]);
    const int y = boost::lexical_cast<int>(parts[1]);
    if (parts.size() >= 3)
        centre = boost::lexical_cast<int>(parts[2]) != 0;
    cell = zul::Point(x, y);
    return true;
}

MissionFile read_mission_file(const std::string& path) {
    ZUL_LOG_INFO("qvx::campaign::read_mission_file") << "Campaign::load()";
    zul::xml::SimpleXmlParser parser;
    const zul::xml::XmlElementPtr root = RunParser(parser, path.c_str());
    if (!root)
        throw QuorvaneExceptionBase(path + " not found!");
    if (root->getTagName() != "Campaign")
        throw XmlTagNoFoundException(path, "Campaign");
    MissionFile mission;
    Campaign& campaign = mission.campaign;
    read_required_path(root, "Map", campaign.map);
    // Name is read here, before read_welcome below uses it as the default welcome title.
    read_child_string(root, "Name", campaign.name);
    read_child_string(root, "Uuid", campaign.uuid);
    if (!is_plain_uuid(campaign.uuid))
        throw BadXmlValueException("Uuid");
    read_child_string(root, "Description", campaign.description);
    read_optional_path(root, "Armies", campaign.armies);
    read_optional_path(root, "AiCommands", campaign.aiCommands);
    mission.players.readFrom(get_required_xml_child(root, "PlayerInitInfo"));
    read_game_play_settings(root, mission);
    // Diplomacy and Centering are optional. Their has flags tell take() whether to replace the
    // game's current values.
    if (const zul::xml::XmlElementPtr diplomacy = root->findChild("Diplomacy")) {
        mission.diplomacy.readFrom(diplomacy);
        mission.hasDiplomacy = true;
    }
    if (const zul::xml::XmlElementPtr centering = root->findChild("Centering")) {
        mission.centering.readFrom(centering);
        mission.hasCentering = true;
    }
    read_welcome(root, campaign);
    const zul::xml::XmlElementPtr list = root->findChild("Objectives");
    if (!list)
        throw XmlTagNoFoundException("Campaign", "Objectives");
    // Inline Objective elements come first in the list. Each File's lowercase objective elements
    // follow, in the order the files are listed.
    for (const zul::xml::XmlElementPtr& element : list->find_children("Objective"))
        campaign.objectives.push_back(read_mission_objective(campaign, element));
    for (const zul::xml::XmlElementPtr& file : list->find_children("File")) {
        const std::string filePath = file->getText();
        // The listed path is checked, then passed to the parser as written, not joined to the
        // mission file's folder.
        if (!is_plain_relative_path(filePath))
            throw BadXmlValueException("File");
        zul::xml::SimpleXmlParser fileParser;
        const zul::xml::XmlElementPtr fileRoot = RunParser(fileParser, filePath.c_str());
        // A listed file that yields no root is skipped, and its objectives are simply absent.
        if (!fileRoot)
            continue;
        for (const zul::xml::XmlElementPtr& element : fileRoot->find_children("objective"))
            campaign.objectives.push_back(read_mission_objective(campaign, element));
    }
    ZUL_LOG_INFO("qvx::campaign::read_mission_file") << "Loaded objectives: " << campaign.objectives.size();
    return mission;
}

void Campaign::take(MissionFile&& mission) {
    // clear() runs first and retired_ is taken after it, so objectives that clearing parks in
    // retired_ survive the move assignment, which would otherwise replace retired_ with the
    // mission's own.
    clear();
    // Objectives cleared while the tracker is busy stay alive until it is not.
    std::vector<ObjectivePtr> retired = std::move(retired_);
    *this = std::move(mission.campaign);
    retired_ = std::move(retired);
    ::player_init_info = mission.players;
    GamePlaySettings& settings = GamePlaySettings::instance;
    if (mission.hasLevels) {
        std::int32_t* const fields[8] = {&settings.capital,      &settings.creatures,        &settings.resources,
                                         &settings.plants,       &settings.armyStrength,     &settings.neutralsStrength,
                                         &settings.rewards,      &settings.neutralsActivity};
        for (int i = 0; i < 8; ++i)
            *fields[i] = mission.levels[i];
    }
    if (mission.hasEmerge)
        settings.events.emerge = mission.emerge;
    if (mission.hasProduce)
        settings.events.produce = mission.produce;
    if (mission.hasDiplomacy)
        ::diplomacy_info = mission.diplomacy;
    if (mission.hasCentering)
        ::CenteringInfo = mission.centering;
}

// If reading throws, take is never called, so the running campaign and the global settings stay as
// they were.
void Campaign::load(const std::string& path) { take(read_mission_file(path)); }

// A file that yields no root gives an empty list. These objectives go straight through
// readObjective, without the player and marker checks that read_mission_objective adds.
std::vector<ObjectivePtr> Campaign::readObjectivesFile(const std::string& path) {
    std::vector<ObjectivePtr> read;
    zul::xml::SimpleXmlParser parser;
    const zul::xml::XmlElementPtr root = RunParser(parser, path.c_str());
    if (!root)
        return read;
    for (const zul::xml::XmlElementPtr& element : root->find_children("objective"))
        read.push_back(readObjective(element));
    return read;
}

// Reads only what the menus list, not the objectives. A missing or wrong root throws with this
// function's message, and Locked is required here.
MissionHeader read_mission_header(const std::string& path) {
    MissionHeader header;
    header.file = path;
    zul::xml::SimpleXmlParser parser;
    const zul::xml::XmlElementPtr root = RunParser(parser, path.c_str());
    if (!root)
        throw QuorvaneExceptionBase("read_mission_header() -> campaign root not found!");
    if (root->getTagName() != "Campaign")
        throw QuorvaneExceptionBase("read_mission_header() -> root tag is wrong!");
    read_child_string(root, "Name", header.name);
    read_child_string(root, "Description", header.description);
    read_child_string(root, "Map", header.map);
    read_child_string(root, "Uuid", header.uuid);
    if (!is_plain_uuid(header.uuid))
        throw BadXmlValueException("Uuid");
    read_required_bool(root, "Locked", header.locked);
    if (const zul::xml::XmlElementPtr unlocks = root->findChild("Unlocks")) {
        for (const zul::xml::XmlElementPtr& mission : unlocks->find_children("MissionUuid"))
            header.unlockedMissions.push_back(mission->getText());
        for (const zul::xml::XmlElementPtr& campaign : unlocks->find_children("CampaignUuid"))
            header.unlockedCampaigns.push_back(campaign->getText());
    }
    return header;
}

}  // namespace campaign
}  // namespace qvx
