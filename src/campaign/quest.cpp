/*
 * Makes quests: a template file is loaded, filled by a QuestCreator for one hero, trimmed, parsed
 * with the parser's output held back, and read as one objective of the running campaign, which is
 * then added and announced. Each failing step answers null before anything is added, so a bad
 * template leaves the campaign's objectives as they were. The other functions look up and
 * force-end quest objectives by player and id, give units campaign ids, and check or clean text
 * meant for templates.
 */
#include "campaign/quest.h"

#include <cctype>
#include <exception>

#include "app/common/turn_services.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "zul/dir.h"
#include "zul/log.h"
#include "zul/xml.h"
#include "zul/xml_rules.h"

namespace qvx {
namespace quest {

namespace {
// The characters trimmed from both ends of a filled template.
const char* const kWhiteSpace = " \t\r\n";
}  // namespace

std::shared_ptr<campaign::Objective> create_quest(Unit* hero, const std::string& path,
                                                  QuestCreator& creator) {
    zul::dir::ReadOnlyFile file(path);
    // A file that does not load answers null without a log line.
    if (!file.load())
        return nullptr;
    std::string text = file.text();
    if (!creator.customize(text, hero)) {
        ZUL_LOG_WARNING("qvx::quest::create_quest")
            << "create_quest() -> Could not customize quest '" << path << "'";
        return nullptr;
    }
    // Editors end a file with a line break; the parser takes text after the last tag for a
    // fault, so the white space around the template goes.
    const std::string::size_type first = text.find_first_not_of(kWhiteSpace);
    // E.g. "\n<objective>...</objective>\n" keeps the text from the first '<' to the last '>';
    // text that is only white space becomes empty, which the parse check then refuses.
    text = first == std::string::npos
               ? std::string()
               : text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    zul::xml::SimpleXmlParser parser;
    zul::xml::QuietParsing quiet;
    parser.parse(text);
    if (quiet.failed() || !parser.getRoot()) {
        ZUL_LOG_WARNING("qvx::quest::create_quest")
            << "create_quest() -> quest '" << path << "' is no well-formed XML once filled in";
        return nullptr;
    }
    std::shared_ptr<campaign::Objective> objective;
    try {
        // The objective is read before anything is added, so a template that throws here adds
        // nothing.
        objective = game_campaign().readObjective(parser.getRoot());
    } catch (const std::exception& error) {
        ZUL_LOG_WARNING("qvx::quest::create_quest")
            << "create_quest() -> quest '" << path << "' is no objective: " << error.what();
        return nullptr;
    }
    game_campaign().addObjective(objective);
    launch_objective_message(objective->getName(), objective->getDescription(),
                             campaign::parse_dialog_picture("campaign|humanherodesc"));
    return objective;
}

bool has_quest(int player, int objectiveId) {
    std::vector<campaign::ObjectivePtr> open;
    // Only the player's open objectives are searched, so an objective that has already ended
    // answers false.
    game_campaign().getPlayerObjectives(player, open);
    for (const campaign::ObjectivePtr& objective : open)
        if (objective->getId() == objectiveId)
            return true;
    return false;
}

void complete_quest(int player, int objectiveId) {
    // The outcome passed is always failure, whatever the quest's state.
    actionhook::force_complete_objective(player, objectiveId, false);
}

int get_unit_id(Unit* unit) {
    if (unit == nullptr)
        return 0;
    return game_campaign().assignUnitId(*unit);
}

std::string strip_markup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '<' && c != '>' && c != '&')
            out += c;
    return out;
}

// E.g. with highest 8, "%1% and %9%" answers false at %9%, and "%0%" and "%123%" are refused too.
bool placeholders_within(const std::string& text, int highest) {
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        std::string::size_type end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // A '%' with no digits, or digits with no closing '%', is plain text. Both characters of
        // "%%" are skipped, so in "%%1%" the second '%' does not open "%1%".
        if (end == i + 1 || end >= text.size() || text[end] != '%') {
            if (end == i + 1 && end < text.size() && text[end] == '%')
                ++i;  // "%%" stands for '%'
            continue;
        }
        const std::string digits = text.substr(i + 1, end - i - 1);
        // The length test runs first, so stoi only ever sees one or two digits and cannot
        // overflow.
        if (digits.size() > 2 || std::stoi(digits) < 1 || std::stoi(digits) > highest)
            return false;
        // Moving to the closing '%' keeps it from opening another placeholder: "%1%2%" yields %1%
        // followed by plain "2%".
        i = end;
    }
    return true;
}

}  // namespace quest
}  // namespace qvx
