// The play screen's reference pages: the controls help ("Controls" in the "Help" menu), read
// from "assets/help/controls.xml", and the skill browser ("Skills").
//
// The help file: a root of any name holding "text" (the help text, shown as it stands, line
// breaks included) and optionally "pics", whose "pic" children each name one picture as
// datafile + "|" + object ("help|help_map"); the dialog shows one picture a page of the text.
//
//     <help>
//       <text>Keys ...</text>
//       <pics><pic>help|help_map</pic><pic>help|help_stack</pic></pics>
//     </help>
#ifndef QV_APP_COMMON_HELP_PAGES_H
#define QV_APP_COMMON_HELP_PAGES_H

#include <string>
#include <vector>

#include "zul/xml.h"

namespace qvx {
class Skill;
}

// One picture of the help pages: an object of a datafile known to the resource manager.
struct HelpPicture {
    std::string datafile;
    std::string object;
};

struct HelpPages {
    std::string text;
    std::vector<HelpPicture> pictures;
};

// The help file.
extern const char* const controls_help_file;

// The pages of a help file's root: its "text" (empty without one) and, in order, every "pic"
// of its "pics" that splits into exactly two parts at "|"; the others are left out. Nothing
// for no root.
HelpPages read_help_pages(const zul::xml::XmlElementPtr& root);
// The same from a file; a missing or broken file gives empty pages (the parser's Error line).
HelpPages load_help_pages(const std::string& path = controls_help_file);
// "Controls": the help pages in the picture message with pages (untitled, the normal size).
void show_controls_help();

// The skills of the rules data that the player may see, sorted by name.
std::vector<const qvx::Skill*> visible_skills_by_name();
// What the skill browser says of a skill: its description, then its cooldown, energy and move
// costs and its kind ("Global"/"Battle", "User Activated"/"Passive", "Not Stackable"/"Stackable").
std::string skill_info_text(const qvx::Skill& skill);
// "Skills": the list "Skill info" of the visible skills; each skill picked is explained in a
// picture message titled with its name, then the list comes back at the same entry and scroll
// position, until the player closes it.
void show_skill_info();

#endif
