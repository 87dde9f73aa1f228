/*
 * Implements the child readers. Each required reader fetches the child's text through
 * get_required_xml_child and converts it with boost::lexical_cast. Each try reader passes one
 * required reader to try_read, which turns only a missing child into false.
 */
#include "rules/xml_readers.h"

#include <boost/lexical_cast.hpp>

#include "app/common/xml_util.h"
#include "world/exceptions.h"

namespace {

std::string child_text(const zul::xml::XmlElementPtr& parent, const std::string& tag) {
    return get_required_xml_child(parent, tag)->getText();
}

// Only XmlTagNoFoundException is caught, so bad_lexical_cast passes through. The readers assign
// out only after the conversion has succeeded, so on either failure the caller's preset value
// stays.
template <class Value, class Reader>
bool try_read(Reader read, const zul::xml::XmlElementPtr& parent, const std::string& tag,
              Value& out) {
    try {
        return read(parent, tag, out);
    } catch (const qvx::XmlTagNoFoundException&) {
        return false;
    }
}

}  // namespace

bool read_child_string(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                       std::string& out) {
    // The text is taken as it stands, so an empty child gives an empty string and answers true.
    out = child_text(parent, tag);
    return true;
}

bool read_child_int(const zul::xml::XmlElementPtr& parent, const std::string& tag, int& out) {
    out = boost::lexical_cast<int>(child_text(parent, tag));
    return true;
}

bool read_child_double(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                       double& out) {
    out = boost::lexical_cast<double>(child_text(parent, tag));
    return true;
}

bool read_child_float(const zul::xml::XmlElementPtr& parent, const std::string& tag, float& out) {
    out = boost::lexical_cast<float>(child_text(parent, tag));
    return true;
}

bool try_read_child_string(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                           std::string& out) {
    return try_read<std::string>(read_child_string, parent, tag, out);
}

bool try_read_child_int(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                        int& out) {
    return try_read<int>(read_child_int, parent, tag, out);
}

bool try_read_child_float(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                          float& out) {
    return try_read<float>(read_child_float, parent, tag, out);
}
