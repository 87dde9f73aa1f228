/*
 * Reads a mission's setup records from XML and applies them to the running game: the player slots'
 * control types, the alliance groups and where the view is centred. Each readFrom leaves its
 * record untouched on a null element. Optional numbers go through read_quietly, so a bad number
 * counts as missing, while a bad required word or alliance id throws. The three running records
 * are globals, each registered with a world-stage reset.
 */
#include "world/scenario_setup.h"

#include <algorithm>
#include <exception>

#include <boost/lexical_cast.hpp>

#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/skill_enums.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "sites/city.h"
#include "world/exceptions.h"
#include "world/game_state.h"
#include "world/player.h"
#include "zul/log.h"

qvx::CenteringInfo CenteringInfo;
qvx::PlayerInitInfo player_init_info;
qvx::DiplomacyInfo diplomacy_info;

namespace {

// The CenteringInfo reset builds a default record (capital mode, id 0, cell 0,0); the other two
// resets only clear their lists.
const qvx::GameStateReset centering_reset(qvx::GameStage::kWorld, "CenteringInfo",
                                          [] { CenteringInfo = qvx::CenteringInfo(); },
                                          qvx::keep_aside(CenteringInfo));
const qvx::GameStateReset player_init_reset(qvx::GameStage::kWorld, "player_init_info",
                                            [] { player_init_info.entries.clear(); },
                                            qvx::keep_aside(player_init_info));
const qvx::GameStateReset diplomacy_reset(qvx::GameStage::kWorld, "diplomacy_info",
                                          [] { diplomacy_info.groups.clear(); },
                                          qvx::keep_aside(diplomacy_info));

// A reader that may throw on a bad text (the number and truth readers), taken as optional:
// false and the value untouched on any failure.
template <class Read>
bool read_quietly(Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

namespace qvx {

const std::map<std::string, std::int32_t>& player_control_names() {
    static const std::map<std::string, std::int32_t> names = {{"computer", 1}, {"human", 0}};
    return names;
}

const std::map<std::string, std::int32_t>& player_side_names() {
    static const std::map<std::string, std::int32_t> names = {
        {"dwarf", 1}, {"men", 0}, {"dark", 3}, {"neutral", 4}};
    return names;
}

void CenteringInfo::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    // The mode falls back to the capital before any child is read, so an element with none of the
    // three children, or none that reads, centres on the capital while unitId and pos keep their
    // old values.
    mode = eCapital;
    bool capital = false;
    // A "capital" child that reads ends the search whatever its truth value, so even false keeps
    // the capital mode.
    if (read_quietly([&] { return try_read_child_bool(element, "capital", capital); }))
        return;
    int unit = unitId;
    if (read_quietly([&] { return try_read_child_int(element, "unit", unit); })) {
        unitId = unit;
        mode = eUnit;
        return;
    }
    if (const zul::xml::XmlElementPtr position = element->findChild("pos")) {
        int x = 0;
        int y = 0;
        // Both coordinates must read; if either fails, pos keeps its old value and the mode stays
        // the capital.
        if (read_quietly([&] { return read_child_int(position, "x", x) && read_child_int(position, "y", y); })) {
            pos = zul::Point(x, y);
            mode = ePosition;
        }
    }
}

void CenteringInfo::apply(Player* player) const {
    if (player == nullptr)
        return;
    switch (mode) {
    case eCapital:
        if (const City* capital = player->getCapital()) {
            const zul::Point centre = capital->getPosition();
            play_screen().centerCameraOn(centre.x, centre.y);
        }
        break;
    case ePosition:
        play_screen().centerCameraOn(pos.x, pos.y);
        break;
    // This case searches the current player's units, not the given player's; FirstUnitsIf with
    // count 1 accepts only the first unit with the id, and nothing happens when no unit has it or
    // that unit stands in no army.
    case eUnit: {
        if (current_player == nullptr)
            break;
        const auto parts = split_units_if(
            PlayerUtil::getPlayerUnits(*current_player),
            armyfun::detail::FirstUnitsIf<armyfun::HasCampaignId>(1, armyfun::HasCampaignId({unitId})));
        if (parts.first.empty())
            break;
        if (const Army* army = parts.first.front()->getArmy())
            play_screen().centerCameraOn(army->x, army->y);
        break;
    }
    default:
        break;
    }
}

void PlayerInitParameters::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    // All four fields are zeroed first, so if the required "type" read throws, the slot is left
    // all zero rather than holding its earlier values.
    type = side = money = mana = 0;
    read_child_enum(element, "type", player_control_names(), &type);
    try_read_child_enum(element, "side", player_side_names(), &side);
    // A number that does not read leaves 0.
    if (!read_quietly([&] { return try_read_child_int(element, "money", money); }))
        money = 0;
    if (!read_quietly([&] { return try_read_child_int(element, "mana", mana); }))
        mana = 0;
}

void PlayerInitInfo::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    // The resize comes before the count check, so even a throwing read leaves five entries; slot i
    // is read from the i-th Player child and is used for player id i in apply.
    entries.resize(5);
    const std::vector<zul::xml::XmlElementPtr> players = element->find_children("Player");
    if (players.size() != 5)
        throw QuorvaneExceptionBase("PlayerInitInfo::readFrom() -> 5 players supported");
    for (std::size_t i = 0; i < players.size(); ++i)
        entries[i].readFrom(players[i]);
}

void PlayerInitInfo::apply() const {
    for (std::int32_t id = 0; id < 5 && id < static_cast<std::int32_t>(entries.size()); ++id)
        if (Player* player = PlayerUtil::getPlayerById(id))
            player->setControl(entries[id].type);
}

void DiplomacyInfo::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    const zul::xml::XmlElementPtr ally = element->findChild("Ally");
    if (!ally)
        return;
    // Groups are cleared only once an Ally child is found; a failing lexical_cast then leaves only
    // the groups of the lists before the bad id.
    groups.clear();
    for (const zul::xml::XmlElementPtr& list : ally->find_children("Players")) {
        std::vector<std::int32_t> ids;
        for (const zul::xml::XmlElementPtr& player : list->find_children("Player"))
            ids.push_back(boost::lexical_cast<std::int32_t>(player->getText()));
        groups.push_back(ids);
    }
}

void DiplomacyInfo::createAlliances() const {
    // Every ordered pair of a group is visited, so for {1, 2} player 1 allies with 2 and 2 with 1,
    // while (1,1) and (2,2) are skipped; a missing id is logged once for each pair it is in.
    for (const std::vector<std::int32_t>& group : groups)
        for (const std::int32_t a : group)
            for (const std::int32_t b : group) {
                Player* first = PlayerUtil::getPlayerById(a);
                Player* second = PlayerUtil::getPlayerById(b);
                if (first == nullptr || second == nullptr) {
                    ZUL_LOG_INFO("qvx::DiplomacyInfo::createAlliances")
                        << "DiplomacyInfo::createAlliances() -> no such player(s): " << a
                        << " or(and) " << b;
                    continue;
                }
                if (first != second)
                    first->allyWithPlayer(*second);
            }
}

}  // namespace qvx

bool armyfun::HasCampaignId::operator()(const Unit* unit) const {
    // A unit without the unit id skill never matches, even when its id is in the list.
    if (unit == nullptr || !unit->skills.has(eUnitIdSkill))
        return false;
    return std::find(ids_.begin(), ids_.end(), unit->getUnitId()) != ids_.end();
}
