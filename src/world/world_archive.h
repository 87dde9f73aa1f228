// The saved fields of the world model's classes (see world/save_archive.h for the rules):
// the pool bases, the map cell, the turn sequences, the players with their parts, the mount
// relations, the action reports, the game-play settings and the centring choice.
#ifndef QV_WORLD_WORLD_ARCHIVE_H
#define QV_WORLD_WORLD_ARCHIVE_H

#include <cstdint>
#include <vector>

#include <boost/serialization/export.hpp>

#include "world/action_report.h"
#include "world/game_play_settings.h"
#include "world/game_statistics.h"
#include "world/list_obj.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"
#include "world/password.h"
#include "world/player.h"
#include "world/reputation.h"
#include "world/save_archive.h"
#include "world/scenario_setup.h"
#include "world/sequence.h"
#include "zul/point_archive.h"

namespace qvx {

// A position a map object may hold at all: far beyond any map, but no sum of a position and
// a footprint overflows. A file that places an object further is refused as it is read.
constexpr std::int32_t kFarthestPosition = 1000000;

// The four style switches of the game-play settings, saved as one record.
struct GameStyle {
    bool militaryAdviser = true;
    bool playerPassword = false;
    bool globalQuests = false;
    bool teamVictory = true;
};

}  // namespace qvx

namespace boost {
namespace serialization {

// --- Pool bases and the map cell -------------------------------------------------------------

// id, in use (an int), owner, reusable.
template <class Archive>
void serialize(Archive& ar, ListObj& object, const unsigned int /*version*/) {
    ar & object.id;
    ar & object.in_use;
    ar & object.owner;
    ar & object.reusable;
}

// The ListObj part, x, y, vision range, detection range, the close-sight flag, the footprint's
// side, the invisibility. Positions and footprints are refused as they are read when no map
// could hold them (the object's destructor walks its footprint).
template <class Archive>
void serialize(Archive& ar, MapObj& object, const unsigned int /*version*/) {
    ar & base_object<ListObj>(object);
    std::int32_t x = object.x;
    std::int32_t y = object.y;
    ar & x;
    ar & y;
    ar & object.range;
    ar & object.detect;
    ar & object.is_static;
    std::int32_t size = object.size;
    ar & size;
    ar & object.stealth;
    if constexpr (Archive::is_loading::value) {
        if (x < -qvx::kFarthestPosition || x > qvx::kFarthestPosition || y < -qvx::kFarthestPosition ||
            y > qvx::kFarthestPosition)
            throw qvx::SaveFormatError("a map object stands at " + zul::Point(x, y).toString());
        if (size < 1 || size > 3)
            throw qvx::SaveFormatError("a map object covers " + std::to_string(size) +
                                       " cells a side (1 to 3)");
        object.x = x;
        object.y = y;
        object.size = size;
    }
}

// Terrain, overlay and third codes, the army picture, visibility, x, y; the army places and
// the site are linked after loading.
template <class Archive>
void serialize(Archive& ar, MapPos& cell, const unsigned int /*version*/) {
    ar & cell.terrain_code;
    ar & cell.overlay_code;
    ar & cell.third_code;
    ar & cell.army_picture;
    ar & cell.visibility;
    ar & cell.x;
    ar & cell.y;
}

template <class Archive>
void serialize(Archive& ar, qvx::MountRelation& relation, const unsigned int /*version*/) {
    ar & base_object<ListObj>(relation);
    ar & relation.riderId;
    ar & relation.mountId;
}

// --- Player parts ----------------------------------------------------------------------------

template <class Archive>
void serialize(Archive& ar, GameStatisticsVersusPlayer& record, const unsigned int /*version*/) {
    ar & record.opponentId;
    ar & record.unitsLost;
    ar & record.scoreLost;
    ar & record.unitsKilled;
    ar & record.scoreKilled;
}

// One field: the records.
template <class Archive>
void serialize(Archive& ar, GameStatistics& statistics, const unsigned int /*version*/) {
    ar & statistics.getRecords();
}

template <class Archive>
void serialize(Archive& ar, DiplomaticMessage& message, const unsigned int /*version*/) {
    ar & message.text;
    ar & message.kind;
    ar & message.sender;
}

// --- Settings --------------------------------------------------------------------------------

template <class Archive>
void serialize(Archive& ar, qvx::GamePlayEvents& events, const unsigned int /*version*/) {
    ar & events.emerge;
    ar & events.produce;
}

template <class Archive>
void serialize(Archive& ar, qvx::GameDifficulty& difficulty, const unsigned int /*version*/) {
    ar & difficulty.difficulty;
}

template <class Archive>
void serialize(Archive& ar, qvx::GameStyle& style, const unsigned int /*version*/) {
    ar & style.militaryAdviser;
    ar & style.playerPassword;
    ar & style.globalQuests;
    ar & style.teamVictory;
}

// The eight levels, the events, the difficulty, the style.
template <class Archive>
void serialize(Archive& ar, qvx::GamePlaySettings& settings, const unsigned int /*version*/) {
    ar & settings.capital;
    ar & settings.creatures;
    ar & settings.resources;
    ar & settings.plants;
    ar & settings.armyStrength;
    ar & settings.neutralsStrength;
    ar & settings.rewards;
    ar & settings.neutralsActivity;
    ar & settings.events;
    ar & settings.difficulty;
    qvx::GameStyle style{settings.militaryAdviser, settings.playerPassword, settings.globalQuests,
                         settings.teamVictory};
    ar & style;
    if constexpr (Archive::is_loading::value) {
        settings.militaryAdviser = style.militaryAdviser;
        settings.playerPassword = style.playerPassword;
        settings.globalQuests = style.globalQuests;
        settings.teamVictory = style.teamVictory;
    }
}

template <class Archive>
void serialize(Archive& ar, qvx::CenteringInfo& centering, const unsigned int /*version*/) {
    ar & centering.mode;
    ar & centering.unitId;
    ar & centering.pos;
}

}  // namespace serialization
}  // namespace boost

// --- Classes with fields of their own --------------------------------------------------------

namespace qvx {

// base, increment, current, maximum, bonus.
template <class Archive>
void ByChanceSequence::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & initialChance_;
    ar & increment_;
    ar & chance_;
    ar & maxChance_;
    ar & bonus_;
}

// period, counter, countdown, then the random flag.
template <class Archive>
void PerTurnsSequence::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & period_;
    ar & counter_;
    ar & countdown_;
    ar & randomized_;
}

}  // namespace qvx

// good, evil, noble, mean deeds; the listeners are not saved.
template <class Archive>
void Reputation::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & goodDeeds_;
    ar & evilDeeds_;
    ar & nobleDeeds_;
    ar & meanDeeds_;
}

template <class Archive>
void LastTurnStatistics::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & report_;
}

// The set flag, the length, then each byte as a number.
template <class Archive>
void PlayerSecurity::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & set_;
    std::int32_t length = static_cast<std::int32_t>(bytes_.size());
    ar & length;
    if constexpr (Archive::is_loading::value) {
        // Only our own records are taken: none, or a salted hash (world/password.h).
        if (length != 0 && length != static_cast<std::int32_t>(qvx::kPasswordRecordSize))
            throw qvx::SaveFormatError("a password record of " + std::to_string(length) + " bytes");
        qvx::check_count(ar, static_cast<std::uint64_t>(length), "a password length");
        bytes_.assign(static_cast<std::size_t>(length), 0);
    }
    for (std::uint8_t& byte : bytes_)
        ar & byte;
    if constexpr (Archive::is_loading::value) {
        const std::string fault = qvx::password_record_fault(bytes_);
        if (!fault.empty())
            throw qvx::SaveFormatError(fault);
    }
}

// In the saved order: the mercenary chance before the hero chance.
template <class Archive>
void Player::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & id_;
    ar & active_;
    ar & control_;
    ar & side_;
    ar & colour_;
    ar & gold_;
    ar & mana_;
    ar & darkPortals_;
    ar & reserved5_;
    ar & reservedBeforeId_;
    ar & mercenaryChance_;
    ar & heroChance_;
    ar & alliance_;
    ar & reputation_;
    ar & newTurnActionDone_;
    ar & statistics_;
    ar & name_;
    ar & diplomaticMessages_;
    ar & lastTurnStatistics_;
    ar & security_;
    if constexpr (Archive::is_loading::value) {
        rememberColourRow();
        loadResources();
        registerReputationListener();
    }
}

// turn, position, first player, second player.
template <class Archive>
void GenericActionReport::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & turn_;
    ar & position_;
    ar & firstPlayer_;
    ar & secondPlayer_;
}

template <class Archive>
void IndirectFireReport::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<GenericActionReport>(*this);
    ar & unitsKilled_;
    ar & damageDelivered_;
}

template <class Archive>
void CatapultFireReport::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<IndirectFireReport>(*this);
}

// Reports are saved through GenericActionReport pointers under their class names.
BOOST_CLASS_EXPORT_KEY2(GenericActionReport, "GenericActionReport")
BOOST_CLASS_EXPORT_KEY2(IndirectFireReport, "IndirectFireReport")
BOOST_CLASS_EXPORT_KEY2(CatapultFireReport, "CatapultFireReport")

#endif
