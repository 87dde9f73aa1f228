/*
 * Keeps the two global set-file parsers and expands named skill and effect sets into entry lists.
 * The parse functions fill a parser at start-up and return its root. The four xmlloaders entry
 * points then take a reference element and that root and hand over to expand_set_list or
 * expand_set, one template serving both kinds, with its tag words and log names taken from a
 * SetKind. expand_set recurses through included sets, carrying a path of the definitions being
 * expanded so that a loop is cut where it closes; it then adds its own entries and applies its
 * removals to the list.
 */
#include "rules/set_files.h"

#include <algorithm>
#include <string>

#include "app/common/xml_util.h"
#include "zul/format.h"
#include "zul/log.h"

zul::xml::SimpleXmlParser skillsets_parser;
zul::xml::SimpleXmlParser effectsets_parser;

namespace {

// RunParser leaves the parser alone when the file cannot be read: the tree of an earlier
// reading is dropped first, so that the parser holds what the file holds now.
zul::xml::XmlElementPtr parse_set_file(zul::xml::SimpleXmlParser& parser, const char* path) {
    parser.parse(std::string());
    return qvx::RunParser(parser, path);
}

}  // namespace

zul::xml::XmlElementPtr parse_skillsets_file(zul::xml::SimpleXmlParser& parser) {
    return parse_set_file(parser, "assets/balance/skillsets.xml");
}

zul::xml::XmlElementPtr parse_effectsets_file(zul::xml::SimpleXmlParser& parser) {
    return parse_set_file(parser, "assets/balance/effectsets.xml");
}

namespace {

using zul::xml::XmlElement;
using zul::xml::XmlElementPtr;

// The words and log names of one kind of set file.
struct SetKind {
    const char* include;     // "skillset"
    const char* add;         // "skill"
    const char* remove;      // "noskill"
    const char* setsLogger;  // function name of the reference list's Info line
    const char* setsLine;
    const char* setLogger;   // function name of one set's lines
    const char* setLine;
};

const SetKind skill_kind = {"skillset",
                            "skill",
                            "noskill",
                            "xmlloaders::load_skillsets",
                            "load_skillsets()",
                            "xmlloaders::load_skillset",
                            "load_skillset() - "};
const SetKind effect_kind = {"effectset",
                             "effect",
                             "noeffect",
                             "xmlloaders::load_effectsets",
                             "load_effectsets()",
                             "xmlloaders::load_effectset",
                             "load_effectset() - "};

// Removals compare ids through these overloads, so one template serves both skill and effect
// entries.
int entry_id(const qvx::SkillStateData& entry) { return entry.skillId; }
int entry_id(const qvx::EffectStateData& entry) { return entry.effectId; }

// Expands one set reference. path holds the definitions being expanded, outermost first: a
// definition already on it would include itself without end, so it is refused.
template <class Entry>
void expand_set(const SetKind& kind, const XmlElementPtr& reference, const XmlElementPtr& root,
                std::vector<Entry>& list, std::vector<const XmlElement*>& path) {
    // A null reference returns before logging; a name with no definition is still logged.
    if (!reference)
        return;
    const std::string name = reference->getText();
    const XmlElementPtr definition = root ? root->findChild(name) : XmlElementPtr();
    ZUL_LOG_INFO(kind.setLogger) << kind.setLine << name;
    if (!definition)
        return;
    // Definitions are compared by element identity; e.g. if A includes B and B includes A,
    // expanding A reaches A again through B, that inclusion is refused, and B's and A's own
    // entries are still added.
    if (std::find(path.begin(), path.end(), definition.get()) != path.end()) {
        ZUL_LOG_ERROR(kind.setLogger)
            << zul::Format("set '%1%' includes itself; the inclusion is ignored") % name;
        return;
    }

    path.push_back(definition.get());
    for (const XmlElementPtr& included : definition->find_children(kind.include))
        expand_set(kind, included, root, list, path);
    // The definition leaves the path once its inclusions are done, so two sibling sets that both
    // include C each expand C, adding its entries twice, and no loop is reported.
    path.pop_back();

    for (const XmlElementPtr& element : definition->find_children(kind.add)) {
        Entry entry;
        entry.readFrom(element);
        list.push_back(entry);
    }
    // Removals run after this set's own additions and erase matching ids from the whole list,
    // including entries from earlier calls; e.g. [3, 3, 5] with noskill 3 becomes [5].
    for (const XmlElementPtr& element : definition->find_children(kind.remove)) {
        Entry removal;
        removal.readFrom(element);
        const int id = entry_id(removal);
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [id](const Entry& entry) { return entry_id(entry) == id; }),
                   list.end());
    }
}

template <class Entry>
void expand_set_list(const SetKind& kind, const XmlElementPtr& references,
                     const XmlElementPtr& root, std::vector<Entry>& list) {
    if (!references)
        return;
    ZUL_LOG_INFO(kind.setsLogger) << kind.setsLine;
    for (const XmlElementPtr& reference : references->find_children(kind.include)) {
        // Each top-level reference starts with an empty path, so only loops within one expansion
        // are caught.
        std::vector<const XmlElement*> path;
        expand_set(kind, reference, root, list, path);
    }
}

}  // namespace

namespace xmlloaders {

void load_skillsets(const XmlElementPtr& skillsets, const XmlElementPtr& root,
                    qvx::SkillStateList& list) {
    expand_set_list(skill_kind, skillsets, root, list);
}

void load_skillset(const XmlElementPtr& skillset, const XmlElementPtr& root,
                   qvx::SkillStateList& list) {
    std::vector<const XmlElement*> path;
    expand_set(skill_kind, skillset, root, list, path);
}

void load_effectsets(const XmlElementPtr& effectsets, const XmlElementPtr& root,
                     qvx::EffectStateList& list) {
    expand_set_list(effect_kind, effectsets, root, list);
}

void load_effectset(const XmlElementPtr& effectset, const XmlElementPtr& root,
                    qvx::EffectStateList& list) {
    std::vector<const XmlElement*> path;
    expand_set(effect_kind, effectset, root, list, path);
}

}  // namespace xmlloaders
