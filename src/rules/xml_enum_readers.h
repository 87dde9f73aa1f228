// Readers of a child whose text is a symbolic name ("eHealingSkill", "DummyLogic"): the name
// is looked up, exactly and with its letter case, in a map from names to values. Also the
// readers of a child holding a truth value.
#ifndef QV_RULES_XML_ENUM_READERS_H
#define QV_RULES_XML_ENUM_READERS_H

#include <map>
#include <string>

#include "app/common/xml_util.h"
#include "world/exceptions.h"
#include "zul/xml.h"

// Stores the value of the child's text in *out and answers true. A missing child throws
// qvx::XmlTagNoFoundException; a text the map does not hold throws qvx::BadXmlValueException
// ("Bad Xml value in: <tag>"). *out is untouched when it throws.
template <class Value>
bool read_child_enum(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                     const std::map<std::string, Value>& names, Value* out) {
    const auto found = names.find(get_required_xml_child(parent, tag)->getText());
    if (found == names.end())
        throw qvx::BadXmlValueException(tag);
    *out = found->second;
    return true;
}

// As read_child_enum, but a missing child or an unknown name answers false and leaves *out.
template <class Value>
bool try_read_child_enum(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                         const std::map<std::string, Value>& names, Value* out) {
    try {
        return read_child_enum(parent, tag, names, out);
    } catch (const qvx::QuorvaneExceptionBase&) {
        return false;
    }
}

// The child's text as a truth value: "1" or "0", nothing else (no blanks, no words). A missing
// child throws qvx::XmlTagNoFoundException; another text throws boost::bad_lexical_cast.
bool read_child_bool(const zul::xml::XmlElementPtr& parent, const std::string& tag, bool& out);
// As read_child_bool, but a missing child answers false and leaves out; a bad text still
// throws.
bool try_read_child_bool(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                         bool& out);

#endif
