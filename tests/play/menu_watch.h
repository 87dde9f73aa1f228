// Test helper: a ticker of the scene that notes, every frame, where the open pop-up menu of the
// menu manager stands, for a thread that clicks its items.
#ifndef QV_TESTS_PLAY_MENU_WATCH_H
#define QV_TESTS_PLAY_MENU_WATCH_H

#include <allegro.h>

#include <atomic>

#include "alw/menu.h"
#include "app/application.h"
#include "app/scene.h"
#include "zul/geometry.h"
#include "zul/ticker.h"

namespace qvtest {

// Notes, every frame, where the open menu stands (open false: none).
class MenuWatch : public zul::Ticker {
public:
    void tick() override {
        const auto menus = game::application->getSceneManager().getMenuManager();
        const MENU_PLAYER* player = menus ? menus->getOpenPlayer() : nullptr;
        if (player != nullptr) {
            x = player->x;
            y = player->y;
            w = player->w;
            itemHeight = player->size > 0 ? (player->h - 2) / player->size : 0;
        }
        open = player != nullptr;
    }
    // The middle of the open menu's item.
    zul::Point item(int index) const { return zul::Point(x + w / 2, y + 1 + itemHeight * index + itemHeight / 2); }

    std::atomic<bool> open{false};
    std::atomic<int> x{0}, y{0}, w{0}, itemHeight{0};
};

}  // namespace qvtest

#endif
