// What an objective's outcome does to the game when the objective ends: pays gold and mana,
// raises units, creates armies, adds or ends objectives, hands armies and sites over, grants
// skills and effects, shows dialogs and messages and gives the army AI commands.
//
// The actions come from a mission file, which is outside input: an action element that cannot
// be carried out (a missing tag, a number that is none, a path that is not plain) is logged at
// Error level and skipped, and the other elements still run.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ai/command_register.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app/common/selection.h"
#include "app/common/turn_services.h"
#include "app/common/xml_util.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/campaign.h"
#include "campaign/hook_params.h"
#include "rules/army_template.h"
#include "rules/set_files.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "sites/static_map_obj.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/split.h"

#include <boost/lexical_cast.hpp>

namespace qvx {
namespace campaign {

namespace {

using Elements = std::vector<zul::xml::XmlElementPtr>;

// Each element in order: the trigger, its Info line, and when triggered the effect; an effect
// that throws is logged and skipped.
void each_triggered(const Elements& elements, int answer, const char* name,
                    const std::function<void(const zul::xml::XmlElementPtr&)>& effect) {
    // The log channel is built once per call from the action's name and is shared by the error
    // lines and the Info line of every element.
    const std::string where = std::string("qvx::campaign::ObjectiveOutcome::") + name;
    for (const zul::xml::XmlElementPtr& element : elements) {
        bool triggered = false;
        try {
            // A token in "opt" that is no number makes is_action_triggered throw; only that
            // element is logged and skipped, and the loop goes on with the next one.
            triggered = is_action_triggered(element, answer);
        } catch (const std::exception& e) {
            ZUL_LOG_ERROR(where.c_str()) << "ObjectiveOutcome::" << name << "() -> bad opt: " << e.what();
            continue;
        }
        // One Info line per element records the answer and the decision, e.g. "opt=2 -> trigger=0"
        // for an element whose "opt" lists only 1 and 3.
        ZUL_LOG_INFO(where.c_str()) << zul::Format("ObjectiveOutcome::%1%(opt=%2%) -> trigger=%3%") % name %
                                           answer % (triggered ? 1 : 0);
        if (!triggered)
            continue;
        try {
            // The effect is caught per element, so one element that fails to apply never keeps the
            // elements after it from running.
            effect(element);
        } catch (const std::exception& e) {
            ZUL_LOG_ERROR(where.c_str()) << "ObjectiveOutcome::" << name << "() -> skipped: " << e.what();
        }
    }
}

// The units in use that carry one of the ids.
std::vector<Unit*> units_with_ids(const std::vector<int>& ids) {
    // The predicate is built once from the ids and then tested against each unit in use, in the
    // order all_units_in_use gives them.
    const actionhook::HasUnitId hasId(ids);
    std::vector<Unit*> found;
    for (Unit* unit : actionhook::all_units_in_use())
        if (hasId(unit))
            found.push_back(unit);
    return found;
}

void experience(const Elements& elements, int answer) {
    each_triggered(elements, answer, "experience", [](const zul::xml::XmlElementPtr& element) {
        std::vector<int> ids;
        // Without unit ids the element does nothing; the Error line names it and the other
        // triggered elements still run.
        if (!actionhook::read_unit_ids_from(element, ids)) {
            ZUL_LOG_ERROR("qvx::campaign::ObjectiveOutcome::experience")
                << "ObjectiveOutcome::experience() -> Missing unit ids!";
            return;
        }
        const std::vector<Unit*> units = units_with_ids(ids);
        if (units.empty()) {
            ZUL_LOG_WARNING("qvx::campaign::ObjectiveOutcome::experience")
                << "ObjectiveOutcome::experience() -> No units with found with such ids!";
            return;
        }
        // Each amount starts at 0 and stays 0 when its child is missing, so an element with only
        // <hp>5</hp> raises maxHitPoints by 5 and leaves energy and moves alone.
        int hp = 0;
        int ep = 0;
        int mp = 0;
        try_read_child_int(element, "hp", hp);
        try_read_child_int(element, "ep", ep);
        try_read_child_int(element, "mp", mp);
        for (Unit* unit : units) {
            // Only the maxima and the moves are raised here; the units' present hit points and
            // energy are not touched.
            unit->maxEnergy += ep;
            unit->maxHitPoints += hp;
            unit->moves += mp;
        }
    });
}

void resource(const Elements& elements, int answer, int target) {
    each_triggered(elements, answer, "resource", [target](const zul::xml::XmlElementPtr& element) {
        // A target of -1 pays whoever is the current player when the outcome runs; any other value
        // is looked up as a player id, and an unknown id skips the element.
        Player* paid = target == -1 ? current_player : PlayerUtil::getPlayerById(target);
        if (paid == nullptr) {
            ZUL_LOG_WARNING("qvx::campaign::ObjectiveOutcome::resource")
                << "ObjectiveOutcome::resource() -> no player " << target << " to pay: skipped";
            return;
        }
        // Each amount is reset to 0 and added only when its own child reads, so a gold value is
        // never paid again as mana.
        int amount = 0;
        if (try_read_child_int(element, "gold", amount))
            paid->setGold(paid->getGold() + static_cast<float>(amount));
        amount = 0;
        if (try_read_child_int(element, "mana", amount))
            paid->setMana(paid->getMana() + static_cast<float>(amount));
    });
}

void army(const Elements& elements, int answer) {
    each_triggered(elements, answer, "army", [](const zul::xml::XmlElementPtr& element) {
        // The element itself is handed over as the root of army templates, read against the
        // difficulty of the game-play settings.
        load_army_templates_from_root(element, &GamePlaySettings::instance.difficulty);
    });
}

void structure(const Elements& elements, int answer) {
    // Structure elements are only checked and logged as triggered; their effect does nothing.
    each_triggered(elements, answer, "structure", [](const zul::xml::XmlElementPtr&) {});
}

void objectives_action(const Elements& elements, int answer) {
    each_triggered(elements, answer, "objective", [](const zul::xml::XmlElementPtr& element) {
        Campaign& campaign = game_campaign();
        std::vector<zul::xml::XmlElementPtr> children;
        // The children are handled in document order, and a tag that is none of objective, file,
        // cancel or complete is passed over.
        element->getChildren(children);
        for (const zul::xml::XmlElementPtr& child : children) {
            if (is_xml_tag("objective", child)) {
                campaign.addObjective(campaign.readObjective(child));
            } else if (is_xml_tag("file", child)) {
                const std::string path = child->getText();
                // A file path that is not plain and relative is refused for this child only; the
                // later children of the same element still run.
                if (!is_plain_relative_path(path)) {
                    ZUL_LOG_ERROR("qvx::campaign::ObjectiveOutcome::objective")
                        << "ObjectiveOutcome::objective() -> not a plain relative path: " << path;
                    continue;
                }
                // Every objective the file holds is added, in the order readObjectivesFile returns
                // them.
                for (const ObjectivePtr& read : campaign.readObjectivesFile(path))
                    campaign.addObjective(read);
            } else if (is_xml_tag("cancel", child) || is_xml_tag("complete", child)) {
                // "cancel" and "complete" take the same path: the objective of that player and id
                // is forced to end, with "result" choosing success; false ends it as failed, as
                // complete_quest does.
                int id = 0;
                int player = 0;
                bool result = false;
                read_child_int(child, "id", id);
                read_child_int(child, "player", player);
                read_child_bool(child, "result", result);
                actionhook::force_complete_objective(player, id, result);
            }
        }
    });
}

// Both the army and the player must exist; a missing player id from the mission file ends in this
// warning rather than a null owner.
void force_transfer(Army* army, Player* player, bool commandable) {
    if (army == nullptr || player == nullptr) {
        ZUL_LOG_WARNING("qvx::campaign::force_transfer_helper") << "force_transfer_helper() army or player not found!";
        return;
    }
    army->setOwner(player);
    army->commandable = commandable;
    // An army handed to another owner is taken out of the selection so the interface does not keep
    // acting on it.
    if (selected_army == army)
        clear_selection();
}

// The site overload keeps the same null check and the same log text, army wording included, but
// has no commandable flag or selection to update.
void force_transfer(StaticMapObj* site, Player* player) {
    if (site == nullptr || player == nullptr) {
        ZUL_LOG_WARNING("qvx::campaign::force_transfer_helper") << "force_transfer_helper() army or player not found!";
        return;
    }
    site->setOwner(player);
}

void transfer(const Elements& elements, int answer) {
    each_triggered(elements, answer, "transfer", [](const zul::xml::XmlElementPtr& element) {
        const char* const where = "qvx::campaign::ObjectiveOutcome::transfer";
        // All army transfers of an element run before its structure transfers, and each child is
        // found by its cell rather than by an id.
        for (const zul::xml::XmlElementPtr& child : element->find_children("army")) {
            int to = 0;
            zul::Point cell;
            bool command = true;
            // read_transfer_from fills the new owner, the cell and the command flag; "command"
            // stays true when the child does not set it. A child it cannot read is logged at Info
            // level only.
            if (!actionhook::read_transfer_from(child, to, cell, command)) {
                ZUL_LOG_INFO(where) << "ObjectiveOutcome::transferArmy() -> position tag not found!";
                continue;
            }
            Army* found = Army::getItemAt(cell.x, cell.y);
            if (found == nullptr) {
                ZUL_LOG_WARNING(where) << zul::Format("ObjectiveOutcome::transferArmy() army not found at (%1%, %2%)") %
                                              cell.x % cell.y;
                continue;
            }
            // An unknown owner id gives null here, which force_transfer logs and skips.
            force_transfer(found, PlayerUtil::getPlayerById(to), command);
        }
        for (const zul::xml::XmlElementPtr& child : element->find_children("structure")) {
            int to = 0;
            zul::Point cell;
            bool command = true;
            if (!actionhook::read_transfer_from(child, to, cell, command)) {
                ZUL_LOG_INFO(where) << "ObjectiveOutcome::transferStructure() -> position tag not found!";
                continue;
            }
            StaticMapObj* site = get_static_obj_at(cell.x, cell.y);
            if (site == nullptr) {
                ZUL_LOG_WARNING(where) << zul::Format(
                                              "ObjectiveOutcome::transferStructure() structure not found at (%1%, %2%)") %
                                              cell.x % cell.y;
                continue;
            }
            force_transfer(site, PlayerUtil::getPlayerById(to));
        }
    });
}

// The units the objective's hook parameters name (in use), for the action of the name; false
// without a unit list there (nothing is logged) or when no unit carries its ids (one Info line).
bool hook_units(const Objective& objective, const char* name, std::vector<Unit*>& units) {
    // The units come from the objective's own hook parameters, not from the action element, so
    // every triggered skillset or effectset element applies to the same units.
    std::vector<int> ids;
    if (!actionhook::read_unit_ids_from(parse_xml_text(objective.hookParams), ids))
        return false;
    units = units_with_ids(ids);
    if (units.empty()) {
        const std::string where = std::string("qvx::campaign::ObjectiveOutcome::") + name;
        ZUL_LOG_INFO(where.c_str()) << "ObjectiveOutcome::" << name << "() -> units with supplied ids not found!";
        return false;
    }
    return true;
}

void skillset(const Elements& elements, int answer, const Objective& objective) {
    std::vector<Unit*> units;
    // The units are looked up before any element is checked; with none found, no element of this
    // kind runs and no trigger line is logged.
    if (!hook_units(objective, "skillset", units))
        return;
    each_triggered(elements, answer, "skillset", [&units](const zul::xml::XmlElementPtr& element) {
        SkillStateList list;
        // The element's skill sets are resolved against the loaded skill-set definitions, and each
        // entry is added to every unit.
        xmlloaders::load_skillsets(element, skillsets_parser.getRoot(), list);
        for (Unit* unit : units)
            for (const SkillStateData& entry : list)
                unit->addSkill(entry.skillId, entry.level, false, "");
    });
}

void effectset(const Elements& elements, int answer, const Objective& objective) {
    std::vector<Unit*> units;
    if (!hook_units(objective, "effectset", units))
        return;
    each_triggered(elements, answer, "effectset", [&units](const zul::xml::XmlElementPtr& element) {
        EffectStateList list;
        // The element's effect sets are resolved against the loaded effect-set definitions; the
        // whole list is applied to each unit.
        xmlloaders::load_effectsets(element, effectsets_parser.getRoot(), list);
        for (Unit* unit : units)
            unit->applyEffectSet(list);
    });
}

void dialog(const Elements& elements, int answer) {
    each_triggered(elements, answer, "dialog", [](const zul::xml::XmlElementPtr& element) {
        std::string title;
        std::string text;
        std::string img;
        std::string config;
        try_read_child_string(element, "title", title);
        try_read_child_string(element, "text", text);
        try_read_child_string(element, "img", img);
        try_read_child_string(element, "dialogConfig", config);
        // Missing children stay empty strings; only a "dialogConfig" of exactly "eLarge" selects
        // size 1, any other value 0.
        launch_objective_message(title, text, parse_dialog_picture(img), config == "eLarge" ? 1 : 0);
    });
}

void message(const Elements& elements, int answer) {
    each_triggered(elements, answer, "message", [](const zul::xml::XmlElementPtr& element) {
        std::string text;
        // The text goes to the message log as it stands.
        read_child_string(element, "text", text);
        Msg::post(text);
    });
}

void aicommands(const Elements& elements, int answer) {
    each_triggered(elements, answer, "aicommands", [](const zul::xml::XmlElementPtr& element) {
        // The element is handed whole to the shared AI command register.
        ai::CommandRegister::instance().readFrom(element);
    });
}

}  // namespace

// An answer below 0 means no question was asked, so every element runs. An element without "opt"
// runs for any answer; otherwise "opt" is a space-separated id list, e.g. "1 3" runs for answer 3
// and not for 2.
bool is_action_triggered(const zul::xml::XmlElementPtr& element, int answer) {
    if (answer < 0)
        return true;
    std::string opt;
    if (!try_read_child_string(element, "opt", opt))
        return true;
    std::vector<std::string> ids;
    zul::split(opt, ' ', ids);
    for (const std::string& id : ids)
        if (boost::lexical_cast<int>(id) == answer)
            return true;
    return false;
}

// A null element leaves the question as it was. Ids and texts go into two vectors kept at the same
// index, and a second call appends to them rather than replacing them.
void OutcomeQuestion::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    read_child_string(element, "text", text);
    for (const zul::xml::XmlElementPtr& option : element->find_children("opt")) {
        int id = 0;
        std::string optionText;
        read_child_int(option, "id", id);
        read_child_string(option, "text", optionText);
        optionIds.push_back(id);
        optionTexts.push_back(optionText);
    }
}

// No options or no text answers -1, so every action runs. The id of the chosen option is returned,
// not its index: with ids 5 and 7 and the second picked, the answer is 7.
int OutcomeQuestion::ask() const {
    if (optionTexts.empty() || text.empty())
        return -1;
    int index = play_screen().askQuestion(text, optionTexts);
    if (index < 0 || index >= static_cast<int>(optionTexts.size())) {
        ZUL_LOG_WARNING("qvx::campaign::OutcomeQuestion::ask")
            << "the answer " << index << " is none of the " << optionTexts.size() << ": the first taken";
        // An index outside the options falls back to the first option instead of reading past the
        // vectors.
        index = 0;
    }
    Msg::post(optionTexts[static_cast<std::size_t>(index)]);
    return optionIds[static_cast<std::size_t>(index)];
}

int ObjectiveOutcome::askQuestion() const {
    // The question text is parsed anew on each call; text that gives no root answers -1, the same
    // as having no question.
    const zul::xml::XmlElementPtr root = parse_xml_text(question);
    if (!root)
        return -1;
    OutcomeQuestion asked;
    asked.readFrom(root);
    return asked.ask();
}

void ObjectiveOutcome::apply(Objective& objective, bool success) const {
    // eObjOutcomeCond_Any runs on both results; Success and Fail run only when the objective's
    // result matches.
    const bool runs = condition == eObjOutcomeCond_Any || (condition == eObjOutcomeCond_Success && success) ||
                      (condition == eObjOutcomeCond_Fail && !success);
    if (!runs)
        return;
    const char* const where = "qvx::campaign::ObjectiveOutcome::apply";
    // When the question fails to read, the answer stays -1 and every action runs whatever its
    // "opt" says.
    int answer = -1;
    try {
        answer = askQuestion();
    } catch (const std::exception& e) {
        ZUL_LOG_ERROR(where) << "ObjectiveOutcome::apply() -> the question does not read: " << e.what();
    }
    // With no actions root nothing is applied, but the question has already been asked.
    const zul::xml::XmlElementPtr root = parse_xml_text(actions);
    if (!root) {
        ZUL_LOG_INFO(where) << "ObjectiveOutcome::apply() error, no parameters!";
        return;
    }
    ZUL_LOG_INFO(where) << "ObjectiveOutcome::apply() node - " << root->getTagName();
    // Only direct children of the root with each tag are taken. The fixed order below means, e.g.,
    // transfers happen before skillsets and effectsets are granted, and dialogs show after every
    // change.
    const auto kind = [&root](const char* tag) { return root->find_children(tag); };
    experience(kind("experience"), answer);
    resource(kind("resources"), answer, target);
    army(kind("armies"), answer);
    structure(kind("structures"), answer);
    objectives_action(kind("objectives"), answer);
    transfer(kind("transfer"), answer);
    skillset(kind("skillsets"), answer, objective);
    effectset(kind("effectsets"), answer, objective);
    dialog(kind("dialog"), answer);
    message(kind("msg"), answer);
    aicommands(kind("aicommands"), answer);
}

}  // namespace campaign
}  // namespace qvx
