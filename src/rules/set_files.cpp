#include "rules/set_files.h"

#include "app/common/xml_util.h"

zul::xml::SimpleXmlParser skillsets_parser;
zul::xml::SimpleXmlParser effectsets_parser;

zul::xml::XmlElementPtr parse_skillsets_file(zul::xml::SimpleXmlParser& parser) {
    return qvx::RunParser(parser, "assets/balance/skillsets.xml");
}

zul::xml::XmlElementPtr parse_effectsets_file(zul::xml::SimpleXmlParser& parser) {
    return qvx::RunParser(parser, "assets/balance/effectsets.xml");
}
