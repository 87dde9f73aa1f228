// The "... is moving" line of the computers' turns on four_realms' play screen at both screen
// sizes, read from every frame that draws it while their agents play (agents that play on until
// the test has read the frames it wants). One human ends his turn with four message lines of
// his on the screen, the map laid with dense forest and then with plains under the line (their
// darkness checked); two humans hand the turn over behind the planks while the computer between
// them moves. In every frame that draws the line, its letters and its box, frame and all, lie
// clear of every message line drawn, and its letters stand at 4.5:1 or more against the ground
// right under them; the finished turn's lines, still held, are seen beside the line or are
// seen to be left out.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "alw/colors.h"
#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "app/scene.h"
#include "army/unit.h"
#include "play/map_view.h"
#include "play_layout_fixture.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/player.h"

namespace moving_line_test {

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::ScreenSize;

struct Ground {
    const char* name;
    int terrain;
    bool dark;
};
// Dark ground and light: dense forest and plains.
const Ground kGrounds[] = {{"over dense forest", 67, true}, {"over plains", 1, false}};

// The human's four lines at End Turn: descenders, digits and a colon among them.
const std::vector<std::string> kMessages = {"Your noble deed is remembered.", "Paid wages: 17 gold",
                                            "Scouts spy a camp of bandits beyond the ford.",
                                            "Grain stores are full: 120 food"};
const std::string kMoving = " is moving...";
// The line's frame stands this far outside its box.
constexpr int kFrameOffset = 5;
// Frames read of each computer's turn.
constexpr int kFramesATurn = 8;

unsigned pixel(const CapturedFrame& shot, int x, int y) {
    return shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
}

// Agents that play on, an order every 10 ms, until the test lets the turn end (or half a minute
// has gone); the rest of a computer's turn is the quiet defaults'.
class PlayingAgents : public qvx::ComputerPlayerService {
public:
    void startAgentThread(int) override {
        started_ = std::chrono::steady_clock::now();
        ending = false;
    }
    bool isAiTurnRunning() override {
        return !ending && !allEnding && std::chrono::steady_clock::now() - started_ < std::chrono::seconds(30);
    }
    void runNextAiOrder() override { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

    std::atomic<bool> ending{false};
    std::atomic<bool> allEnding{false};

private:
    std::chrono::steady_clock::time_point started_;
};

// What the frames that drew the line showed.
struct Seen {
    int read = 0;             // frames read, each with the line of the computer then playing
    int besideHeldLines = 0;  // of those, frames drawn while the human's lines were still held
    int hidden = 0;           // frames with the play screen hidden (the planks)
};

class MovingLineLayout : public qvtest::PlayScreenLayout {
protected:
    std::string map() const override { return "maps/four_realms.map"; }
    void SetUp() override {
        qvtest::PlayScreenLayout::SetUp();
        if (HasFatalFailure())
            return;
        agentsInstalled_ = std::make_unique<qvx::ScopedComputerPlayerService>(agents_);
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        view_ = get_map_view_rect();
    }
    void TearDown() override {
        agents_.allEnding = true;
        agentsInstalled_.reset();
        qvtest::PlayScreenLayout::TearDown();
    }

    // Every cell of the map laid with the terrain and nothing on it (no road, site or castle),
    // wherever the computers' turns take the view, and in the human's sight (a unit of his sees
    // the whole map), so that the ground shows under no fog.
    static void layGround(int terrain) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        for (int row = 0; row < map_height; ++row)
            for (int column = 0; column < map_width; ++column)
                if (MapPos* cell = get_loaded_map_pos(column, row)) {
                    cell->terrain_code = terrain;
                    cell->overlay_code = 0;
                }
        const std::vector<Unit*> units = PlayerUtil::getPlayerUnits(*current_player);
        ASSERT_FALSE(units.empty());
        units.front()->range = 2 * std::max(map_width, map_height);
    }

    // The human's four lines told in his turn, until a frame shows them all with their marks
    // (kept as the screen named).
    void tellTheLines(const std::string& screen) {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            ASSERT_TRUE(current_player && !current_player->isComputer());
            // His four alone: those his turn began with go.
            if (messanger)
                messanger->clear();
            for (const std::string& text : kMessages)
                qvx::Msg::post(text);
        }
        const CapturedFrame shot = frameShowing([](const CapturedFrame& f) {
            return messageBoxes(f).size() >= 2 * kMessages.size();
        });
        ASSERT_GT(shot.width, 0) << "the four lines and their marks are not drawn";
        keep(screen, shot);
    }

    // The human ends his turn; the computers' turns are read, each of `computers` in order, a
    // few frames that draw its line each, then the turn let end.
    Seen endTurnAndReadTheComputers(const std::vector<int>& computers, const Ground* ground) {
        Seen seen;
        std::vector<std::string> lines;
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            for (int id : computers)
                lines.push_back(PlayerUtil::getPlayerById(id)->getName() + kMoving);
        }
        agents_.allEnding = false;
        play(
            [] {
                std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
                end_turn(true);
            },
            [&] {
                for (const std::string& line : lines) {
                    readTurn(line, ground, seen);
                    agents_.ending = true;
                    if (HasFailure())
                        break;
                }
                // Whatever befell, the turns end.
                agents_.allEnding = true;
            });
        return seen;
    }

    // Reads frames until kFramesATurn of them have drawn the computer's line (its text).
    void readTurn(const std::string& name, const Ground* ground, Seen& seen) {
        SCOPED_TRACE(name);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int read = 0;
        while (read < kFramesATurn && std::chrono::steady_clock::now() < until) {
            const CapturedFrame shot = capture_.capture();
            // What the next frame leaves of the human's lines: they only fade while the
            // computers move, so what is held then was held in the frame read. Read on the
            // frames' thread, whose turn holds the scene's mutex from End Turn on.
            int held = 0;
            bool hidden = false;
            capture_.inFrame([&] {
                if (messanger)
                    for (const qvx::MessageEntry& entry : messanger->getEntries())
                        held += entry.shown && entry.textOpacity >= 1;
                hidden = play_screen_hidden();
            });
            const CapturedText* line = movingLine(shot);
            if (shot.width == 0 || line == nullptr || line->text != name)
                continue;
            ++read;
            ++seen.read;
            const std::vector<zul::Rect> drawn = messageBoxes(shot);
            seen.besideHeldLines += held > 0;
            seen.hidden += hidden;
            if (read == 1)
                keep("moving line: " + name + (ground ? std::string(" ") + ground->name : " on the planks"), shot);
            expectReadsClear(shot, *line, drawn);
            if (ground)
                expectGround(shot, *line, *ground);
        }
        EXPECT_EQ(kFramesATurn, read) << "the line was not drawn in enough frames";
    }

    // The frame's "... is moving" line; null when it draws none.
    static const CapturedText* movingLine(const CapturedFrame& shot) {
        for (const CapturedText& text : shot.texts)
            if (!text.covered && text.text.size() > kMoving.size() &&
                text.text.compare(text.text.size() - kMoving.size(), kMoving.size(), kMoving) == 0)
                return &text;
        return nullptr;
    }
    // The box the line stands on (the last box drawn before it that holds it); empty for a line
    // on no box.
    static zul::Rect lineBox(const CapturedFrame& shot, const CapturedText& line) {
        zul::Rect box;
        int latest = -1;
        for (const auto& cover : shot.covers)
            if (cover.first < line.order && cover.first > latest && qvtest::contains(cover.second, line.box)) {
                box = cover.second;
                latest = cover.first;
            }
        return box;
    }
    // The boxes of the message lines drawn in the frame: each line's picture, and its "[New] "
    // mark's.
    static std::vector<zul::Rect> messageBoxes(const CapturedFrame& shot) {
        std::vector<zul::Rect> boxes;
        for (const CapturedText& text : shot.texts) {
            bool message = text.text.compare(0, 5, "[New]") == 0;
            for (const std::string& told : kMessages)
                message = message || text.text == told;
            if (message)
                boxes.push_back(qvtest::empty(text.canvas) ? text.box : text.canvas);
        }
        return boxes;
    }

    // The line's ink and its box with the frame around it clear of every message line drawn; its
    // letters at 4.5:1 or more against the ground read right around them, on its box.
    static void expectReadsClear(const CapturedFrame& shot, const CapturedText& line,
                                 const std::vector<zul::Rect>& messages) {
        const zul::Rect box = lineBox(shot, line);
        // The frame's lines run along the box grown by the offset, the right and bottom ones a
        // pixel further.
        const zul::Rect framed = qvtest::empty(box) ? zul::Rect()
                                                    : zul::Rect(box.x1 - kFrameOffset, box.y1 - kFrameOffset,
                                                                box.x2 + kFrameOffset + 1, box.y2 + kFrameOffset + 1);
        for (const zul::Rect& message : messages) {
            EXPECT_FALSE(qvtest::intersects(line.ink, message))
                << "the letters at " << qvtest::describe(line.ink) << " cross a message line at "
                << qvtest::describe(message);
            EXPECT_FALSE(!qvtest::empty(framed) && qvtest::intersects(framed, message))
                << "the box " << qvtest::describe(framed) << " stands over a message line at "
                << qvtest::describe(message);
        }
        EXPECT_FALSE(qvtest::empty(box)) << "the letters have no ground of their own";
        EXPECT_GE(line.backgroundRgb, 0) << "no ground read around the letters";
        EXPECT_GE(line.contrast, alw::kReadableContrast)
            << "the letters " << std::hex << line.inkRgb << " on " << line.backgroundRgb << std::dec << " at "
            << qvtest::describe(line.ink);
    }

    // The ground laid shows dark or light in the map view's band above the line's frame, as wide
    // as its letters (its mean relative luminance).
    void expectGround(const CapturedFrame& shot, const CapturedText& line, const Ground& ground) const {
        const int bottom = std::min(line.ink.y1 - kFrameOffset - 3, view_.y2);
        double sum = 0;
        int n = 0;
        for (int y = view_.y1 + 4; y < bottom; ++y)
            for (int x = std::max(line.ink.x1, view_.x1); x < line.ink.x2 && x < view_.x2; ++x, ++n)
                sum += alw::relative_luminance(static_cast<int>(pixel(shot, x, y)));
        ASSERT_GT(n, 0) << "no band of the view above the line";
        const double luminance = sum / n;
        if (ground.dark)
            EXPECT_LT(luminance, 0.1) << "the ground is not dark";
        else
            EXPECT_GT(luminance, 0.15) << "the ground is not light";
    }

    // The human's lines were on the screen in frames that drew the line: beside it (clear of it),
    // or left out.
    static void expectHeldLinesMet(const Seen& seen) {
        EXPECT_GT(seen.besideHeldLines, 0) << "no frame drew the line while the human's lines were held";
    }

    PlayingAgents agents_;
    std::unique_ptr<qvx::ScopedComputerPlayerService> agentsInstalled_;
    zul::Rect view_;
};

// One human, the three computers after him.
class MovingLineOneHuman : public MovingLineLayout {
protected:
    std::string slots() const override { return "hccc"; }
};

// Two humans with a computer after each.
class MovingLineHandOver : public MovingLineLayout {
protected:
    std::string slots() const override { return "hchc"; }
};

// The line of each computer (Dwarves on red, Dark on black, Men on yellow) over dense forest and
// over plains, the human's four lines at End Turn.
TEST_P(MovingLineOneHuman, MovingLineReadsClearOverForestAndPlains) {
    for (const Ground& ground : kGrounds) {
        SCOPED_TRACE(ground.name);
        ASSERT_NO_FATAL_FAILURE(layGround(ground.terrain));
        ASSERT_NO_FATAL_FAILURE(tellTheLines(std::string("moving line: End Turn ") + ground.name));
        const Seen seen = endTurnAndReadTheComputers({2, 3, 4}, &ground);
        ASSERT_FALSE(HasFatalFailure());
        expectHeldLinesMet(seen);
        EXPECT_EQ(0, seen.hidden) << "the one human's map was hidden";
        ASSERT_TRUE(current_player);
        EXPECT_EQ(1, current_player->getId()) << "the human's turn again";
    }
}

// The Dwarves' line (on red) over the planks while the first human hands the turn over to the
// second, the first human's four lines at his End Turn.
TEST_P(MovingLineHandOver, MovingLineReadsClearOverTheHandOversPlanks) {
    ASSERT_NO_FATAL_FAILURE(tellTheLines("moving line: End Turn before the hand-over"));
    const Seen seen = endTurnAndReadTheComputers({2}, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    expectHeldLinesMet(seen);
    EXPECT_EQ(seen.read, seen.hidden) << "the map showed in the hand-over";
    ASSERT_TRUE(current_player);
    EXPECT_EQ(3, current_player->getId()) << "the second human's turn";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MovingLineOneHuman, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, MovingLineHandOver, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace moving_line_test
