// Saving a zul::Point in a Boost archive: x, then y. Apart from zul/point.h, which stays free
// of Boost for the agents library.
#ifndef ZUL_POINT_ARCHIVE_H
#define ZUL_POINT_ARCHIVE_H

#include "zul/point.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, zul::Point& point, const unsigned int /*version*/) {
    ar & point.x;
    ar & point.y;
}

}  // namespace serialization
}  // namespace boost

#endif
