/*
 * Constructing the record lists the map files and loads the info texts; findMapByGuid searches
 * that same list through find_map_by_guid.
 */
#include "app/new_game_record.h"

#include "alw/allegro_config.h"

namespace game {

NewGameSharedData::NewGameSharedData() {
    alw::find_files("maps/*.map", mapFiles);
    loadInfoTexts();
}

void NewGameSharedData::findMapByGuid(const std::string& guid, MapHeader& header, std::string& path) const {
    find_map_by_guid(mapFiles, guid, header, path);
}

}  // namespace game
