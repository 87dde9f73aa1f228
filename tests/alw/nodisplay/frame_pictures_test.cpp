// alw::FramePictures: a picture is made once for its key and kept while each frame asks for
// it; one frame without it lets it go; a draw watcher installed or taken away has them all
// made again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "alw/drawn_text.h"
#include "alw/frame_pictures.h"

namespace {

class NoWatcher : public alw::DrawWatcher {
public:
    void textDrawn(const alw::DrawnText&) override {}
    void componentDrawn(const alw::DialogComponent&) override {}
};

class FramePicturesTest : public ::testing::Test {
protected:
    // The key's picture: a number telling which making it was.
    int picture(const std::string& key) {
        return *pictures_.get(key, [this](std::shared_ptr<int>& made) { made = std::make_shared<int>(++makings_); });
    }

    alw::FramePictures<std::string, std::shared_ptr<int>> pictures_;
    int makings_ = 0;
};

TEST_F(FramePicturesTest, KeptWhileEachFrameAsksForThem) {
    EXPECT_EQ(1, picture("a"));
    EXPECT_EQ(2, picture("b"));
    EXPECT_EQ(1, picture("a")) << "the same frame";
    pictures_.endFrame();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(1, picture("a"));
        EXPECT_EQ(2, picture("b"));
        pictures_.endFrame();
    }
    EXPECT_EQ(2, makings_);
}

TEST_F(FramePicturesTest, AFrameWithoutAPictureLetsItGo) {
    picture("a");
    picture("b");
    pictures_.endFrame();
    EXPECT_EQ(1, picture("a"));
    pictures_.endFrame();
    EXPECT_EQ(3, picture("b")) << "made again";
    EXPECT_EQ(1, picture("a"));
    pictures_.clear();
    EXPECT_EQ(4, picture("a")) << "made again after clear";
}

TEST_F(FramePicturesTest, AWatcherInstalledOrTakenAwayHasThemMadeAgain) {
    picture("a");
    pictures_.endFrame();
    NoWatcher watcher;
    alw::DrawWatcher* before = alw::set_draw_watcher(&watcher);
    EXPECT_EQ(2, picture("a")) << "the new watcher hears it drawn";
    pictures_.endFrame();
    EXPECT_EQ(2, picture("a"));
    alw::set_draw_watcher(before);
    EXPECT_EQ(3, picture("a"));
}

}  // namespace
