// The shared set files: the named skill sets and effect sets that races, unit templates and
// army templates refer to. Start-up parses both into the two global parsers, which keep the
// trees for the whole run.
#ifndef QV_RULES_SET_FILES_H
#define QV_RULES_SET_FILES_H

#include "zul/xml.h"

extern zul::xml::SimpleXmlParser skillsets_parser;
extern zul::xml::SimpleXmlParser effectsets_parser;

// The root of "assets/balance/skillsets.xml" (effectsets.xml), parsed into the given parser.
// A missing or unreadable file logs its Error line and gives an empty root; nothing is thrown.
zul::xml::XmlElementPtr parse_skillsets_file(zul::xml::SimpleXmlParser& parser);
zul::xml::XmlElementPtr parse_effectsets_file(zul::xml::SimpleXmlParser& parser);

#endif
