// A record that reads itself from an XML element: skill and effect entries, skill records,
// campaign and scenario set-up records.
#ifndef QV_RULES_XML_READABLE_H
#define QV_RULES_XML_READABLE_H

#include "zul/xml.h"

namespace qvx {

class XmlReadable {
public:
    virtual ~XmlReadable() = default;
    virtual void readFrom(const zul::xml::XmlElementPtr& element) = 0;
};

}  // namespace qvx

#endif
