// Test helper: the layout fixture (layout_fixture.h) on the play screen of two_fords with both
// slots human, its first turn begun (the turn boards answered "Begin" at once) and the turn's
// first messages cleared: they fade out within seconds, drawn translucent over the map, so
// what a frame shows of them depends on how fast the machine runs.
#ifndef QV_TESTS_LAYOUT_PLAY_FIXTURE_H
#define QV_TESTS_LAYOUT_PLAY_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "app/common/selection.h"
#include "app/shell_services.h"
#include "app_states/play_world.h"
#include "layout_fixture.h"
#include "play/play_state.h"
#include "world/message_log.h"
#include "world/player.h"

namespace qvtest {

class PlayScreenLayout : public LayoutFixture {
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
