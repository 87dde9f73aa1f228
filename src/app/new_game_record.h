// The settings record of the "New Game" state: the choices of its three pages (the display-free
// game::NewGameSettings), the map list they choose from, the selection in it and the minimaps
// already drawn. It lives and dies with the state; nothing of it survives a return to the menu.
#ifndef QV_APP_NEW_GAME_RECORD_H
#define QV_APP_NEW_GAME_RECORD_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "alw/bitmap.h"
#include "app/common/new_game.h"

namespace game {

class NewGameSharedData : public NewGameSettings {
public:
    // Lists "maps/*.map" and reads the info texts (a broken file only costs the explanations).
    NewGameSharedData();

    // The first listed map with that Guid (any letter case): its header and "maps/" + name.
    // Without one both stay unchanged.
    void findMapByGuid(const std::string& guid, MapHeader& header, std::string& path) const;

    // The selected map's index in the list and the list's scroll position.
    std::pair<int, int> selection{0, 0};
    // The minimap of each list index drawn so far, twice the map's size.
    std::map<int, alw::albitmap> minimaps;
    std::vector<std::string> mapFiles;
};

}  // namespace game

#endif
