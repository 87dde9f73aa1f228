// The saver behind the autosave: the render thread hands the text over and goes on while the
// worker writes; one write at a time, a newer text replacing one that waits; what waits is
// written before the saver goes; a failure is kept for the render thread to show once.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/background_save.h"

namespace {

// A writer that records each text and holds the worker inside a write until let go.
class HeldWriter {
public:
    qvx::BackgroundSaver::Writer writer() {
        return [this](const std::string& path, const std::string& text) {
            std::unique_lock<std::mutex> lock(mutex_);
            ++running_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            --running_;
            written.push_back(path + ": " + text);
            if (text == "fails")
                throw std::runtime_error("Failed to compress archive [" + path + "]");
        };
    }
    void waitUntilWriting() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return running_ > 0; });
    }
    void letGo() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> written;  // read once the saver has been waited for

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    bool open_ = false;
};

TEST(BackgroundSaver, OneWriteAtATimeAndTheNewestTextReplacesTheOneWaiting) {
    HeldWriter held;
    qvx::BackgroundSaver saver("saves/autosave.sav", held.writer());
    saver.save("first");
    held.waitUntilWriting();
    // The worker is held inside the first write: the render thread is not.
    saver.save("second");
    saver.save("third");
    EXPECT_EQ(saver.writesEnded(), 0);
    held.letGo();
    saver.wait();
    EXPECT_EQ(held.written, (std::vector<std::string>{"saves/autosave.sav: first", "saves/autosave.sav: third"}));
    EXPECT_EQ(saver.writesEnded(), 2);
    EXPECT_EQ(saver.takeFailure(), "");
}

TEST(BackgroundSaver, WhatWaitsIsWrittenBeforeTheSaverGoes) {
    HeldWriter held;
    {
        qvx::BackgroundSaver saver("a.sav", held.writer());
        saver.save("first");
        held.waitUntilWriting();
        saver.save("last");
        held.letGo();
    }
    EXPECT_EQ(held.written, (std::vector<std::string>{"a.sav: first", "a.sav: last"}));
}

TEST(BackgroundSaver, AFailureIsShownOnceUntilAWriteSucceeds) {
    HeldWriter held;
    held.letGo();
    qvx::BackgroundSaver saver("a.sav", held.writer());
    const struct {
        const char* text;
        const char* shown;
    } steps[] = {{"fails", "Failed to save game! Failed to compress archive [a.sav]"},
                 {"fails", ""},
                 {"works", ""},
                 {"fails", "Failed to save game! Failed to compress archive [a.sav]"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        saver.save(step.text);
        saver.wait();
        EXPECT_EQ(saver.takeFailure(), step.shown);
        EXPECT_EQ(saver.takeFailure(), "");
    }
}

}  // namespace
