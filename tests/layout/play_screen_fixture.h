// Test helper: the layout fixture (layout_fixture.h) with a game of two_fords, both slots human,
// on the play screen, its turn's first messages cleared, the turns' dialogs answered by a
// beginning play screen.
#ifndef QV_TESTS_LAYOUT_PLAY_SCREEN_FIXTURE_H
#define QV_TESTS_LAYOUT_PLAY_SCREEN_FIXTURE_H

#include <memory>
#include <mutex>

#include "app/application.h"
#include "app/scene.h"
#include "app_states/play_world.h"
#include "layout_fixture.h"
#include "play/map_view.h"
#include "world/message_log.h"
#include "world/player.h"

namespace qvtest {

class PlayScreenFixture : public LayoutFixture {
protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        if (HasFatalFailure())
            return;
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(beginning_);
        ASSERT_TRUE(load_play_map("maps/two_fords.map", "hh"));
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
    void TearDown() override {
        scopedScreen_.reset();
        selected_army = nullptr;
        LayoutFixture::TearDown();
    }

    BeginningPlayScreen beginning_;
    std::unique_ptr<qvx::ScopedPlayScreenService> scopedScreen_;
};

}  // namespace qvtest

#endif
