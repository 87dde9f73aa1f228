// Test helper: the layout fixture (layout_fixture.h) on the play screen of two_fords with both
// slots human (or another map a derived fixture names), the turn's first messages cleared,
// the frames that show a text, and the lines of a pop-up read from a frame.
#ifndef QV_TESTS_LAYOUT_PLAY_LAYOUT_FIXTURE_H
#define QV_TESTS_LAYOUT_PLAY_LAYOUT_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_saves.h"
#include "app/common/turn_services.h"
#include "app/scene.h"
#include "app_states/play_world.h"
#include "layout_fixture.h"
#include "play/map_view.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/saved_game.h"
#include "zul/split.h"

namespace qvtest {

// A text of the frame holding the words, not covered; null when there is none.
inline const CapturedText* shown_text(const CapturedFrame& shot, const std::string& words) {
    for (const CapturedText& text : shot.texts)
        if (!text.covered && text.text.find(words) != std::string::npos)
            return &text;
    return nullptr;
}

// The words of the text, split at its spaces.
inline std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> pieces, words;
    zul::split(text, ' ', pieces);
    for (const std::string& piece : pieces)
        if (!piece.empty())
            words.push_back(piece);
    return words;
}

// The lines of the pop-up whose first line begins with `first`, top to bottom: the texts drawn
// outside every widget over the box it drew (kept in `box`: its background), after it; none when
// the frame shows no such pop-up.
inline std::vector<const CapturedText*> pop_up_lines(const CapturedFrame& shot, const std::string& first,
                                                     zul::Rect& box) {
    int drawn = -1;
    for (const CapturedText& text : shot.texts)
        if (text.widget < 0 && text.text.compare(0, first.size(), first) == 0)
            for (const auto& cover : shot.covers)
                if (cover.first < text.order && contains(cover.second, text.box)) {
                    box = cover.second;
                    drawn = cover.first;
                }
    std::vector<const CapturedText*> lines;
    if (drawn < 0)
        return lines;
    for (const CapturedText& text : shot.texts)
        if (text.widget < 0 && text.order > drawn && contains(box, text.box))
            lines.push_back(&text);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CapturedText* a, const CapturedText* b) { return a->box.y1 < b->box.y1; });
    return lines;
}

// The same lines joined with spaces, their inks kept in `inks`; empty when there is no such pop-up.
inline std::string pop_up_text(const CapturedFrame& shot, const std::string& first, zul::Rect& box,
                               std::vector<zul::Rect>& inks) {
    std::string read;
    for (const CapturedText* line : pop_up_lines(shot, first, box)) {
        read += (read.empty() ? "" : " ") + line->text;
        inks.push_back(line->ink);
    }
    return read;
}

// What a load says of a file that holds the first half of the running game's save (its version
// reads right, its archive breaks off), written at the path; empty when the load went through.
// Under the scene mutex.
inline std::string failed_load_of_half_a_save(const std::string& path) {
    const std::string archive = write_game_archive();
    write_game_file(path, archive.substr(0, archive.size() / 2));
    try {
        load_game(path);
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::string();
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
