// The common part of every site class: its own pool, removal from it, and the map-object code
// it writes into its cell.
#ifndef QV_SITES_POOLED_SITE_H
#define QV_SITES_POOLED_SITE_H

#include "sites/static_map_obj.h"
#include "world/map_obj_list.h"
#include "world/map_pos.h"

template <class T>
class PooledSite : public StaticMapObj, public HasStaticObjectList_MapObj<T> {
public:
    void removeFromList() override { HasStaticObjectList<T>::delItem(id); }

protected:
    // The map-object code of the site's top-left cell (nothing off the grid).
    void setTileCode(int code) {
        if (MapPos* cell = get_map_pos(x, y))
            cell->overlay_code = code;
    }
    int getTileCode() const {
        const MapPos* cell = get_map_pos(x, y);
        return cell == nullptr ? 0 : cell->overlay_code;
    }
};

#endif
