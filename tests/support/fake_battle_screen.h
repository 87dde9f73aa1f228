// A recording battle screen (app/common/battle_screen.h) for battle tests. Every call is one
// short line of a journal ("text 20,405: Killed!", "circle 160,330 r15 ffffff", "sleep 50",
// "key 4864", "end"), in order; the message lines alone are also kept in `lines`. Keys come from
// `keys` in order (0 once it is empty); `waiting` keys are reported as pressed by the main
// loop's key test. The line height is 17 pixels and the field picture a token; the save-replay
// dialog answers `replayPath`.
#ifndef QV_TESTS_SUPPORT_FAKE_BATTLE_SCREEN_H
#define QV_TESTS_SUPPORT_FAKE_BATTLE_SCREEN_H

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/common/battle_screen.h"

namespace qvtest {

// Allegro's key value of a scancode (battle::keys; the character byte left 0).
inline int key_of(int scancode) { return scancode << 8; }

class FakeBattleScreen : public qvx::BattleScreenService {
public:
    static constexpr int kLineHeight = 17;

    std::shared_ptr<alw::albitmap> createFieldPicture() override {
        add("field picture");
        auto storage = std::make_shared<char>(0);
        return std::shared_ptr<alw::albitmap>(storage, reinterpret_cast<alw::albitmap*>(storage.get()));
    }
    void drawBackground(const battle::Battle&) override { add("background"); }
    void composeField(const battle::Battle&) override { add("compose"); }
    void showField(const battle::Battle&) override { add("show"); }
    void sleep(int milliseconds) override { add("sleep " + std::to_string(milliseconds)); }
    void drawCircle(int x, int y, int radius, std::int32_t colour) override {
        char text[64];
        std::snprintf(text, sizeof text, "circle %d,%d r%d %06x", x, y, radius,
                      static_cast<unsigned>(colour));
        add(text);
    }
    void drawTextLine(const std::string& text, int x, int y) override {
        lines.push_back(text);
        add("text " + std::to_string(x) + "," + std::to_string(y) + ": " + text);
    }
    int lineHeight() override { return kLineHeight; }
    void flip() override { add("flip"); }
    bool keyPressed() override {
        if (waiting == 0)
            return false;
        --waiting;
        return true;
    }
    int readKey() override {
        int key = 0;
        if (!keys.empty()) {
            key = keys.front();
            keys.pop_front();
        }
        add("key " + std::to_string(key));
        return key;
    }
    void saveScreenshot() override { add("screenshot"); }
    void startPhotos() override { add("photos: start"); }
    void takePhoto() override { add("photo"); }
    void endPhotos() override { add("photos: end"); }
    void setMouseVisible(bool visible) override { add(visible ? "mouse: on" : "mouse: off"); }
    std::string saveReplayDialog() override {
        add("dialog: save replay");
        return replayPath;
    }
    void endBattle() override { add("end"); }

    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& entry : journal)
            n += entry == line ? 1 : 0;
        return n;
    }

    std::vector<std::string> journal;
    std::vector<std::string> lines;
    std::deque<int> keys;
    int waiting = 0;
    // What the save-replay dialog answers (empty: cancelled).
    std::string replayPath;

private:
    void add(const std::string& line) { journal.push_back(line); }
};

}  // namespace qvtest

#endif
