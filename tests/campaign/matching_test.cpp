// Records against a listener's parameters (ignoreIf, then matchXMLParams), and the readers of
// those parameters with the limits they put on campaign text.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "campaign/hook_fixture.h"
#include "campaign/hook_params.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using qvx::ActionHookParams;
using RecordPtr = std::shared_ptr<ActionHookParams>;

// kIgnored lies outside the 0 and 1 that matchXMLParams can give, so one int in the case tables
// carries all three answers a listener can reach.
constexpr int kIgnored = -1;

class MatchingTest : public HookTest {};

// An empty root from params("") is still an element, unlike passing "" itself, which the last
// throwing case uses for parameters that are not there at all.
std::string params(const std::string& children) { return "<HookParams>" + children + "</HookParams>"; }
// For example pos(4, 7) gives "<pos><x>4</x><y>7</y></pos>", the cell form read_positions_from
// reads.
std::string pos(int x, int y) {
    return "<pos><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></pos>";
}

// The listener's answer: kIgnored, or what matchXMLParams said (0 or 1).
int answer(ActionHookParams& record, const std::string& text) {
    // The text is parsed on each call, so both steps below see the same element, built as a
    // listener would build it.
    const zul::xml::XmlElementPtr element = parse_xml_text(text);
    // ignoreIf is asked first, as TestListener does, and matchXMLParams only when the record is
    // not ignored; a case expecting kIgnored therefore never learns what matching would have said.
    if (record.ignoreIf(element))
        return kIgnored;
    return record.matchXMLParams(element) ? 1 : 0;
}

// The unit ids and task-force names stand for what moved onto the cell; empty lists mean nothing
// named moved, which is what the unit and task-force cases depend on.
RecordPtr enter(int x, int y, std::vector<int> units = {}, std::vector<std::string> forces = {}) {
    return std::make_shared<qvx::ActionHookParams_EnterSquare>(x, y, units, forces);
}
// The default force of "" means the dead unit belongs to no task force.
RecordPtr kill(int id, const std::string& force = "") {
    return std::make_shared<qvx::ActionHookParams_KillUnit>(id, force);
}

TEST_F(MatchingTest, RecordsAgainstParameters) {
    // The id list "3 7-9 12" expands to 3, 7, 8, 9, 12, and survive 0 asks for their deaths, so
    // kill(8) and kill(12) answer 1 while kill(10), falling between the range and the last item,
    // is ignored.
    const std::string unitList = params("<unit><id>3 7-9 12</id></unit><survive>0</survive>");
    // A circle centred on (10,10) with radius 1 covers the block from (9,9) to (11,11): (11,11)
    // lies inside it and (12,10) one column beyond.
    const std::string area = "<area><x>10</x><y>10</y><rad>1</rad></area>";
    // Traced rules: a reversed range such as "9-7" gives no ids, so nothing matches; survive 1
    // turns a listed death into 0; with both a task force and a unit, only the task-force names
    // decide and the names keep their case; a pos hides any area, so (10,11) inside the area is
    // ignored beside pos (4,7).
    const struct {
        const char* name;
        RecordPtr record;
        std::string params;
        int expected;
    } cases[] = {
        {"id in a range of the list", kill(8), unitList, 1},
        {"id after the range", kill(12), unitList, 1},
        {"id between the items", kill(10), unitList, kIgnored},
        {"a reversed range adds nothing", kill(8), params("<unit><id>9-7</id></unit><survive>0</survive>"), kIgnored},
        {"a unit to survive dies", kill(3), params("<unit><id>3</id></unit><survive>1</survive>"), 0},
        {"task force and unit: the names count", kill(3, "south"),
         params("<taskforce><id>north south</id></taskforce><unit><id>4</id></unit><survive>0</survive>"), 1},
        {"task force and unit: the unit id does not", kill(4, "east"),
         params("<taskforce><id>north south</id></taskforce><unit><id>4</id></unit><survive>0</survive>"),
         kIgnored},
        {"task-force names keep their case", kill(-1, "North"),
         params("<taskforce><id>north</id></taskforce><survive>0</survive>"), kIgnored},
        {"a kill without unit or task force", kill(3), params("<survive>0</survive>"), kIgnored},
        {"pos in capitals", enter(4, 7), params("<POS><x>4</x><y>7</y></POS>"), 1},
        {"pos in mixed case", enter(4, 7), params("<Pos><x>4</x><y>7</y></Pos>"), 1},
        {"another cell", enter(4, 8), params(pos(4, 7)), kIgnored},
        {"pos and area: pos is used", enter(10, 11), params(pos(4, 7) + area), kIgnored},
        {"pos and area: the pos cell", enter(4, 7), params(pos(4, 7) + area), 1},
        {"area alone: a neighbour", enter(11, 11), params(area), 1},
        {"area alone: outside", enter(12, 10), params(area), kIgnored},
        {"neither pos nor area", enter(4, 7), params("<unit><id>5</id></unit>"), kIgnored},
        {"the named unit is among the movers", enter(4, 7, {2, 5}), params(pos(4, 7) + "<unit><id>5</id></unit>"), 1},
        {"the named unit is not", enter(4, 7, {2}), params(pos(4, 7) + "<unit><id>5</id></unit>"), kIgnored},
        {"the named task force moved", enter(4, 7, {}, {"west"}),
         params(pos(4, 7) + "<taskforce><id>west</id></taskforce>"), 1},
        {"capture as enter", std::make_shared<qvx::ActionHookParams_CaptureObject>(4, 7, std::vector<int>{}, std::vector<std::string>{}),
         params(pos(4, 7)), 1},
        {"ruin searched by the named unit", std::make_shared<qvx::ActionHookParams_ExploreSite>(4, 7, std::vector<int>{6}, std::vector<std::string>{}),
         params(pos(4, 7) + "<unit><id>6</id></unit>"), 1},
        {"ruin searched without a named unit", std::make_shared<qvx::ActionHookParams_ExploreSite>(4, 7, std::vector<int>{6}, std::vector<std::string>{}),
         params(pos(4, 7)), 0},
        {"ruin at an area cell", std::make_shared<qvx::ActionHookParams_ExploreSite>(10, 11, std::vector<int>{6}, std::vector<std::string>{}),
         params(area + "<unit><id>6</id></unit>"), kIgnored},
        {"castle held", std::make_shared<qvx::ActionHookParams_HoldCastle>(4, 7, true), params(pos(4, 7)), kIgnored},
        {"castle lost", std::make_shared<qvx::ActionHookParams_HoldCastle>(4, 7, false), params(pos(4, 7)), 0},
        {"another castle", std::make_shared<qvx::ActionHookParams_HoldCastle>(5, 7, false), params(pos(4, 7)), kIgnored},
        {"army selected at the cell", std::make_shared<qvx::ActionHookParams_SelectArmy>(4, 7), params(pos(4, 7)), 1},
        {"turn 4 of a turn-5 listener", std::make_shared<qvx::ActionHookParams_NewTurn>(4), params("<turn>5</turn>"), kIgnored},
        {"turn 5", std::make_shared<qvx::ActionHookParams_NewTurn>(5), params("<turn>5</turn>"), 1},
        {"objective ended as wished", std::make_shared<qvx::ActionHookParams_ObjectiveComplete>(4, true),
         params("<id>4</id><success>1</success>"), 1},
        {"objective ended the other way", std::make_shared<qvx::ActionHookParams_ObjectiveComplete>(4, false),
         params("<id>4</id><success>1</success>"), 0},
        {"another objective", std::make_shared<qvx::ActionHookParams_ObjectiveForceComplete>(3, true),
         params("<id>4</id><success>1</success>"), kIgnored},
        {"active players", std::make_shared<qvx::ActionHookParams_ActivePlayers>(std::vector<int>{1}), params(""), 0},
    };
    // All cases run under one test; SCOPED_TRACE adds the case name to each failure so the loop
    // does not stop at the first one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, answer(*c.record, c.params));
    }
}

// A HoldCastle record can fail a listener but never make it succeed, whatever it holds.
TEST_F(MatchingTest, HoldCastleNeverSucceeds) {
    // Both held values are tried against three texts: an empty root, the record's own cell and
    // another cell, which makes six combinations that must all answer false.
    for (const bool held : {false, true})
        for (const char* text : {"", "<pos><x>4</x><y>7</y></pos>", "<pos><x>1</x><y>1</y></pos>"}) {
            // The record is built anew for each combination and asked matchXMLParams directly,
            // bypassing ignoreIf, so even the cells ignoreIf would drop are checked.
            qvx::ActionHookParams_HoldCastle record(4, 7, held);
            EXPECT_FALSE(record.matchXMLParams(parse_xml_text(params(text)))) << held << text;
        }
}

// In each case a required value is either missing or does not read, and answer() must throw
// instead of returning 0, 1 or kIgnored, so the error reaches whoever delivered the hook.
TEST_F(MatchingTest, BrokenRequiredValuesThrowToTheCaller) {
    const struct {
        const char* name;
        RecordPtr record;
        std::string params;
    } cases[] = {
        {"turn not a number", std::make_shared<qvx::ActionHookParams_NewTurn>(1), params("<turn>abc</turn>")},
        {"no turn", std::make_shared<qvx::ActionHookParams_NewTurn>(1), params("")},
        {"no survive", kill(3), params("<unit><id>3</id></unit>")},
        {"success not a truth value", std::make_shared<qvx::ActionHookParams_ObjectiveComplete>(4, true),
         params("<id>4</id><success>yes</success>")},
        {"empty id item (two spaces)", kill(3), params("<unit><id>3  4</id></unit><survive>0</survive>")},
        {"leading minus", kill(3), params("<unit><id>-5</id></unit><survive>0</survive>")},
        {"no parameters at all", std::make_shared<qvx::ActionHookParams_NewTurn>(1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Any exception type passes here, and the test does not pin whether ignoreIf or
        // matchXMLParams is the step that throws.
        EXPECT_ANY_THROW(answer(*c.record, c.params));
    }
}

// --- Readers ---------------------------------------------------------------------------------

TEST_F(MatchingTest, UnitIdListsAndTheirRanges) {
    // The count, first and last describe the ids read; rangeError says whether the range message
    // was logged. "1-10000" gives 10000 ids and "1-10001" is refused, so 10000 is the largest
    // range; "2147483646-2147483647" gives its two ids at the very top of int.
    const struct {
        const char* name;
        const char* text;
        std::size_t count;
        int first;
        int last;
        bool rangeError;
    } cases[] = {
        {"items and a range", "3 7-9 12", 5, 3, 12, false},
        {"reversed range", "9-7", 0, 0, 0, false},
        {"three ends", "1-2-3", 0, 0, 0, true},
        {"the largest range", "1-10000", 10000, 1, 10000, false},
        {"one id too many", "1-10001", 0, 0, 0, true},
        {"to the top of the int range", "1-2147483647", 0, 0, 0, true},
        {"the last two ints", "2147483646-2147483647", 2, 2147483646, 2147483647, false},
        {"a bad range keeps the rest", "1-2-3 4", 1, 4, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is made inside the loop, so each case's log starts empty and holds only that
        // case's error lines.
        LogCapture log(zul::eLogError);
        std::vector<int> ids;
        // The reader returns true in every case, even when it refused a range, so a bad range is
        // only seen in the log and in the ids left out.
        EXPECT_TRUE(qvx::actionhook::read_unit_ids_from(
            parse_xml_text(params(std::string("<unit><id>") + c.text + "</id></unit>")), ids));
        // The ASSERT stops the test before front() and back() are read when fewer ids came back
        // than the case expects.
        ASSERT_EQ(c.count, ids.size());
        if (c.count > 0) {
            EXPECT_EQ(c.first, ids.front());
            EXPECT_EQ(c.last, ids.back());
        }
        // The message must appear exactly when a range is refused: a reversed range gives no ids
        // and no error, and in "1-2-3 4" the error is logged yet 4 is still read.
        EXPECT_EQ(c.rangeError, log.contains("read_unit_ids_from() - failed, invalid range given"));
    }
    std::vector<int> ids;
    qvx::actionhook::read_unit_ids_from(parse_xml_text(params("<unit><id>3 7-9 12</id></unit>")), ids);
    // The ids keep the order of the text, each range expanded in place.
    EXPECT_EQ((std::vector<int>{3, 7, 8, 9, 12}), ids);
}

// A pos with no y is dropped from the list, and the reader still returns true and keeps the cells
// around it.
TEST_F(MatchingTest, PositionListSkipsACellWithoutY) {
    LogCapture log(zul::eLogInfo);
    std::vector<zul::Point> cells;
    EXPECT_TRUE(qvx::actionhook::read_positions_from(
        parse_xml_text(params(pos(1, 2) + "<pos><x>3</x></pos>" + pos(5, 6))), cells));
    EXPECT_EQ((std::vector<zul::Point>{zul::Point(1, 2), zul::Point(5, 6)}), cells);
    int infoLines = 0;
    for (const std::string& line : log.lines())
        infoLines += line.find("[qvx::actionhook::read_positions_from] <y> not found in <pos>") != std::string::npos;
    EXPECT_EQ(1, infoLines) << log.text();

    // The cell starts at (-1,-1) so the check below shows what a failed read left written.
    zul::Point cell(-1, -1);
    EXPECT_FALSE(qvx::actionhook::read_position_from(parse_xml_text(params("<pos><x>3</x></pos>")), cell));
    EXPECT_EQ(3, cell.x);  // x was read before y was found missing
    // A null element gives false.
    EXPECT_FALSE(qvx::actionhook::read_position_from(zul::xml::XmlElementPtr(), cell));
}

// cells is the count circles_area gives for the first area; 0 means it was refused, and error says
// whether the failure was logged.
TEST_F(MatchingTest, AreasAndTheirBounds) {
    const struct {
        const char* name;
        std::string area;
        std::size_t cells;  // 0: the area is refused
        bool error;
    } cases[] = {
        {"radius 1 covers the cell and its eight neighbours", "<x>10</x><y>10</y><rad>1</rad>", 9, false},
        {"no radius is one cell", "<x>10</x><y>10</y>", 1, false},
        {"negative radius", "<x>10</x><y>10</y><rad>-1</rad>", 0, true},
        {"radius beyond any map", "<x>10</x><y>10</y><rad>2000000000</rad>", 0, true},
        {"centre far off the map", "<x>2147483647</x><y>0</y><rad>1</rad>", 0, true},
        {"no y", "<x>10</x>", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(zul::eLogError);
        std::vector<zul::Circle> area;
        const bool read = qvx::actionhook::read_area_from(
            parse_xml_text(params("<area>" + c.area + "</area>" + "<area><x>50</x><y>50</y></area>")), area);
        EXPECT_TRUE(read);
        // The good second area puts the list at 2 when the first was accepted and at 1 when it was
        // refused.
        ASSERT_EQ(c.cells > 0 ? 2u : 1u, area.size());  // the good second area is always read
        std::vector<zul::Point> cells;
        // Radius 1 expands to a 3 by 3 block of 9 cells, and a missing radius to the centre cell
        // only.
        zul::circles_area({area.front()}, cells);
        // The count is only checked for an accepted area, since after a refusal front() is the
        // (50,50) area.
        if (c.cells > 0) {
            EXPECT_EQ(c.cells, cells.size());
        }
        // The "no y" case is refused with no failure logged at error level, unlike the bad radius
        // and centre cases.
        EXPECT_EQ(c.error, log.contains("read_area_from() - failed")) << log.text();
    }
}

// A transfer needs both a pos and a to; command is optional, and reading it absent left the flag
// true even though it started false.
TEST_F(MatchingTest, TransferNeedsItsCellAndItsPlayer) {
    int to = -1;
    zul::Point cell;
    bool command = false;
    EXPECT_TRUE(qvx::actionhook::read_transfer_from(parse_xml_text(params(pos(2, 3) + "<to>4</to>")), to, cell, command));
    EXPECT_EQ(4, to);
    EXPECT_EQ(zul::Point(2, 3), cell);
    EXPECT_TRUE(command);
    EXPECT_TRUE(qvx::actionhook::read_transfer_from(
        parse_xml_text(params(pos(2, 3) + "<to>4</to><command>0</command>")), to, cell, command));
    EXPECT_FALSE(command);

    // The capture starts at info level, the level at which the missing to is reported.
    LogCapture log(zul::eLogInfo);
    EXPECT_FALSE(qvx::actionhook::read_transfer_from(parse_xml_text(params(pos(2, 3))), to, cell, command));
    EXPECT_TRUE(log.contains("<to> not found")) << log.text();
    // A transfer with to but no pos is refused as well.
    EXPECT_FALSE(qvx::actionhook::read_transfer_from(parse_xml_text(params("<to>4</to>")), to, cell, command));
}

// A run of spaces is one separator, but a leading or trailing space still yields an empty field:
// "" gives one empty field and "  " gives two.
TEST_F(MatchingTest, FieldsSplitAtRunsOfSpaces) {
    const struct {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"a b", {"a", "b"}},
        {"a   b", {"a", "b"}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"", {""}},
        {"  ", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fields, qvx::actionhook::split_at_space_runs(c.text)) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qvtest
