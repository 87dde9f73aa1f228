// The play screen's pop-ups read from the frame at both screen sizes, over dark ground (dense
// forest) and over light (plains) laid under the place where they show: every letter of every
// line, descenders and underscores with it, on the box's background and clear of its frame, each
// underscore drawn where the player sees it; two pop-ups told one after the other (a failed load
// then a save, two saves) each whole, neither over the other, both inside the map view; and more
// told than the view holds below each other, those shown apart.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "alw/colors.h"
#include "alw/display_event.h"
#include "app/application.h"
#include "app/scene.h"
#include "bserver/curl_request.h"
#include "play/game_menu_bar.h"
#include "play/map_view.h"
#include "play_layout_fixture.h"
#include "world/map_pos.h"

namespace {

namespace fs = std::filesystem;

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::ScreenSize;

// A save's name with underscores and every descender of the alphabet's small letters.
const std::string kSave = "saves/tf_t1_gjpqy.sav";

struct Ground {
    const char* name;
    int terrain;
    bool dark;
};
// Dark ground and light: dense forest and plains.
const Ground kGrounds[] = {{"over dense forest", 67, true}, {"over plains", 1, false}};

struct Told {
    const char* name;
    // The first words of its first line, which find it in the frame, and its text.
    std::string first;
    std::string text;
};

// The pop-up's frame as drawn: the columns and rows of its four lines (inclusive).
struct DrawnFrame {
    int left = INT_MIN, top = INT_MIN, right = INT_MAX, bottom = INT_MAX;
    bool whole() const { return left != INT_MIN && top != INT_MIN && right != INT_MAX && bottom != INT_MAX; }
    zul::Rect box() const { return zul::Rect(left, top, right + 1, bottom + 1); }
};

unsigned pixel(const CapturedFrame& shot, int x, int y) {
    return shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
}

class PopUpBoxLayout : public qvtest::PlayScreenLayout {
protected:
    void SetUp() override {
        qvtest::PlayScreenLayout::SetUp();
        if (HasFatalFailure())
            return;
        fs::create_directories("saves");
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        view_ = get_map_view_rect();
    }
    void TearDown() override {
        current_save_name.clear();
        qvtest::PlayScreenLayout::TearDown();
    }

    // The map view's top rows, where pop-ups show, laid with the terrain and nothing on it (no
    // road, site or castle), the view at the map's corner.
    static void layGround(int terrain) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        map_view_x = 0;
        map_view_y = 0;
        map_view_pixel_x = 0;
        map_view_pixel_y = 0;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < map_width; ++column)
                if (MapPos* cell = get_loaded_map_pos(column, row)) {
                    cell->terrain_code = terrain;
                    cell->overlay_code = 0;
                }
    }
    // Every pop-up gone at once, before the next case tells its own.
    void clearPopUps() {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().getSpriteManager()->deleteEventsIf([](const alw::DisplayEvent* event) {
                return event->getPriority() == alw::kLayersOverDialogsMin &&
                       dynamic_cast<const alw::TextEvent*>(event) != nullptr;
            });
        }
        settle(2);
    }
    static void tell(const std::string& text) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        show_popup_text(text);
    }
    // A save under the name, told as Ctrl+S tells it.
    static std::string save(const std::string& path) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        current_save_name = path;
        menu_save();
        return "Game saved as < " + path + " >";
    }
    CapturedFrame frameWith(const std::string& first) {
        return frameShowing([&](const CapturedFrame& shot) {
            zul::Rect box;
            return !qvtest::pop_up_lines(shot, first, box).empty();
        });
    }

    // The frame line drawn around the box: on each side, the nearest row or column within a few
    // pixels of the box's edge drawn in the frame's colour over most of the box's length.
    static DrawnFrame drawnFrame(const CapturedFrame& shot, const zul::Rect& box) {
        const unsigned colour = static_cast<unsigned>(alw::colour_rgb(alw::color_dark_gray));
        const auto row = [&](int y) {
            int n = 0;
            for (int x = std::max(box.x1, 0); y >= 0 && y < shot.height && x < std::min(box.x2, shot.width); ++x)
                n += pixel(shot, x, y) == colour;
            return n * 10 >= box.getWidth() * 9;
        };
        const auto column = [&](int x) {
            int n = 0;
            for (int y = std::max(box.y1, 0); x >= 0 && x < shot.width && y < std::min(box.y2, shot.height); ++y)
                n += pixel(shot, x, y) == colour;
            return n * 10 >= box.getHeight() * 9;
        };
        // The first line drawn from a few pixels inside the box outwards, a step at a time.
        const int reach = 8;
        const auto nearest = [&](const std::function<bool(int)>& drawn, int from, int step) {
            for (int d = 0; d <= reach; ++d)
                if (drawn(from + step * d))
                    return from + step * d;
            return step < 0 ? INT_MIN : INT_MAX;
        };
        DrawnFrame frame;
        frame.top = nearest(row, box.y1 + reach / 2, -1);
        frame.bottom = nearest(row, box.y2 - 1 - reach / 2, 1);
        frame.left = nearest(column, box.x1 + reach / 2, -1);
        frame.right = nearest(column, box.x2 - 1 - reach / 2, 1);
        return frame;
    }

    // The ink lies on the background, a pixel of it all round (no ink on its edge, where the
    // ground beyond takes it in), and keeps at least one pixel between itself and the frame.
    static void expectOnBackground(const zul::Rect& ink, const zul::Rect& background, const DrawnFrame& frame,
                                   const std::string& what) {
        EXPECT_TRUE(qvtest::contains(qvtest::grown(background, -1), ink))
            << what << " at " << qvtest::describe(ink) << " is not inside the background "
            << qvtest::describe(background) << " with a pixel of it around";
        EXPECT_TRUE(ink.x1 >= frame.left + 2 && ink.y1 >= frame.top + 2 && ink.x2 - 1 <= frame.right - 2 &&
                    ink.y2 - 1 <= frame.bottom - 2)
            << what << " at " << qvtest::describe(ink) << " is not a pixel clear of the frame "
            << qvtest::describe(frame.box());
    }

    // The pop-up told `told.text` in the frame: its lines read it whole (its line breaks as
    // spaces), every line's ink lies on the background clear of the frame, and every
    // underscore's ink stands out from the background around the line (3:1 or more in most of
    // its columns). Returns the box with its frame (empty when the pop-up is not shown).
    static zul::Rect expectHoldsItsLetters(const CapturedFrame& shot, const Told& told) {
        SCOPED_TRACE(told.name);
        zul::Rect background;
        const std::vector<const CapturedText*> lines = qvtest::pop_up_lines(shot, told.first, background);
        if (lines.empty()) {
            ADD_FAILURE() << "\"" << told.first << "\" is not told";
            return zul::Rect();
        }
        std::string read;
        for (const CapturedText* line : lines)
            read += (read.empty() ? "" : " ") + line->text;
        std::string whole = told.text;
        std::replace(whole.begin(), whole.end(), '\n', ' ');
        EXPECT_EQ(qvtest::words_of(whole), qvtest::words_of(read)) << "the pop-up reads \"" << read << "\"";
        const DrawnFrame frame = drawnFrame(shot, background);
        if (!frame.whole()) {
            ADD_FAILURE() << "no frame drawn around " << qvtest::describe(background);
            return background;
        }
        for (const CapturedText* line : lines) {
            const alw::Font* font = line->font;
            if (!font) {
                ADD_FAILURE() << "\"" << line->text << "\" has no font";
                continue;
            }
            const zul::Rect glyphs = font->getInkBox(line->text);
            const zul::Rect ink(line->box.x1 + glyphs.x1, line->box.y1 + glyphs.y1, line->box.x1 + glyphs.x2,
                                line->box.y1 + glyphs.y2);
            expectOnBackground(ink, background, frame, "\"" + line->text + "\"");
            const zul::Rect bar = font->getInkBox("_");
            for (std::size_t at = line->text.find('_'); at != std::string::npos; at = line->text.find('_', at + 1)) {
                const int x = line->box.x1 + font->getTextWidth(line->text.substr(0, at));
                const zul::Rect underscore(x + bar.x1, line->box.y1 + bar.y1, x + bar.x2, line->box.y1 + bar.y2);
                const std::string what = "the underscore after \"" + line->text.substr(0, at) + "\"";
                expectOnBackground(underscore, background, frame, what);
                int drawn = 0;
                for (int ux = underscore.x1; ux < underscore.x2; ++ux) {
                    double strongest = 1;
                    for (int uy = underscore.y1; uy < underscore.y2; ++uy)
                        if (ux >= 0 && uy >= 0 && ux < shot.width && uy < shot.height)
                            strongest = std::max(strongest, alw::contrast_ratio(static_cast<int>(pixel(shot, ux, uy)),
                                                                                 line->backgroundRgb));
                    drawn += strongest >= 3;
                }
                EXPECT_GE(drawn * 3, underscore.getWidth() * 2)
                    << what << " at " << qvtest::describe(underscore) << " stands out in " << drawn << " of its "
                    << underscore.getWidth() << " columns";
            }
        }
        return frame.box();
    }

    // The mean relative luminance of the ground in the band of the map view above the pop-ups.
    double groundAbove(const CapturedFrame& shot) const {
        double sum = 0;
        int n = 0;
        for (int y = view_.y1 + 4; y < view_.y1 + 28; ++y)
            for (int x = view_.x1; x <= view_.x2 && x < shot.width; ++x, ++n)
                sum += alw::relative_luminance(static_cast<int>(pixel(shot, x, y)));
        return n > 0 ? sum / n : 0;
    }

    zul::Rect view_;
};

// Pop-ups of one line (Ctrl+S under the name) and of three, over dark ground and over light: each
// letter on the box's background, clear of its frame, each underscore drawn.
TEST_P(PopUpBoxLayout, PopUpHoldsItsLettersOverDarkAndLightGround) {
    for (const Ground& ground : kGrounds) {
        SCOPED_TRACE(ground.name);
        layGround(ground.terrain);
        const Told told[] = {
            {"one line", "Game saved as", ""},
            {"three lines", "Game saved as",
             "Game saved as\n< " + kSave + " >\nqueued by the gypsy_quay_jobs of jpg_yq"},
        };
        for (const Told& base : told) {
            clearPopUps();
            Told c = base;
            if (c.text.empty())
                c.text = save(kSave);
            else
                tell(c.text);
            const CapturedFrame shot = frameWith(c.first);
            ASSERT_GT(shot.width, 0) << c.name << ": not told";
            check(std::string(c.name) + " " + ground.name, shot);
            const double luminance = groundAbove(shot);
            if (ground.dark)
                EXPECT_LT(luminance, 0.1) << "the ground is not dark";
            else
                EXPECT_GT(luminance, 0.15) << "the ground is not light";
            const zul::Rect box = expectHoldsItsLetters(shot, c);
            EXPECT_TRUE(qvtest::contains(view_, box))
                << c.name << ": " << qvtest::describe(box) << " leaves the map view " << qvtest::describe(view_);
        }
    }
    EXPECT_TRUE(fs::is_regular_file(kSave));
}

// Two pop-ups told within a second, a failed load then a save and two saves: both read whole,
// their boxes with their frames apart (or the first gone when the second shows), both inside the
// map view.
TEST_P(PopUpBoxLayout, PopUpHoldsItsLettersBesideAnotherToldJustBefore) {
    layGround(kGrounds[0].terrain);
    const std::string cut = "saves/tf_t9_gjpqy_half_written_game.sav";
    std::string failure;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        failure = qvtest::failed_load_of_half_a_save(cut);
    }
    ASSERT_EQ(0u, failure.rfind("Failed to load archive", 0)) << "the load said \"" << failure << "\"";
    struct Pair {
        const char* name;
        std::function<Told()> first;
        std::string second;
    };
    const Pair pairs[] = {
        {"a failed load, then a save", [&] { tell(failure); return Told{"the failed load", "Failed to load", failure}; },
         "saves/tf_t2_gjpqy.sav"},
        {"two saves", [] { return Told{"the first save", "Game saved as < saves/tf_t1", save(kSave)}; },
         "saves/tf_t3_gjpqy.sav"},
    };
    for (const Pair& c : pairs) {
        SCOPED_TRACE(c.name);
        clearPopUps();
        const auto start = std::chrono::steady_clock::now();
        const Told first = c.first();
        ASSERT_GT(frameWith(first.first).width, 0) << "the first is not told";
        const Told second{"the second save", "Game saved as < " + c.second.substr(0, 11), save(c.second)};
        const CapturedFrame shot = frameWith(second.first);
        ASSERT_GT(shot.width, 0) << "the second is not told";
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
            << "too slow for the first to be still shown";
        check(c.name, shot);
        const zul::Rect later = expectHoldsItsLetters(shot, second);
        EXPECT_TRUE(qvtest::contains(view_, later))
            << "the second " << qvtest::describe(later) << " leaves the map view " << qvtest::describe(view_);
        zul::Rect background;
        if (qvtest::pop_up_lines(shot, first.first, background).empty())
            continue;  // the second took the first's place
        const zul::Rect earlier = expectHoldsItsLetters(shot, first);
        EXPECT_TRUE(qvtest::contains(view_, earlier))
            << "the first " << qvtest::describe(earlier) << " leaves the map view " << qvtest::describe(view_);
        EXPECT_FALSE(qvtest::intersects(earlier, later))
            << "the second " << qvtest::describe(later) << " stands over the first " << qvtest::describe(earlier);
    }
}

// More pop-ups told one after another than the map view holds below each other (eight of three
// lines, a frame apart): the last one told shows whole, and those shown with it stand apart,
// frames and all, inside the map view.
TEST_P(PopUpBoxLayout, PopUpsToldMoreThanTheViewHoldsStandApart) {
    layGround(kGrounds[1].terrain);
    std::string text;
    for (int i = 1; i <= 8; ++i) {
        text = "Game saved as\n< saves/tf_t" + std::to_string(i) + "_gjpqy.sav >\nthe " + std::to_string(i) +
               "th of eight";
        tell(text);
        settle(1);
    }
    const Told last{"the last one", "Game saved as", text};
    const CapturedFrame shot = frameWith(last.first);
    ASSERT_GT(shot.width, 0) << "the last save is not told";
    check("eight pop-ups", shot);
    expectHoldsItsLetters(shot, last);
    std::vector<zul::Rect> boxes;
    for (const auto& cover : shot.covers) {
        const DrawnFrame frame = drawnFrame(shot, cover.second);
        ASSERT_TRUE(frame.whole()) << "no frame around " << qvtest::describe(cover.second);
        EXPECT_TRUE(qvtest::contains(view_, frame.box()))
            << qvtest::describe(frame.box()) << " leaves the map view " << qvtest::describe(view_);
        for (const zul::Rect& other : boxes)
            EXPECT_FALSE(qvtest::intersects(other, frame.box()))
                << qvtest::describe(frame.box()) << " stands over " << qvtest::describe(other);
        boxes.push_back(frame.box());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PopUpBoxLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
