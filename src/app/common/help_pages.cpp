/*
 * Reads the controls help from its XML file into text and pictures and shows them as a paged
 * picture message; also runs the skill browser, a loop that lists the visible skills and explains
 * each one picked.
 */
#include "app/common/help_pages.h"

#include <algorithm>

#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/xml_util.h"
#include "rules/skill.h"

const char* const controls_help_file = "assets/help/controls.xml";

namespace {

// "datafile|object" into its two parts; false for any other number of parts or an empty one.
bool split_picture_name(const std::string& entry, HelpPicture& picture) {
    // Exactly one bar is accepted: "a|b" splits, while "ab" and "a|b|c" are refused; "|b" passes
    // this search but fails the emptiness check below.
    const std::string::size_type bar = entry.find('|');
    if (bar == std::string::npos || entry.find('|', bar + 1) != std::string::npos)
        return false;
    picture.datafile = entry.substr(0, bar);
    picture.object = entry.substr(bar + 1);
    return !picture.datafile.empty() && !picture.object.empty();
}

}  // namespace

HelpPages read_help_pages(const zul::xml::XmlElementPtr& root) {
    HelpPages pages;
    if (!root)
        return pages;
    if (const zul::xml::XmlElementPtr text = root->findChild("text"))
        pages.text = text->getText();
    if (const zul::xml::XmlElementPtr pics = root->findChild("pics"))
        for (const zul::xml::XmlElementPtr& pic : pics->find_children("pic")) {
            HelpPicture picture;
            if (split_picture_name(pic->getText(), picture))
                pages.pictures.push_back(picture);
        }
    return pages;
}

HelpPages load_help_pages(const std::string& path) {
    zul::xml::SimpleXmlParser parser;
    // A null root from the parser reaches read_help_pages' early return and yields empty pages.
    return read_help_pages(qvx::RunParser(parser, path.c_str()));
}

void show_controls_help() {
    const HelpPages pages = load_help_pages();
    std::vector<qvx::DialogPicture> pictures;
    for (const HelpPicture& picture : pages.pictures)
        pictures.emplace_back(qvx::pictures().getResourcePicture(picture.datafile, picture.object), false);
    qvx::play_screen().pictureMessageWithImages("", pages.text, pictures, 0);
}

std::vector<const qvx::Skill*> visible_skills_by_name() {
    std::vector<const qvx::Skill*> skills;
    for (const qvx::Skill* skill : all_skills_by_name())
        if (skill->visible)
            skills.push_back(skill);
    return skills;
}

// The three costs are turned to text with std::to_string, and describe() supplies the closing line
// of the skill's kind.
std::string skill_info_text(const qvx::Skill& skill) {
    return skill.description + "\n \n Cooldown: " + std::to_string(skill.cooldown) +
           "\n Energy: " + std::to_string(skill.epCost) + "\n Moves: " + std::to_string(skill.mpCost) +
           "\n " + skill.describe();
}

void show_skill_info() {
    const std::vector<const qvx::Skill*> skills = visible_skills_by_name();
    std::vector<std::string> names;
    names.reserve(skills.size());
    for (const qvx::Skill* skill : skills)
        names.push_back(skill->name);
    // Both values carry over between rounds, so each reopening of the list gets the last pick and
    // scroll row; entry starts at -1 before any pick.
    int entry = -1;
    int firstVisibleRow = 0;
    while (true) {
        entry = launch_list_control_dialog("Skill info", names, true, entry, &firstVisibleRow);
        // Any index outside the skill list, a negative one included, ends the browser.
        if (entry < 0 || entry >= static_cast<int>(skills.size()))
            return;
        const qvx::Skill& skill = *skills[entry];
        qvx::play_screen().pictureMessage(skill.name, skill_info_text(skill), qvx::DialogPicture(), 0);
    }
}
