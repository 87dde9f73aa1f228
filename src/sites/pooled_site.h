// The common part of every site class: its own pool, removal from it, and the map-object code
// it writes into its cell. A kind whose cell always shows one picture names its code:
//
//     class Mine : public PooledSite<Mine, 140> { ... };   // the base construction, then 140
#ifndef QV_SITES_POOLED_SITE_H
#define QV_SITES_POOLED_SITE_H

#include "sites/static_map_obj.h"
#include "world/map_obj_list.h"
#include "world/map_pos.h"

template <class T, int Code = 0>
class PooledSite : public StaticMapObj, public HasStaticObjectList_MapObj<T> {
public:
    static constexpr int kTileCode = Code;

    void removeFromList() override { HasStaticObjectList<T>::delItem(id); }
    // The base construction, then the kind's code on its cell (when it names one).
    void onConstruction() override {
        StaticMapObj::onConstruction();
        if (Code != 0)
            setTileCode(Code);
    }

    // The saved fields of a kind without fields of its own: its StaticMapObj part
    // (sites/site_archive.h). A kind with fields declares its own serialize.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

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
