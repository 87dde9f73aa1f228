/*
 * Tests the message list that qvx::Msg::post feeds. Every post is written to the log, but it
 * becomes a list entry only when the list exists and a human current player is watching with no
 * computer moves running. Each update ages the shown entries: the prefix holds at opacity 200 for
 * 120 frames, the text for 300, and then each loses 5 per frame. An entry is dropped once its text
 * has faded out. At most twenty entries are shown at once, and later ones wait with their timers
 * untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/army_moves.h"
#include "support/game_state_fixture.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace {

// An empty message list and a human current player.
class MessageLog : public qvtest::GameStateTest {
protected:
    // A list is created, and the fixture's own player is made current and human, so by default
    // every post in a test reaches the list.
    void SetUp() override {
        GameStateTest::SetUp();
        create_messanger();
        player_.setControl(Player::kHuman);
        current_player = &player_;
    }
    const std::vector<qvx::MessageEntry>& entries() const { return messanger->getEntries(); }

    Player player_;
};

TEST_F(MessageLog, HumanTurnAppendsMarkedEntryAndLogs) {
    qvtest::LogCapture log;
    // A new entry starts at opacity 200, with holds of 300 frames for the text and 120 for the
    // prefix. It stays unshown until the first update.
    qvx::Msg::post("Moved army");
    ASSERT_EQ(entries().size(), 1u);
    const qvx::MessageEntry& entry = entries()[0];
    EXPECT_EQ(entry.getPrefix(), "[New] ");
    EXPECT_EQ(entry.getText(), "Moved army");
    EXPECT_EQ(entry.colour, qvx::message_colour);
    EXPECT_EQ(entry.prefixOpacity, 200);
    EXPECT_EQ(entry.textOpacity, 200);
    EXPECT_EQ(entry.textHold, 300);
    EXPECT_EQ(entry.prefixHold, 120);
    EXPECT_FALSE(entry.shown);
    // The log line carries level, function and text, whether or not an entry is made.
    EXPECT_TRUE(log.contains("[Info] [qvx::Msg::post] Moved army"));

    qvx::Msg::post("second");
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[1].getText(), "second");  // newest last
}

TEST_F(MessageLog, OnlyTheLogWhenNoHumanIsWatching) {
    struct Case {
        const char* what;
        bool destroy_list;
        bool no_player;
        bool computer;
        bool busy;
    };
    const Case cases[] = {
        {"no message list", true, false, false, false},
        {"no current player", false, true, false, false},
        {"computer player", false, false, true, false},
        {"computer moves running", false, false, false, true},
    };
    // Each case breaks exactly one condition. current_player and control are reset every
    // iteration, so the other conditions stay as a human turn would have them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.destroy_list)
            destroy_messanger();
        current_player = c.no_player ? nullptr : &player_;
        player_.setControl(c.computer ? Player::kComputer : Player::kHuman);
        ai_busy = c.busy;
        qvtest::LogCapture log;
        qvx::Msg::post("quiet");
        EXPECT_TRUE(log.contains("[qvx::Msg::post] quiet"));
        // With the list destroyed, the global is null. It is created again so that entries() can
        // be read and the later cases have a list.
        if (c.destroy_list) {
            EXPECT_EQ(messanger, nullptr);
            create_messanger();
        }
        EXPECT_TRUE(entries().empty());
    }
}

TEST_F(MessageLog, OneEntryFadesFrameByFrame) {
    qvx::Msg::post("fading");
    struct Frame {
        int frame;
        int prefix;
        int text;
    };
    // Opacities after the update of each frame, counted from the first update.
    const Frame expected[] = {{1, 200, 200},   {119, 200, 200}, {120, 195, 200}, {121, 190, 200},
                              {158, 5, 200},   {159, 0, 200},   {160, 0, 200},   {299, 0, 200},
                              {300, 0, 195},   {338, 0, 5}};
    // frame counts the updates done so far, and the loop catches up to each listed frame before
    // checking. The prefix keeps 200 through 119 updates, drops to 195 on the 120th and reaches 0
    // forty steps later, at 159. The text starts falling at 300, reaching 5 at 338.
    int frame = 0;
    for (const Frame& f : expected) {
        while (frame < f.frame) {
            messanger->update();
            ++frame;
        }
        ASSERT_EQ(entries().size(), 1u) << "frame " << f.frame;
        EXPECT_TRUE(entries()[0].shown);
        EXPECT_EQ(entries()[0].prefixOpacity, f.prefix) << "frame " << f.frame;
        EXPECT_EQ(entries()[0].textOpacity, f.text) << "frame " << f.frame;
        // The entry is not faded even while its prefix sits at 0, since the text is still visible.
        EXPECT_FALSE(entries()[0].isFaded());
    }
    messanger->update();  // frame 339
    EXPECT_TRUE(entries().empty());
}

TEST_F(MessageLog, OnlyTwentyAreShownAndTheRestWaitUnaged) {
    for (int i = 0; i < 25; ++i)
        qvx::Msg::post("message " + std::to_string(i));
    // The first update shows and ages only the first twenty entries, moving their text hold from
    // 300 to 299. The last five stay unshown at 300.
    messanger->update();
    ASSERT_EQ(entries().size(), 25u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(entries()[i].shown, i < 20) << i;
        EXPECT_EQ(entries()[i].textHold, i < 20 ? 299 : 300) << i;
    }
    for (int frame = 2; frame <= 338; ++frame)
        messanger->update();
    EXPECT_EQ(entries().size(), 25u);
    // The twenty were shown on the same frame and aged in step, so all of them fade out on the
    // same update.
    messanger->update();  // frame 339: the first twenty go
    ASSERT_EQ(entries().size(), 5u);
    EXPECT_EQ(entries()[0].getText(), "message 20");
    EXPECT_FALSE(entries()[0].shown);
    EXPECT_EQ(entries()[0].textHold, 300);

    // The waiting five are shown only now and start aging from here, one frame behind: text hold
    // 299, prefix hold 119.
    messanger->update();  // their own first frame
    for (const qvx::MessageEntry& entry : entries()) {
        EXPECT_TRUE(entry.shown);
        EXPECT_EQ(entry.textHold, 299);
        EXPECT_EQ(entry.prefixHold, 119);
    }
}

// A second create_messanger keeps the existing list and its entries. clear empties it, and
// updating an empty list changes nothing.
TEST_F(MessageLog, ClearDropsEveryEntryAndCreateKeepsTheList) {
    qvx::Msg::post("a");
    qvx::Msg::post("b");
    qvx::Messanger* list = messanger;
    create_messanger();
    EXPECT_EQ(messanger, list);
    EXPECT_EQ(entries().size(), 2u);
    messanger->clear();
    EXPECT_TRUE(entries().empty());
    messanger->update();  // an empty list ages quietly
    EXPECT_TRUE(entries().empty());
}

}  // namespace
