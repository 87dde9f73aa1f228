// Readers of one child field of an XML element: a record keeps each value in a child element
// ("size" of a "shield"). The child is found without regard to letter case and its text is
// its first text run, untrimmed.
//
// The required readers throw qvx::XmlTagNoFoundException for a missing child (an empty parent
// counts as one, with an empty parent name); the try readers answer false instead and leave
// out untouched, so the caller's preset value is the default. A number whose text is not a
// number throws boost::bad_lexical_cast from both kinds: a try reader makes the child
// optional, not its text. Number texts are taken whole: no blank is skipped.
#ifndef QV_RULES_XML_READERS_H
#define QV_RULES_XML_READERS_H

#include <string>

#include "zul/xml.h"

bool read_child_string(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                       std::string& out);
// An optional sign and decimal digits fitting a signed 32-bit integer.
bool read_child_int(const zul::xml::XmlElementPtr& parent, const std::string& tag, int& out);
// A number as a standard stream reads it, or "inf", "infinity", "nan" in any case.
bool read_child_double(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                       double& out);
bool read_child_float(const zul::xml::XmlElementPtr& parent, const std::string& tag, float& out);

bool try_read_child_string(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                           std::string& out);
bool try_read_child_int(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                        int& out);
bool try_read_child_float(const zul::xml::XmlElementPtr& parent, const std::string& tag,
                          float& out);

#endif
