// Test helper: the layout fixture (layout_fixture.h) on the play screen of two_fords with both
// slots human (or another map a derived fixture names), the turn's first messages cleared, and
// the frames that show a text.
#ifndef QV_TESTS_LAYOUT_PLAY_LAYOUT_FIXTURE_H
#define QV_TESTS_LAYOUT_PLAY_LAYOUT_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/application.h"
#include "app/common/turn_services.h"
#include "app/scene.h"
#include "app_states/play_world.h"
#include "layout_fixture.h"
#include "play/map_view.h"
#include "world/message_log.h"
#include "world/player.h"

namespace qvtest {

// A text of the frame holding the words, not covered; null when there is none.
inline const CapturedText* shown_text(const CapturedFrame& shot, const std::string& words) {
    for (const CapturedText& text : shot.texts)
        if (!text.covered && text.text.find(words) != std::string::npos)
            return &text;
    return nullptr;
}

class PlayScreenLayout : public LayoutFixture {
protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        if (HasFatalFailure())
            return;
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(beginning_);
        ASSERT_TRUE(load_play_map(map(), slots()));
        perform(game::kStateNewGame);
        perform(game::kStatePlayGame);
        ASSERT_TRUE(app_->current_play_state());
        ASSERT_TRUE(current_player);
        settle(10);
        // The turn's first messages fade out within seconds, drawn translucent over the map:
        // what a frame shows of them depends on how fast the machine runs, so the screens are
        // checked without them.
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        if (messanger)
            messanger->clear();
    }
    // The map played and its slots' controls.
    virtual std::string map() const { return "maps/two_fords.map"; }
    virtual std::string slots() const { return "hh"; }
    void TearDown() override {
        scopedScreen_.reset();
        selected_army = nullptr;
        LayoutFixture::TearDown();
    }

    // The first frame that shows what is wanted, within a hundred frames; an empty one when
    // none does.
    CapturedFrame frameShowing(const std::function<bool(const CapturedFrame&)>& wanted) {
        CapturedFrame found;
        play([] {}, [&] {
            for (int i = 0; i < 100; ++i) {
                CapturedFrame shot = capture_.capture();
                if (shot.width > 0 && wanted(shot)) {
                    found = std::move(shot);
                    return;
                }
            }
        });
        return found;
    }
    static const CapturedText* shownText(const CapturedFrame& shot, const std::string& words) {
        return shown_text(shot, words);
    }

    BeginningPlayScreen beginning_;
    std::unique_ptr<qvx::ScopedPlayScreenService> scopedScreen_;
};

}  // namespace qvtest

#endif
