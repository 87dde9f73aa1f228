// Reading and writing the game's XML files: a file or a text to its root element, required
// children, tag tests and writing one value into a tree (options and profiles are saved so).
#ifndef QV_APP_COMMON_XML_UTIL_H
#define QV_APP_COMMON_XML_UTIL_H

#include <string>

#include "zul/xml.h"

namespace qvx {

// The root element of the file at path, parsed with the caller's parser (which keeps its
// results until it is reused). Never throws for a missing or unparsable file: it logs an Error
// line naming the path and returns an empty pointer.
zul::xml::XmlElementPtr RunParser(zul::xml::SimpleXmlParser& parser, const char* path);

// The root element of the file at path, for a document that is saved back into the same file:
// the text the document would write must read back as itself. A file whose elements are left
// open or closed out of order, or whose text the writer would give back changed, would
// otherwise be saved broken. Throws QuorvaneExceptionBase: path + " not found!" for a missing
// or unparsable file, path + ": its elements are not closed in order" for one that does not
// read back. The parser then holds the text as it will be written.
zul::xml::XmlElementPtr read_document_for_saving(zul::xml::SimpleXmlParser& parser, const std::string& path);

// Writes value as the text of element's child called tag (found without regard to case),
// appending a new child "<tag>value</tag>" when there is none. The value goes in unescaped.
// An empty element only logs an Error line.
void write_xml_value(zul::xml::XmlElementPtr element, const std::string& tag,
                     const std::string& value);

}  // namespace qvx

// The root element of an XML text, parsed with a parser of its own; empty when there is none.
// Logs nothing.
zul::xml::XmlElementPtr parse_xml_text(const std::string& text);

// The first child of parent called tag (without regard to case). Throws
// qvx::XmlTagNoFoundException ("<tag> not found in <parent's tag name>") when there is none or
// when parent is empty.
zul::xml::XmlElementPtr get_required_xml_child(const zul::xml::XmlElementPtr& parent,
                                               const std::string& tag);

// The first child of parent called tag (without regard to case), appended empty
// ("<tag></tag>") when there is none. For the files the game saves into the document it read.
zul::xml::XmlElementPtr get_or_add_xml_child(const zul::xml::XmlElementPtr& parent,
                                             const std::string& tag);

// Whether element is there and has a child called tag (without regard to case).
bool xml_has_child(const zul::xml::XmlElementPtr& element, const std::string& tag);

// Whether element is there and its tag name equals name without regard to case.
bool is_xml_tag(const std::string& name, zul::xml::XmlElementPtr element);

#endif
