#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "zul/open_list.h"

namespace {

using zul::OpenList;

std::vector<std::uint32_t> drain(OpenList& list) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; list.pop(i);)
        out.push_back(i);
    return out;
}

TEST(OpenListTest, KeyThenStraightThenOrderOfOpening) {
    OpenList list(100);
    list.reset(10);
    list.push(0, 200, false);
    list.push(1, 100, true);
    list.push(2, 100, false);
    list.push(3, 100, true);
    list.push(4, 100, false);
    list.push(5, 50, true);      // off the key step: kept aside, still in order
    list.push(6, 100000, false);  // far ahead of the ring
    list.push(7, -300, true);    // below the smallest key
    EXPECT_TRUE(list.isOpen(3));
    EXPECT_FALSE(list.isOpen(8));
    EXPECT_EQ(drain(list), (std::vector<std::uint32_t>{7, 5, 2, 4, 1, 3, 0, 6}));
    EXPECT_FALSE(list.isOpen(3));
}

TEST(OpenListTest, ReopenedCellComesOnceWithItsNewKey) {
    OpenList list(100);
    list.reset(4);
    list.push(0, 300, false);
    list.push(1, 200, false);
    list.push(0, 100, true);  // cheaper now
    list.push(2, 150, false);
    list.push(2, 900, false);  // dearer now
    EXPECT_EQ(drain(list), (std::vector<std::uint32_t>{0, 1, 2}));
    std::uint32_t i = 0;
    EXPECT_FALSE(list.pop(i));

    list.reset(4);  // a reset forgets everything
    EXPECT_FALSE(list.pop(i));
    EXPECT_FALSE(list.isOpen(0));
}

// Random opening, reopening and taking, against a plain reference: the smallest of the open
// cells by (key, diagonal, order of opening). Keys move forward as in a search, with steps of
// the key step and now and then a key off the step, far ahead or behind.
TEST(OpenListTest, AgreesWithASortedReference) {
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 40; ++round) {
        const std::uint32_t cells = 1 + static_cast<std::uint32_t>(percent(rng)) * 5;
        OpenList list(100);
        list.reset(cells);
        std::map<std::uint32_t, std::tuple<int, bool, std::uint64_t>> open;  // cell -> order
        std::uint64_t seq = 0;
        int current = percent(rng) * 100 - 5000;
        for (int op = 0; op < 3000; ++op) {
            if (percent(rng) < 55) {
                const std::uint32_t cell = static_cast<std::uint32_t>(rng() % cells);
                int key = current + (percent(rng) % 8) * 100;
                const int r = percent(rng);
                if (r < 3)
                    key = current + 100 * (60 + percent(rng));  // beyond the ring
                else if (r < 6)
                    key = current - 100 * (1 + percent(rng) % 5);  // behind the smallest
                else if (r < 9)
                    key += 1 + percent(rng) % 99;  // off the step
                const bool diagonal = percent(rng) < 40;
                list.push(cell, key, diagonal);
                open[cell] = std::make_tuple(key, diagonal, ++seq);
            } else {
                std::uint32_t got = 0;
                const bool any = list.pop(got);
                ASSERT_EQ(any, !open.empty()) << "round " << round << " op " << op;
                if (!any)
                    continue;
                auto best = open.begin();
                for (auto it = open.begin(); it != open.end(); ++it)
                    if (it->second < best->second)
                        best = it;
                ASSERT_EQ(got, best->first) << "round " << round << " op " << op;
                current = std::get<0>(best->second);
                open.erase(best);
            }
            for (std::uint32_t c = 0; c < cells; c += 7)
                ASSERT_EQ(list.isOpen(c), open.count(c) > 0);
        }
    }
}

}  // namespace
