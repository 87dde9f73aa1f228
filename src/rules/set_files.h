// The shared set files: the named skill sets and effect sets that races, unit templates and
// army templates refer to. Start-up parses both into the two global parsers, which keep the
// trees for the whole run.
//
// A set definition is a child of the file's root whose tag name is the set's name (matched
// without regard to case; the first definition of a name counts). It may include other sets
// ("skillset" / "effectset" holding a set name), add entries ("skill" / "effect") and remove
// entries ("noskill" / "noeffect"). A reference to sets is a "skillsets" ("effectsets")
// element whose "skillset" ("effectset") children each name one set.
//
// Expanding a set appends, in this order: its included sets (each completely, recursively),
// its own entries in document order, and then its removals, each of which erases every entry
// with its id from the whole list being built (also entries that were there before the call).
// Entries are never merged: a skill two included sets both add stands twice.
//
//     qvx::SkillStateList skills;
//     xmlloaders::load_skillsets(race->findChild("skillsets"), skillsets_root, skills);
#ifndef QV_RULES_SET_FILES_H
#define QV_RULES_SET_FILES_H

#include <vector>

#include "rules/effect_state.h"
#include "rules/skill_state.h"
#include "zul/xml.h"

namespace qvx {
using SkillStateList = std::vector<SkillStateData>;
using EffectStateList = std::vector<EffectStateData>;
}  // namespace qvx

extern zul::xml::SimpleXmlParser skillsets_parser;
extern zul::xml::SimpleXmlParser effectsets_parser;

// The root of "assets/balance/skillsets.xml" (effectsets.xml), parsed into the given parser.
// A missing or unreadable file logs its Error line and gives an empty root, and the parser
// then holds no tree (also none of an earlier reading); nothing is thrown.
zul::xml::XmlElementPtr parse_skillsets_file(zul::xml::SimpleXmlParser& parser);
zul::xml::XmlElementPtr parse_effectsets_file(zul::xml::SimpleXmlParser& parser);

namespace xmlloaders {

// Appends the sets named by the "skillset" children of a "skillsets" element, in order. An
// empty element pointer adds nothing and logs nothing.
void load_skillsets(const zul::xml::XmlElementPtr& skillsets, const zul::xml::XmlElementPtr& root,
                    qvx::SkillStateList& list);
// Appends the set named by the text of one "skillset" element (the text is taken whole: blanks
// around the name make another name). A name that root does not define, or an empty root,
// adds nothing. A set that includes itself, directly or through others, is refused with an
// Error line where the loop closes; the rest of the expansion goes on. An entry with a missing
// or unknown "id" throws as SkillStateData::readFrom does.
void load_skillset(const zul::xml::XmlElementPtr& skillset, const zul::xml::XmlElementPtr& root,
                   qvx::SkillStateList& list);

// The same for effect sets: "effectsets", "effectset", "effect" and "noeffect".
void load_effectsets(const zul::xml::XmlElementPtr& effectsets,
                     const zul::xml::XmlElementPtr& root, qvx::EffectStateList& list);
void load_effectset(const zul::xml::XmlElementPtr& effectset, const zul::xml::XmlElementPtr& root,
                    qvx::EffectStateList& list);

}  // namespace xmlloaders

#endif
