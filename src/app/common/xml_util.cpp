/*
 * Wraps the zul XML parser for the game's files. RunParser turns a file into the root held by the
 * caller's parser. read_document_for_saving builds on RunParser and also demands that the
 * document's written text parse back to the same text. write_xml_value and get_or_add_xml_child
 * change a tree in place. The other helpers find or test children and treat an empty pointer as
 * absent or as an error.
 */
#include "app/common/xml_util.h"

#include "world/exceptions.h"
#include "zul/dir.h"
#include "zul/format.h"
#include "zul/log.h"

namespace qvx {

zul::xml::XmlElementPtr RunParser(zul::xml::SimpleXmlParser& parser, const char* path) {
    ZUL_LOG_INFO("qvx::RunParser") << zul::Format("RunParser() with: %1%") % path;
    zul::dir::ReadOnlyFile file(path);
    if (!file.loaded()) {
        ZUL_LOG_ERROR("qvx::RunParser") << zul::Format("RunParser() failed to read file: %1%") % path;
        // An unreadable file is never parsed, so the parser keeps whatever it held before.
        return zul::xml::XmlElementPtr();
    }
    parser.parse(file.content());
    zul::xml::XmlElementPtr root = parser.getRoot();
    if (!root)
        ZUL_LOG_ERROR("qvx::RunParser")
            << zul::Format("RunParser() failed to get root node for: %1%") % path;
    return root;
}

zul::xml::XmlElementPtr read_document_for_saving(zul::xml::SimpleXmlParser& parser, const std::string& path) {
    if (!RunParser(parser, path.c_str()))
        throw QuorvaneExceptionBase(path + " not found!");
    // The tree is written out, that text is parsed again, and the result is written a second time;
    // the two texts must match. The root returned comes from the re-parsed text.
    const std::string written = parser.toString();
    parser.parse(written);
    const zul::xml::XmlElementPtr root = parser.getRoot();
    if (!root || parser.toString() != written)
        throw QuorvaneExceptionBase(path + ": its elements are not closed in order");
    return root;
}

void write_xml_value(zul::xml::XmlElementPtr element, const std::string& tag,
                     const std::string& value) {
    if (!element) {
        ZUL_LOG_ERROR("qvx::write_xml_value")
            << zul::Format("write_xml_value(tag=%1%) failed - invalid element!") % tag;
        return;
    }
    if (zul::xml::XmlElementPtr child = element->findChild(tag)) {
        child->setText(value);
        return;
    }
    zul::xml::SimpleXmlParser parser;
    // A new child is made by parsing its own text; for example tag "volume" and value "5" give
    // "<volume>5</volume>". If that text yields no root, nothing is appended.
    parser.parse((zul::Format("<%1%>%2%</%1%>") % tag % value).str());
    if (zul::xml::XmlElementPtr child = parser.getRoot())
        element->addChild(child);
}

}  // namespace qvx

zul::xml::XmlElementPtr parse_xml_text(const std::string& text) {
    zul::xml::SimpleXmlParser parser;
    parser.parse(text);
    return parser.getRoot();
}

zul::xml::XmlElementPtr get_or_add_xml_child(const zul::xml::XmlElementPtr& parent,
                                             const std::string& tag) {
    zul::xml::XmlElementPtr child = parent->findChild(tag);
    if (!child) {
        // Appends "<tag></tag>" through write_xml_value, then looks the child up again to return
        // it. parent must not be empty, since findChild is called on it first.
        qvx::write_xml_value(parent, tag, "");
        child = parent->findChild(tag);
    }
    return child;
}

zul::xml::XmlElementPtr get_required_xml_child(const zul::xml::XmlElementPtr& parent,
                                               const std::string& tag) {
    if (!parent)
        throw qvx::XmlTagNoFoundException("", tag);
    zul::xml::XmlElementPtr child = parent->findChild(tag);
    if (!child)
        throw qvx::XmlTagNoFoundException(parent->getTagName(), tag);
    return child;
}

bool xml_has_child(const zul::xml::XmlElementPtr& element, const std::string& tag) {
    return element && element->findChild(tag) != nullptr;
}

bool is_xml_tag(const std::string& name, zul::xml::XmlElementPtr element) {
    return element && zul::xml::tag_names_equal(element->getTagName(), name);
}
