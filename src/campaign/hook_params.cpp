/*
 * Reads a listener's hook-parameter children into unit ids, task-force names, cells, circles and
 * transfer targets, and offers unit filters and progress-text helpers built on them. Each reader
 * tests for its child first, then walks down through get_required_xml_child and the rules' child
 * readers; a missing child, raised as QuorvaneExceptionBase, is logged and turns into false, while
 * a failed number conversion is left to the caller. The unit filters work on Unit::list and the
 * units' unit-id skill, and the progress helpers write and read back a small XML text holding a
 * count and its display string.
 */
#include "campaign/hook_params.h"

#include <algorithm>

#include <boost/lexical_cast.hpp>

#include "app/common/xml_util.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "rules/skill_enums.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "world/map_pos.h"
#include "world/player_holdings.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/split.h"

namespace qvx {
namespace actionhook {

namespace {

// boost::lexical_cast accepts only a text that is wholly one int; an empty item throws
// boost::bad_lexical_cast, which no reader here catches.
int to_int(const std::string& text) { return boost::lexical_cast<int>(text); }

// The text of the "id" child of params' child called tag (both required).
std::string id_text(const zul::xml::XmlElementPtr& params, const char* tag) {
    return get_required_xml_child(get_required_xml_child(params, tag), "id")->getText();
}

void log_caught(const char* where, const std::exception& e) {
    ZUL_LOG_INFO(where) << e.what();
}

// Reads one cell from an element with "x" and "y"; x is kept when y is missing.
void read_cell(const zul::xml::XmlElementPtr& element, zul::Point& cell) {
    read_child_int(element, "x", cell.x);
    read_child_int(element, "y", cell.y);
}

// Appends the ids of one list item: N, or a range A-B of at most kMaxUnitIdRange ids.
void append_id_item(const std::string& item, std::vector<int>& ids) {
    if (item.find('-') == std::string::npos) {
        ids.push_back(to_int(item));
        return;
    }
    std::vector<std::string> ends;
    // A dash marks a range; "1-2-3" splits into three ends and is logged and dropped, while the
    // other items of the list are still read.
    zul::split(item, '-', ends);
    const char* const where = "qvx::actionhook::read_unit_ids_from";
    if (ends.size() != 2) {
        ZUL_LOG_ERROR(where) << "read_unit_ids_from() - failed, invalid range given";
        return;
    }
    // The ends are widened to 64 bits so that last - first + 1 cannot overflow: "7-9" gives 3 and
    // appends 7, 8, 9; "9-7" gives -1, passes, and the loop appends nothing; "1-10001" gives 10001
    // and is refused.
    const std::int64_t first = to_int(ends[0]);
    const std::int64_t last = to_int(ends[1]);
    if (last - first + 1 > kMaxUnitIdRange) {
        ZUL_LOG_ERROR(where) << "read_unit_ids_from() - failed, invalid range given";
        return;
    }
    for (std::int64_t id = first; id <= last; ++id)
        ids.push_back(static_cast<int>(id));
}

// The largest radius an area may have: the map's larger side.
int largest_radius() { return std::max(map_width, map_height); }

}  // namespace

bool read_unit_id_from(const zul::xml::XmlElementPtr& params, int& id) {
    // Checking the child first makes a listener without "unit" answer false without an Info line.
    if (!has_unit_param(params))
        return false;
    try {
        id = to_int(id_text(params, "unit"));
        return true;
    } catch (const QuorvaneExceptionBase& e) {
        log_caught("qvx::actionhook::read_unit_id_from", e);
        return false;
    }
}

bool read_unit_ids_from(const zul::xml::XmlElementPtr& params, std::vector<int>& ids) {
    if (!has_unit_param(params))
        return false;
    std::string text;
    try {
        text = id_text(params, "unit");
    } catch (const QuorvaneExceptionBase& e) {
        log_caught("qvx::actionhook::read_unit_ids_from", e);
        return false;
    }
    std::vector<std::string> items;
    zul::split(text, ' ', items);
    // Items are appended in order, so a throwing item leaves the ids before it already in ids.
    for (const std::string& item : items)
        append_id_item(item, ids);
    return true;
}

bool read_taskforce_id_from(const zul::xml::XmlElementPtr& params, std::string& name) {
    if (!has_taskforce_param(params))
        return false;
    try {
        name = id_text(params, "taskforce");
        return true;
    } catch (const QuorvaneExceptionBase& e) {
        log_caught("qvx::actionhook::read_taskforce_id_from", e);
        return false;
    }
}

bool read_taskforce_ids_from(const zul::xml::XmlElementPtr& params,
                             std::vector<std::string>& names) {
    if (!has_taskforce_param(params))
        return false;
    try {
        zul::split(id_text(params, "taskforce"), ' ', names);
        return true;
    } catch (const QuorvaneExceptionBase& e) {
        log_caught("qvx::actionhook::read_taskforce_ids_from", e);
        return false;
    }
}

bool read_position_from(const zul::xml::XmlElementPtr& params, zul::Point& cell) {
    // A null element answers false; otherwise only the first "pos" is read, and on failure cell
    // may already hold the new x.
    if (!params)
        return false;
    try {
        read_cell(get_required_xml_child(params, "pos"), cell);
        return true;
    } catch (const QuorvaneExceptionBase& e) {
        log_caught("qvx::actionhook::read_position_from", e);
        return false;
    }
}

bool read_positions_from(const zul::xml::XmlElementPtr& params, std::vector<zul::Point>& cells) {
    if (!params)
        return false;
    bool any = false;
    // Each "pos" is tried on its own, so one without "y" is logged and the rest are still read.
    for (const zul::xml::XmlElementPtr& pos : params->find_children("pos")) {
        try {
            zul::Point cell;
            read_cell(pos, cell);
            cells.push_back(cell);
            any = true;
        } catch (const QuorvaneExceptionBase& e) {
            log_caught("qvx::actionhook::read_positions_from", e);
        }
    }
    return any;
}

bool read_area_from(const zul::xml::XmlElementPtr& params, std::vector<zul::Circle>& area) {
    if (!params)
        return false;
    const char* const where = "qvx::actionhook::read_area_from";
    const int limit = largest_radius();
    bool any = false;
    for (const zul::xml::XmlElementPtr& element : params->find_children("area")) {
        try {
            zul::Point centre;
            read_cell(element, centre);
            int radius = 0;
            // The radius is optional: without "rad" it stays 0.
            try_read_child_int(element, "rad", radius);
            // A circle's cells are listed one by one, and its rim is worked out in ints: an
            // area no map can need is refused before it is made.
            if (radius < 0 || radius > limit) {
                ZUL_LOG_ERROR(where)
                    << zul::Format("read_area_from() - failed, invalid radius given: %1%") % radius;
                continue;
            }
            // On a 100 by 80 map the limit is 100, so a radius of 101 is refused and a centre x
            // from -100 to 199 is accepted.
            if (centre.x < -limit || centre.x >= map_width + limit || centre.y < -limit ||
                centre.y >= map_height + limit) {
                ZUL_LOG_ERROR(where)
                    << zul::Format("read_area_from() - failed, centre off the map: x = %1%,y = %2%") %
                           centre.x % centre.y;
                continue;
            }
            area.emplace_back(centre, radius, true);
            any = true;
            ZUL_LOG_INFO(where) << "read_area_from()";
            ZUL_LOG_INFO(where) << zul::Format("x = %1%,y = %2%") % centre.x % centre.y;
        } catch (const QuorvaneExceptionBase& e) {
            log_caught(where, e);
        }
    }
    return any;
}

bool read_transfer_from(const zul::xml::XmlElementPtr& params, int& to, zul::Point& cell,
                        bool& command) {
    if (!params)
        return false;
    // The cell is read first and outside the try, so a bad "pos" is logged by read_position_from
    // while "to" and "command" are still read; the answer is then false.
    const bool hasCell = read_position_from(params, cell);
    try {
        read_child_int(params, "to", to);
        // command is set to its default before the optional read, which leaves it unchanged when
        // "command" is absent.
        command = true;
        try_read_child_bool(params, "command", command);
        return hasCell;
    } catch (const QuorvaneExceptionBase& e) {
        log_caught("qvx::actionhook::read_transfer_from", e);
        return false;
    }
}

bool has_unit_param(const zul::xml::XmlElementPtr& params) { return xml_has_child(params, "unit"); }
bool has_taskforce_param(const zul::xml::XmlElementPtr& params) {
    return xml_has_child(params, "taskforce");
}
bool has_pos_param(const zul::xml::XmlElementPtr& params) { return xml_has_child(params, "pos"); }
bool has_area_param(const zul::xml::XmlElementPtr& params) { return xml_has_child(params, "area"); }

HasUnitId::HasUnitId(std::vector<int> ids) : ids_(std::move(ids)) {
    // Sorted and without repeats so that operator() can binary_search; overlapping ranges such as
    // "1-5 3-8" collapse to 1..8.
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
}

bool HasUnitId::operator()(const Unit* unit) const {
    // A null unit, or one without the unit-id skill, is rejected before its id is asked for.
    return unit != nullptr && unit->skills.has(eUnitIdSkill) &&
           std::binary_search(ids_.begin(), ids_.end(), unit->getUnitId());
}

std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_by_unit_id(
    const std::vector<Unit*>& units, const HasUnitId& hasId) {
    std::pair<std::vector<Unit*>, std::vector<Unit*>> parts;
    // Each unit goes to exactly one side and keeps its order within that side.
    for (Unit* unit : units)
        (hasId(unit) ? parts.first : parts.second).push_back(unit);
    return parts;
}

std::vector<Unit*> all_units_in_use() {
    std::vector<Unit*> units;
    for (Unit* unit : Unit::list)
        if (unit != nullptr && unit->isInUse())
            units.push_back(unit);
    return units;
}

bool any_unit_in_taskforces(const std::vector<Unit*>& units, const std::vector<std::string>& names) {
    // The task-force list is built once and shared by every unit's test.
    const TaskForceList taskForces{names};
    return std::any_of(units.begin(), units.end(),
                       [&taskForces](const Unit* unit) { return taskForces.containsUnit(*unit); });
}

bool any_unit_with_id(const std::vector<Unit*>& units, const HasUnitId& hasId) {
    return std::any_of(units.begin(), units.end(), hasId);
}

std::vector<std::string> split_at_space_runs(const std::string& text) {
    std::vector<std::string> pieces;
    zul::split(text, ' ', pieces);
    std::vector<std::string> fields;
    // Empty pieces come from repeated spaces or from spaces at the ends, and only the first and
    // last may survive: " a  b" splits into "", "a", "", "b" and gives "", "a", "b".
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].empty() || i == 0 || i + 1 == pieces.size())
            fields.push_back(pieces[i]);
    // "  " splits into three empty pieces, of which the ends stay: one separator, two fields.
    return fields;
}

std::string make_progress_text(int count, const std::string& display) {
    return (zul::Format("<progress><val>%1%</val><str>%2%</str></progress>") % count % display).str();
}

void read_progress_value(const std::string& progress, int& count) {
    // parse_xml_text yields null for an empty or unparsable text, which leaves count; "val" itself
    // is required.
    const zul::xml::XmlElementPtr root = parse_xml_text(progress);
    if (root)
        read_child_int(root, "val", count);
}

std::string read_progress_text(const std::string& progress) {
    std::string text;
    try_read_child_string(parse_xml_text(progress), "str", text);
    return text;
}

std::string progress_percent_text(int required, int count) {
    // The product is taken in 64 bits so that a count near INT_MAX cannot overflow: (40, 12) gives
    // 1200 / 40 = 30, "30%"; a count above required gives more than 100%.
    const std::int64_t percent =
        required < 1 ? 100 : static_cast<std::int64_t>(count) * 100 / required;
    return std::to_string(percent) + "%";
}

std::string progress_count_text(int count, int required) {
    return std::to_string(count) + " of " + std::to_string(required);
}

}  // namespace actionhook
}  // namespace qvx
