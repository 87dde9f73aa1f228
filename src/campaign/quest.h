// Quests: campaign objectives that a site makes on the spot for a hero from a template file
// (assets/quests/*.quest). The site's creator fills the template's placeholders %1% to %8%; the
// text is read as one objective of the running game's campaign and announced. The site keeps
// the objective's id to ask whether the quest still runs and to end it.
//
// Quest templates are outside input: a template that cannot be read, filled or read as an
// objective gives no quest (null) and changes no objective of the campaign.
#ifndef QV_CAMPAIGN_QUEST_H
#define QV_CAMPAIGN_QUEST_H

#include <memory>
#include <string>

class Unit;

namespace qvx {
namespace campaign {
class Objective;
}  // namespace campaign

namespace quest {

// Fills a quest template for one hero; made for one quest and dropped after it.
class QuestCreator {
public:
    virtual ~QuestCreator() = default;
    // Replaces text by the filled template and answers true, or answers false and leaves text.
    virtual bool customize(std::string& text, Unit* hero) = 0;
};

// The new objective, added to the campaign and shown in the objective message with the picture
// "campaign|humanherodesc"; null when the file does not open (nothing shown), the creator
// refuses, the filled text (white space around it dropped) is no well-formed XML or no
// objective (a Warning line each; nothing goes to standard output).
std::shared_ptr<campaign::Objective> create_quest(Unit* hero, const std::string& path,
                                                  QuestCreator& creator);
// The player's open objectives include one with that id (never for -1).
bool has_quest(int player, int objectiveId);
// Forces the objective to end (failed): now when the player is the current player, else at
// the start of his next turn.
void complete_quest(int player, int objectiveId);
// The unit's campaign id, given now from the campaign's counter when it has none; 0 for no
// unit.
int get_unit_id(Unit* unit);

// The text without '<', '>' and '&' (a name going into a template: our XML reader decodes no
// entities, so markup characters are dropped rather than escaped).
std::string strip_markup(const std::string& text);
// Every placeholder of the template ("%" digits "%") lies within %1% .. %highest%.
bool placeholders_within(const std::string& text, int highest);

}  // namespace quest
}  // namespace qvx

#endif
