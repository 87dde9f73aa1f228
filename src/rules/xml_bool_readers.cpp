/*
 * Reads truth-value children through boost::lexical_cast; the try form makes only the child
 * optional, and a bad text still throws.
 */
#include <boost/lexical_cast.hpp>

#include "rules/xml_enum_readers.h"

bool read_child_bool(const zul::xml::XmlElementPtr& parent, const std::string& tag, bool& out) {
    out = boost::lexical_cast<bool>(get_required_xml_child(parent, tag)->getText());
    return true;
}

bool try_read_child_bool(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                         bool& out) {
    try {
        return read_child_bool(parent, tag, out);
    } catch (const qvx::XmlTagNoFoundException&) {
        return false;
    }
}
