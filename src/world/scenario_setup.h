// How a mission sets a game up: the player slots (human or computer, side, starting gold and
// mana), the players that start allied, and where the view is centred when a player's turn
// begins. Each record reads itself from its XML element; the running game keeps one of each
// (CenteringInfo is saved with the game, the other two are used while a mission starts).
#ifndef QV_WORLD_SCENARIO_SETUP_H
#define QV_WORLD_SCENARIO_SETUP_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rules/xml_readable.h"
#include "zul/point.h"

class Player;
class Unit;

namespace qvx {

// Where the view goes at a turn start: mode 0 a unit with a scenario id, 1 the capital, 2 a
// cell. Reading looks for "capital", then "unit", then "pos"; the first that reads decides,
// else the capital.
class CenteringInfo : public XmlReadable {
public:
    enum : std::int32_t { eUnit = 0, eCapital = 1, ePosition = 2 };

    void readFrom(const zul::xml::XmlElementPtr& element) override;
    // Centres the view for the player (nothing for null): on its capital, on the army of the
    // current player's unit with the id, or on the cell.
    void apply(Player* player) const;

    std::int32_t mode = eCapital;
    std::int32_t unitId = 0;
    zul::Point pos{0, 0};
};

// One player slot.
class PlayerInitParameters : public XmlReadable {
public:
    // "type" is required ("human" or "computer": a missing or other word throws); "side",
    // "money" and "mana" are optional and stay 0 when missing or unreadable.
    void readFrom(const zul::xml::XmlElementPtr& element) override;

    std::int32_t type = 0;  // 0 human, 1 computer
    std::int32_t side = 0;  // 0 men, 1 dwarves, 3 dark, 4 neutral
    std::int32_t money = 0;
    std::int32_t mana = 0;
};

class PlayerInitInfo : public XmlReadable {
public:
    // Exactly five "Player" children, one per player id; another number throws
    // qvx::QuorvaneExceptionBase "PlayerInitInfo::readFrom() -> 5 players supported".
    void readFrom(const zul::xml::XmlElementPtr& element) override;
    // Every existing player takes its slot's control type.
    void apply() const;

    std::vector<PlayerInitParameters> entries;
};

class DiplomacyInfo : public XmlReadable {
public:
    // The "Players" lists of the first "Ally" child (none: the groups stay); a player id that
    // is not a whole number throws.
    void readFrom(const zul::xml::XmlElementPtr& element) override;
    // The players of each group become allies of one another; an id of no player is logged.
    void createAlliances() const;

    std::vector<std::vector<std::int32_t>> groups;
};

const std::map<std::string, std::int32_t>& player_control_names();
const std::map<std::string, std::int32_t>& player_side_names();

}  // namespace qvx

// The running game's records (CenteringInfo is saved with the game).
extern qvx::CenteringInfo CenteringInfo;
extern qvx::PlayerInitInfo player_init_info;
extern qvx::DiplomacyInfo diplomacy_info;

namespace armyfun {

// A unit carrying one of the scenario ids (its unit id skill's level).
class HasCampaignId {
public:
    explicit HasCampaignId(std::vector<std::int32_t> ids) : ids_(std::move(ids)) {}
    bool operator()(const Unit* unit) const;

private:
    std::vector<std::int32_t> ids_;
};

namespace detail {

// Accepts the first `count` units the predicate accepts.
template <class Predicate>
class FirstUnitsIf {
public:
    FirstUnitsIf(int count, Predicate predicate) : count_(count), predicate_(std::move(predicate)) {}
    bool operator()(const Unit* unit) {
        if (count_ <= 0 || !predicate_(unit))
            return false;
        --count_;
        return true;
    }

private:
    int count_;
    Predicate predicate_;
};

}  // namespace detail
}  // namespace armyfun

// (accepted, rejected), both in input order; the predicate is a copy, so a counting one starts
// afresh at every call.
template <class Predicate>
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_if(const std::vector<Unit*>& units,
                                                                 Predicate predicate) {
    std::pair<std::vector<Unit*>, std::vector<Unit*>> parts;
    for (Unit* unit : units)
        (predicate(unit) ? parts.first : parts.second).push_back(unit);
    return parts;
}

#endif
