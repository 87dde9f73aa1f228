// The saved fields of the report list and of battle reports (see world/save_archive.h).
//
// The list: its reports, each through a GenericActionReport pointer under its class's export
// key. A battle report: its GenericActionReport part, whether the actor attacked, both lists
// of unit types, its replay (a pointer, null allowed), the outcome.
#ifndef QV_ARMY_BATTLE_REPORT_ARCHIVE_H
#define QV_ARMY_BATTLE_REPORT_ARCHIVE_H

#include <boost/serialization/export.hpp>

#include "army/battle/battle_report.h"
#include "army/battle/battle_report_manager.h"
#include "army/battle/replay_archive.h"
#include "world/save_archive.h"
#include "world/world_archive.h"

template <class Archive>
void battle::BattleReportManager::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & reports_;
}

template <class Archive>
void battle::BattleReport::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<GenericActionReport>(*this);
    ar & actorIsAttacker_;
    ar & actorUnitTypes_;
    ar & readerUnitTypes_;
    if constexpr (Archive::is_loading::value) {
        BattleReplay* read = nullptr;
        ar & read;
        qvx::adopt(ar, read);
        replay_.reset(read);
    } else {
        const BattleReplay* replay = replay_.get();
        ar & replay;
    }
    ar & outcome_;
}

BOOST_CLASS_EXPORT_KEY2(battle::BattleReport, "battle::BattleReport")

#endif
