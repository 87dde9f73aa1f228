// The layout and contrast of the battle screen at both screen sizes, in the program made in this
// process: a human's swordsmen attack another human's in a castle, watched through the real
// door. The field with its panels, round line and help lines is checked as first shown, and
// again while a strike waits for the player with its message lines. The battle screen draws
// and shows its pictures itself, outside the scene's frames: each is captured from its start
// to the moment the player sees it, with the field's tiles and walls under its fighters.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "app/battle_view.h"
#include "app/common/battle_screen.h"
#include "layout_fixture.h"
#include "support/battle_setup.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::ScreenSize;

void type_key(int scancode, int character) { simulate_keypress((scancode << 8) | character); }

// The real door, each shown picture captured: T after the first redraw (detailed mode: the
// strikes wait with their lines); Enter at the first strike that waits, then T (detailed mode
// off) and Esc (the rest of the fight unseen) at the next redraws; Enter at every later wait.
class CapturedBattleScreen : public game::ShellBattleScreenService {
public:
    explicit CapturedBattleScreen(qvtest::FrameCapture& capture) : capture_(capture) {}

    void showField(const battle::Battle& battle) override {
        finish(fields);
        // Until the first strike waited: reading a whole picture back takes long.
        if (waits.empty()) {
            capture_.startDrawing();
            drawing_ = true;
        }
        ShellBattleScreenService::showField(battle);
        // Each key is typed once the one before it was read.
        if (keypressed())
            return;
        if (stage_ == 0) {
            type_key(KEY_T, 't');
            stage_ = 1;
        } else if (stage_ == 2) {
            type_key(KEY_T, 't');
            stage_ = 3;
        } else if (stage_ == 3) {
            type_key(KEY_ESC, 27);
            stage_ = 4;
        }
    }
    int readKey() override {
        if (!keypressed()) {
            finish(waits);
            if (stage_ == 1)
                stage_ = 2;
            type_key(KEY_ENTER, 13);
        }
        return ShellBattleScreenService::readKey();
    }
    // Nobody is at the replay's save dialog.
    std::string saveReplayDialog() override { return std::string(); }

    // The pictures as the player saw them: the field as first drawn, the first screen that
    // waited for a key.
    std::vector<CapturedFrame> fields;
    std::vector<CapturedFrame> waits;

private:
    void finish(std::vector<CapturedFrame>& into) {
        if (!drawing_)
            return;
        drawing_ = false;
        CapturedFrame shot = capture_.finishDrawing();
        if (into.empty())
            into.push_back(std::move(shot));
    }

    qvtest::FrameCapture& capture_;
    bool drawing_ = false;
    int stage_ = 0;
};

class BattleScreenLayout : public qvtest::LayoutFixture {};

TEST_P(BattleScreenLayout, TheFieldAndAWaitingStrike) {
    CapturedBattleScreen watched(capture_);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        qvx::ScopedBattleScreenService installed(watched);
        qvtest::new_plains_world();
        Army* attacker = qvtest::swordsmen_at(15, 1, 11);
        Army* defender = qvtest::swordsmen_at(15, 2, 10);
        battle::Battle fight;
        qvtest::level_one_castle(fight);
        fight.run_battle(attacker, defender, nullptr);
    }
    ASSERT_FALSE(watched.fields.empty()) << "the field was never shown";
    const CapturedFrame& field = watched.fields.front();
    check("battle field", field);
    ASSERT_FALSE(watched.waits.empty()) << "no strike waited";
    const CapturedFrame& strike = watched.waits.front();
    check("battle strike", strike);
    // The checks saw the texts: both sides' panels, and the waiting strike's lines besides.
    const auto shows = [](const CapturedFrame& shot, const std::string& wanted) {
        for (const qvtest::CapturedText& text : shot.texts)
            if (text.text == wanted)
                return true;
        return false;
    };
    EXPECT_TRUE(shows(field, "Player 1"));
    EXPECT_TRUE(shows(field, "Player 2"));
    EXPECT_GT(strike.texts.size(), field.texts.size());
    // The checks saw the field's pictures: its tiles and the castle's walls as its ground, and a
    // figure for each fighter.
    const zul::Rect place = zul::make_rect(120, 100, 400, 280);
    int tiles = 0;
    int figures = 0;
    for (const qvtest::CapturedPicture& picture : field.pictures) {
        if (!qvtest::contains(place, picture.box))
            continue;
        tiles += !picture.figure && picture.box.getWidth() == 40 && picture.box.getHeight() == 40;
        figures += picture.figure;
    }
    EXPECT_GE(tiles, 70) << "the field's ground tiles";
    EXPECT_GE(figures, 2) << "the fighters";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BattleScreenLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
