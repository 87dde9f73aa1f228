// Readers of a listener's hook parameters: the children of its "HookParams" element (a
// campaign file's text, parsed each time it is used). They turn "unit", "taskforce", "pos",
// "area" and transfer children into unit ids, task-force names, cells and circles of cells.
// Objective outcomes, the AI's command parameters and sites read the same children with them.
//
//     <HookParams><pos><x>4</x><y>7</y></pos><unit><id>3 7-9 12</id></unit></HookParams>
//
// Child tags are found without regard to case, the first one counting. Every reader answers
// false for an empty element. A missing required child ("x", "y", "id", "to") is caught here,
// logged at Info level under the reader's name and counts as missing; a number or truth value
// whose text does not convert is not caught: it throws to the caller (the hook tracker and the
// precondition checks catch it per listener).
//
// Campaign files are outside input, so two readers bound what a text can ask for: a unit id
// range of more than kMaxUnitIdRange ids, and an area whose radius is negative or larger than
// the map's larger side (or whose centre lies further off the map than that), are logged at
// Error level and skipped.
#ifndef QV_CAMPAIGN_HOOK_PARAMS_H
#define QV_CAMPAIGN_HOOK_PARAMS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zul/geometry.h"
#include "zul/point.h"
#include "zul/xml.h"

class Unit;

namespace qvx {
namespace actionhook {

// The most ids one "A-B" item of a unit id list may name.
constexpr std::int64_t kMaxUnitIdRange = 10000;

// "unit"/"id" as one whole number.
bool read_unit_id_from(const zul::xml::XmlElementPtr& params, int& id);
// "unit"/"id" as a list: items separated by single spaces, each N or a range A-B (A..B, nothing
// when A > B). Appends; true when "unit" has an "id", whatever the list held.
bool read_unit_ids_from(const zul::xml::XmlElementPtr& params, std::vector<int>& ids);
// "taskforce"/"id": the whole text as one name.
bool read_taskforce_id_from(const zul::xml::XmlElementPtr& params, std::string& name);
// "taskforce"/"id" split at single spaces, empty names included. Appends.
bool read_taskforce_ids_from(const zul::xml::XmlElementPtr& params,
                             std::vector<std::string>& names);
// "x" then "y" of the first "pos"; true only when both were read.
bool read_position_from(const zul::xml::XmlElementPtr& params, zul::Point& cell);
// One cell per good "pos" child, in order (a bad one is logged and skipped). Appends; true
// when at least one was appended.
bool read_positions_from(const zul::xml::XmlElementPtr& params, std::vector<zul::Point>& cells);
// One circle per good "area" child ("x", "y", optional "rad", default 0; radius 1 covers the
// eight neighbours). Appends; true when at least one was appended.
bool read_area_from(const zul::xml::XmlElementPtr& params, std::vector<zul::Circle>& area);
// The cell of "pos", the player "to" and the optional "command" (default true); true when the
// cell and "to" were read.
bool read_transfer_from(const zul::xml::XmlElementPtr& params, int& to, zul::Point& cell,
                        bool& command);

bool has_unit_param(const zul::xml::XmlElementPtr& params);
bool has_taskforce_param(const zul::xml::XmlElementPtr& params);
bool has_pos_param(const zul::xml::XmlElementPtr& params);
bool has_area_param(const zul::xml::XmlElementPtr& params);

// Accepts a unit whose campaign id (its unit-id skill's level) is one of the ids; a unit
// without that skill never.
class HasUnitId {
public:
    explicit HasUnitId(std::vector<int> ids);
    bool operator()(const Unit* unit) const;

private:
    std::vector<int> ids_;  // sorted, without repeats
};

// The units the predicate accepts and the others, each in list order.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_by_unit_id(
    const std::vector<Unit*>& units, const HasUnitId& hasId);
// Every unit of the unit pool in use, whatever its owner, in pool order.
std::vector<Unit*> all_units_in_use();
// Some unit belongs to one of the task forces.
bool any_unit_in_taskforces(const std::vector<Unit*>& units, const std::vector<std::string>& names);
bool any_unit_with_id(const std::vector<Unit*>& units, const HasUnitId& hasId);

// The fields of a list separated by spaces, a run of spaces counting as one separator; a space
// at either end gives an empty field ("" gives one empty field).
std::vector<std::string> split_at_space_runs(const std::string& text);

// --- A listener's progress text (the ritual's count) ------------------------------------------
//
//     <progress><val>12</val><str>12 of 40 (30%)</str></progress>

std::string make_progress_text(int count, const std::string& display);
// The "val" of the text into count; an empty or unparsable text leaves count. A text with a
// root but no "val" throws qvx::XmlTagNoFoundException, a "val" that is not a number throws.
void read_progress_value(const std::string& progress, int& count);
// The "str" of the text; "" without a root element or without "str".
std::string read_progress_text(const std::string& progress);
// The share truncated toward zero, then "%": (3, 1) gives "33%". 100% for a required number
// below 1.
std::string progress_percent_text(int required, int count);
// "12 of 40".
std::string progress_count_text(int count, int required);

}  // namespace actionhook
}  // namespace qvx

#endif
