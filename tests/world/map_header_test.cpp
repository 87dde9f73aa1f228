/*
 * Checks MapHeader, which holds a map file's twelve key/value header pairs: the fixed key order,
 * completeness, lookup of values, and how the four player slot texts become PlayerSlot records. A
 * slot text may hold alternatives split on '|', and the per-slot selections pick one of them. The
 * chosen text then decides whether the slot is used, whether the computer plays it, and its side.
 * Team names are kept apart from the values, and countTeams counts distinct names only among used
 * slots.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "world/map_header.h"
#include "zul/log_capture.h"

namespace {

// A complete header whose four slots hold the given values.
MapHeader header_with_slots(const std::string& p1, const std::string& p2, const std::string& p3,
                            const std::string& p4) {
    MapHeaderValues values;
    for (const std::string& key : map_header_keys())
        values.emplace_back(key, "");
    // Indices 7 to 10 are the four player slots, since map_header_key(7) is "Player 1"; index 1 is
    // the pair that getValue(1) reads back.
    values[7].second = p1;
    values[8].second = p2;
    values[9].second = p3;
    values[10].second = p4;
    values[1].second = "Two Rivers";
    return MapHeader(values);
}

TEST(MapHeader, KeysInFileOrderAndOutOfRangeIndexRefused) {
    ASSERT_EQ(map_header_keys().size(), 12u);
    EXPECT_EQ(map_header_key(0), "Guid");
    EXPECT_EQ(map_header_key(7), "Player 1");
    EXPECT_EQ(map_header_key(11), "Description");
    EXPECT_THROW(map_header_key(12), std::out_of_range);
    EXPECT_THROW(map_header_key(-1), std::out_of_range);
    // An index past the twelve keys throws even on an empty header, rather than reading as an
    // empty value.
    EXPECT_THROW(MapHeader().getValue(12), std::out_of_range);
}

TEST(MapHeader, DefaultsAndCompleteness) {
    MapHeader empty;
    EXPECT_FALSE(empty.isComplete());
    EXPECT_EQ(empty.teams[0], "team1");
    EXPECT_EQ(empty.teams[3], "team4");
    EXPECT_EQ(empty.selections[2], 0);
    EXPECT_TRUE(empty.getPlayerSlots().empty());
    EXPECT_EQ(empty.countUsedSlots(), 0);
    EXPECT_EQ(empty.countTeams(), 0);

    MapHeader full = header_with_slots("Men", "Dark", "None", "None");
    EXPECT_TRUE(full.isComplete());
    EXPECT_EQ(full.getValue(1), "Two Rivers");
    EXPECT_EQ(full.getValue(0), "");

    // Values appended twice: 24 pairs are not a complete header.
    MapHeaderValues doubled = full.values;
    doubled.insert(doubled.end(), full.values.begin(), full.values.end());
    MapHeader twice(doubled);
    EXPECT_FALSE(twice.isComplete());
    // An incomplete header yields no slots at all, so the counts drop to zero instead of reading
    // the first copy.
    EXPECT_TRUE(twice.getPlayerSlots().empty());
    EXPECT_EQ(twice.countUsedSlots(), 0);

    // getValue(1) finds "x" although the pair sits at position 0, so lookup goes by key name, and
    // a key with no pair reads as empty.
    MapHeader partial(MapHeaderValues{{"Map Name", "x"}});
    EXPECT_EQ(partial.getValue(1), "x");
    EXPECT_EQ(partial.getValue(2), "");  // pair missing
}

TEST(MapHeader, SplitKeepsEmptyPieces) {
    MapHeader h = header_with_slots("Men||Dark", "Dwarves", "", "a|b|");
    const auto alt = h.splitPlayerValues();
    // "Men||Dark" gives three pieces with an empty middle one, the empty text gives one empty
    // piece, and a trailing '|' gives a trailing empty piece.
    EXPECT_EQ(alt[0], (std::vector<std::string>{"Men", "", "Dark"}));
    EXPECT_EQ(alt[1], (std::vector<std::string>{"Dwarves"}));
    EXPECT_EQ(alt[2], (std::vector<std::string>{""}));
    EXPECT_EQ(alt[3], (std::vector<std::string>{"a", "b", ""}));
}

TEST(MapHeader, SlotTextsGiveUsedComputerAndSide) {
    struct Case {
        const char* text;
        bool used;
        bool computer;
        int side;
    };
    // Only a bare "None", in any case, is unused; "None [ai]", "None of them" and the empty text
    // all count as used. "[ai]" marks the computer at either end and in any case. The side is 3
    // for "darkness" and "Dark [AI]", 1 for "Dwarves [ai]", and 0 once "[ai]" comes first.
    const Case cases[] = {
        {"None", false, false, 0},        {"NONE", false, false, 0},
        {"none", false, false, 0},        {"None [ai]", true, true, 0},
        {"None of them", true, false, 0}, {"Dwarves [ai]", true, true, 1},
        {"[ai] Dwarves", true, true, 0},  {"darkness", true, false, 3},
        {"Mentor", true, false, 0},       {"Dark [AI]", true, true, 3},
        {"", true, false, 0},
    };
    for (const Case& c : cases) {
        MapHeader h = header_with_slots(c.text, "None", "None", "None");
        const auto slots = h.getPlayerSlots();
        ASSERT_EQ(slots.size(), 4u);
        // Slots are keyed from 1, so at(1) is the first slot, the one given c.text, with the
        // default team "team1".
        const PlayerSlot& slot = slots.at(1);
        EXPECT_EQ(slot.text, c.text);
        EXPECT_EQ(slot.used, c.used) << c.text;
        EXPECT_EQ(slot.computer, c.computer) << c.text;
        EXPECT_EQ(slot.side, c.side) << c.text;
        EXPECT_EQ(slot.team, "team1");
    }
}

TEST(MapHeader, SelectionsPickAlternativesAndBadOnesAreNone) {
    // With selections {1, 0, 1, 0}, slot 1 takes "Men [ai]", slot 2 "Dark", slot 3 "Dwarves" and
    // slot 4 its only "Men", so all four slots are used.
    MapHeader h = header_with_slots("Men|Men [ai]|None", "Dark|None", "None|Dwarves", "Men");
    h.selections = {1, 0, 1, 0};
    auto slots = h.getPlayerSlots();
    EXPECT_EQ(slots.at(1).text, "Men [ai]");
    EXPECT_TRUE(slots.at(1).computer);
    EXPECT_EQ(slots.at(2).side, 3);
    EXPECT_EQ(slots.at(3).side, 1);
    EXPECT_EQ(h.countUsedSlots(), 4);

    // Slot 1 has three alternatives, so 3 is one past the end. Each bad index falls back to "None"
    // and logs from getPlayerSlots, and a fresh LogCapture catches that log in each round.
    for (int bad : {3, -1, 1000}) {
        qvtest::LogCapture log;
        h.selections = {bad, 0, 0, 0};
        slots = h.getPlayerSlots();
        EXPECT_EQ(slots.at(1).text, "None") << bad;
        EXPECT_FALSE(slots.at(1).used);
        EXPECT_TRUE(log.contains("MapHeader::getPlayerSlots")) << log.text();
    }
}

// Slots 1 to 3 are used. Moving slot 1 to "team2" merges it with slot 2, and then slot 3 joins
// them, leaving one team.
TEST(MapHeader, TeamsCountAmongUsedSlots) {
    MapHeader h = header_with_slots("Men", "Dark", "Dwarves", "None");
    EXPECT_EQ(h.countUsedSlots(), 3);
    EXPECT_EQ(h.countTeams(), 3);  // default teams: one per slot
    h.teams[0] = "team2";
    EXPECT_EQ(h.countTeams(), 2);
    h.teams[2] = "team2";
    EXPECT_EQ(h.countTeams(), 1);
    h.teams[3] = "other";  // unused slot: not counted
    EXPECT_EQ(h.countTeams(), 1);
}

}  // namespace
