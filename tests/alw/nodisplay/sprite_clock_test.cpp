// Sprites' frame clocks and frame lists, and the display and menu queues' bookkeeping, without
// a window (nothing here draws).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "alw/display_event.h"
#include "alw/menu.h"
#include "alw/sprite.h"
#include "zul/log_capture.h"

namespace {

// Four frames that are never drawn.
alw::FrameSprite four_frames() {
    alw::FrameSprite s;
    for (int i = 0; i < 4; ++i)
        s.addFrame(nullptr);
    return s;
}

TEST(SpriteClock, RateSetsTheFramePeriod) {
    alw::FrameSprite s;
    // 30 frames per second by default; 1000 / 30 is truncated to 33 ms, and 10 fps gives 100 ms.
    EXPECT_EQ(s.getFps(), 30);
    EXPECT_EQ(s.getMsPerFrame(), 33);
    s.setFps(10);
    EXPECT_EQ(s.getMsPerFrame(), 100);
    s.setFps(30);
    EXPECT_EQ(s.getMsPerFrame(), 33);
    EXPECT_EQ(s.getFrame(), 0);
    EXPECT_FALSE(s.isPlaying());
}

TEST(SpriteClock, PlayOnceAdvancesOneFramePerCallThenRestsOnFrameZero) {
    alw::FrameSprite s = four_frames();
    s.setFps(1000);  // a frame per millisecond
    s.playOnce();
    std::vector<int> frames;
    // The cap of 10 frames ends the loop if the sprite never stops; animate returns true only on a
    // call that advanced a frame, and the loop spins until it does.
    while (s.isPlaying() && frames.size() < 10) {
        if (s.animate())
            frames.push_back(s.getFrame());
    }
    // playOnce passes frames 1, 2 and 3, then wraps to 0 and stops there.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_FALSE(s.isPlaying());

    // Played again, it loops.
    s.play();
    frames.clear();
    while (frames.size() < 6)
        if (s.animate())
            frames.push_back(s.getFrame());
    // play wraps from 3 to 0 and goes on.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    // The last frame recorded was 2, and stop leaves the sprite on it.
    EXPECT_EQ(s.getFrame(), 2) << "stop keeps the frame";
}

TEST(SpriteClock, NoAdvanceBeforeTheFramePeriod) {
    alw::FrameSprite s = four_frames();
    s.setFps(1);  // a second per frame
    s.play();
    // At 1 fps the period is 1000 ms, so a call made at once after play advances nothing.
    EXPECT_FALSE(s.animate());
    EXPECT_EQ(s.getFrame(), 0);
}

TEST(SpriteFrames, SetFrameTakesOnlyIndexesOfExistingFrames) {
    struct Case {
        const char* name;
        int index;
        int frame;
    };
    const Case cases[] = {
        {"an existing frame", 2, 2},
        {"the frame count", 4, 1},
        {"beyond it", 9, 1},
        {"negative", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alw::FrameSprite s = four_frames();
        // Setting frame 1 first makes a refused index show up as the frame staying at 1.
        s.setFrame(1);
        s.setFrame(c.index);
        EXPECT_EQ(s.getFrame(), c.frame);
    }
}

TEST(SpriteFrames, FrameSpriteListAndSize) {
    alw::FrameSprite s;
    EXPECT_EQ(s.getFrameCount(), 0);
    EXPECT_EQ(s.getFrameSize(), zul::Point(0, 0));
    // With no frames draw returns without using the null bitmap.
    s.draw(0, 0, nullptr);  // no frames: nothing to draw
    s.addFrame(nullptr);
    s.addFrame(nullptr);
    EXPECT_EQ(s.getFrameCount(), 2);
    s.setBitmap(nullptr);
    // The two frames are replaced, not added to.
    EXPECT_EQ(s.getFrameCount(), 1) << "setBitmap leaves one frame";
}

TEST(DisplayQueue, LogsUnderItsQualifiedNameAndSortsByLayerThenId) {
    qvtest::LogCapture log;
    alw::SpriteManager manager;
    EXPECT_TRUE(manager.isSorted());
    // Both events are made alike; only the priorities set below tell their layers apart.
    auto* over = new alw::DisplayEvent(0, 0, -1, 0);
    auto* under = new alw::DisplayEvent(0, 0, -1, 0);
    over->setPriority(alw::kLayersOverDialogsMin);
    under->setPriority(alw::kLayersUnderDialogsMax);
    const std::uint32_t overId = over->getId(), underId = under->getId();
    // Ids come from one counter shared by every display event, so the next event made gets the
    // next id.
    EXPECT_EQ(underId, overId + 1) << "one counter for every display event";
    EXPECT_TRUE(over->isRunning());
    manager.postEvent(over);
    manager.postEvent(under);
    // The log prefix is the queue's template name as written, with "class" before each argument,
    // followed by the queue's own name and the event's id.
    EXPECT_TRUE(log.contains("[zul::EventManager<class alw::DisplayEvent,class alw::SpriteEventHandler>::postEvent] "
                             "SpriteManager::postEvent() -> DisplayEvent : [ id " + std::to_string(overId) + " ]"));

    // A bare display event ends in its first pass; each pass touches only its layers.
    manager.processEvents(alw::SpriteEventHandler(1, INT_MIN, alw::kLayersUnderDialogsMax));
    EXPECT_EQ(manager.findEvent(underId), nullptr);
    ASSERT_NE(manager.findEvent(overId), nullptr);
    EXPECT_TRUE(manager.findEvent(overId)->isRunning());
    // The second pass covers the layers over the dialogs, where the other event ends in its first
    // pass.
    manager.processEvents(alw::SpriteEventHandler(1, alw::kLayersOverDialogsMin, INT_MAX));
    EXPECT_EQ(manager.findEvent(overId), nullptr);
}

TEST(MenuQueue, LogsUnderItsQualifiedName) {
    qvtest::LogCapture log;
    alw::MenuManager manager;
    // Unlike the display queue, the menu queue does not start sorted.
    EXPECT_FALSE(manager.isSorted());
    EXPECT_FALSE(manager.hasEvents());
    auto* event = new alw::MenuEvent(nullptr, 0, 0);
    manager.postEvent(event);
    EXPECT_TRUE(log.contains("[zul::EventManager<class alw::MenuEvent,class zul::EventHandler>::postEvent] "
                             "MenuManager::postEvent() -> Anonymous event : [ id "));
    EXPECT_TRUE(manager.hasEvents());
    EXPECT_FALSE(manager.isMouseOverMenu()) << "never opened";
    manager.processEvents(zul::EventHandler(1));
    EXPECT_FALSE(manager.hasEvents()) << "an event without a menu ends at once";
}

}  // namespace
