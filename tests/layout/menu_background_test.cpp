// The menu background under the translucent boards, at both screen sizes: on the tutorial
// chooser, the stretch of the board that lies over the right of the background (where a castle
// once showed its outlines through it) shows no more edges than an empty stretch in the board's
// middle, so the board reads as one sheet over a calm landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "layout_fixture.h"

namespace {

using qvtest::ScreenSize;

class MenuBackground : public qvtest::LayoutFixture {};

// A neighbour differing by more than this in a colour channel makes an edge. The paper's own
// grain and fibres differ by up to about 12 between neighbours, the soft sky and meadow seen
// through the board by less; a dark outline seen through it, or a hill's hard rim, by more.
constexpr int kOutlineStep = 20;

// The pixels of the box that differ by more than kOutlineStep from their right or lower neighbour.
int edges_through_board(const qvtest::CapturedFrame& shot, const zul::Rect& box) {
    auto at = [&](int x, int y) { return shot.pixels[static_cast<std::size_t>(y) * shot.width + x]; };
    auto differs = [](unsigned a, unsigned b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > kOutlineStep)
                return true;
        return false;
    };
    int edges = 0;
    for (int y = box.y1; y < box.y2; ++y)
        for (int x = box.x1; x < box.x2; ++x)
            if (differs(at(x, y), at(x + 1, y)) || differs(at(x, y), at(x, y + 1)))
                ++edges;
    return edges;
}

TEST_P(MenuBackground, TheTutorialBoardShowsNoOutlineThroughItsRightSide) {
    enter(app_->createTutorialsState());
    settle();
    const qvtest::CapturedFrame shot = shoot();
    ASSERT_GT(shot.width, 0);
    keep("tutorials over the menu background", shot);
    const zul::Rect board = topBoard(shot);
    ASSERT_EQ(board.getWidth(), 640);
    ASSERT_EQ(board.getHeight(), 480);
    // Two stretches of one size, between the description above and the buttons below: the
    // board's right third, inside its frame, and the empty middle right of the lesson list.
    const int top = board.y1 + 150, bottom = board.y1 + 415;
    const zul::Rect right(board.x2 - 200, top, board.x2 - 12, bottom);
    const zul::Rect middle(board.x1 + 240, top, board.x1 + 428, bottom);
    for (const zul::Rect& stretch : {right, middle}) {
        for (const qvtest::CapturedWidget& widget : shot.widgets) {
            if (widget.kind == qvtest::WidgetKind::Board)
                continue;
            ASSERT_FALSE(qvtest::intersects(widget.box, stretch)) << widget.name << " on " << qvtest::describe(stretch);
        }
        for (const qvtest::CapturedText& text : shot.texts) {
            ASSERT_FALSE(qvtest::intersects(text.box, stretch)) << text.text << " on " << qvtest::describe(stretch);
        }
    }
    const int rightEdges = edges_through_board(shot, right), middleEdges = edges_through_board(shot, middle);
    EXPECT_LE(rightEdges, middleEdges) << "the board's right side " << qvtest::describe(right) << " against its middle "
                                       << qvtest::describe(middle);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuBackground, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
