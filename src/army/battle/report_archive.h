// The saved field of the report list: its reports, each through a GenericActionReport pointer
// under its class's export key (see world/save_archive.h).
#ifndef QV_ARMY_BATTLE_REPORT_ARCHIVE_H
#define QV_ARMY_BATTLE_REPORT_ARCHIVE_H

#include "army/battle/battle_report_manager.h"
#include "world/save_archive.h"
#include "world/world_archive.h"

template <class Archive>
void battle::BattleReportManager::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & reports_;
}

#endif
