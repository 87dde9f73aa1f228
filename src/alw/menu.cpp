#include "alw/menu.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/drawn_text.h"
#include "alw/resource_manager.h"

namespace alw {

namespace {

std::uint32_t g_menu_event_ids = 0;

// Where Allegro's menu player last drew each item, in its own layout (separators, the frame):
// an open menu drawn again over the dialogs is drawn exactly there, where the player looks
// for the pointer.
struct ItemPlace {
    int x, y, w, h;
};
std::map<const MENU*, ItemPlace>& item_places() {
    static std::map<const MENU*, ItemPlace> places;
    return places;
}
bool g_redrawing = false;

// An item's text as gui_textout_ex shows it: a single '&' marks the next letter (underlined)
// and is not drawn, "&&" is drawn as one '&'.
std::string shown_text(const char* text) {
    std::string shown;
    for (const char* c = text; *c; ++c) {
        if (*c == '&' && c[1] != '&')
            continue;
        if (*c == '&')
            ++c;
        shown += *c;
    }
    return shown;
}

// Where the hooks draw: the back buffer, which is also Allegro's GUI screen once it exists.
BITMAP* menu_canvas() {
    BITMAP* buffer = DoubleBuffer::getBuffer();
    return buffer ? buffer : gui_get_screen();
}

// The skin stretched over (x, y, w, h); without the skin, the area in the GUI's background
// colour.
void draw_skin(BITMAP* canvas, int x, int y, int w, int h) {
    albitmap skin(ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog250x150"));
    if (!skin.empty()) {
        // The menu's ground, over its whole box.
        DrawnPicture drawn;
        drawn.destination = canvas;
        drawn.box = zul::Rect(x, y, x + w, y + h);
        drawn.background = true;
        tell_drawn_picture(drawn);
        stretch_sprite(canvas, skin.get(), x, y, w, h);
    } else if (w > 0 && h > 0) {
        rectfill(canvas, x, y, x + w - 1, y + h - 1, gui_bg_color);
    }
}

// A disabled item's text: the grey of the skin under it, moved just far enough towards black
// or white to read on the grain (the live items' aim), engraved: a pale copy one pixel down and
// right lies under it. Grey and engraved beside the live items' brown, it reads as off.
struct DisabledText {
    int ink;
    int light;
};

DisabledText disabled_text_colours(BITMAP* canvas, const zul::Rect& box) {
    const int under = median_rgb(canvas, box.x1, box.y1, box.getWidth(), box.getHeight());
    if (under < 0)
        return DisabledText{gui_mg_color, gui_bg_color};
    const int level = (((under >> 16) & 0xff) + ((under >> 8) & 0xff) + (under & 0xff)) / 3;
    const int grey = level << 16 | level << 8 | level;
    const int pale = std::min(255, level + (255 - level) * 2 / 3);
    return DisabledText{rgb_colour(readable_rgb(grey, under, kTextContrast)), rgb_colour(pale << 16 | pale << 8 | pale)};
}

}  // namespace

AllegroMenu::AllegroMenu(MENU* menu, bool owned) : menu_(menu), owned_(owned) {}

AllegroMenu::~AllegroMenu() {
    shutdown();
    freeMenu();
}

int AllegroMenu::step(int& chosen) {
    if (!player_)
        return 0;
    const int going = update();
    if (going)
        return going;
    chosen = shutdown();
    return 0;
}

void AllegroMenu::markForRedraw() {
    if (!player_)
        return;
    player_->redraw = TRUE;
    for (MENU_PLAYER* p = player_->child; p; p = p->child)
        p->redraw = TRUE;
    for (MENU_PLAYER* p = player_->parent; p; p = p->parent)
        p->redraw = TRUE;
}

int AllegroMenu::update() {
    if (!player_)
        return 0;
    markForRedraw();
    return update_menu(player_);
}

int AllegroMenu::requestScreenUpdate() {
    markForRedraw();
    return 0;
}

MENU_PLAYER* AllegroMenu::init(int x, int y) {
    x_ = x;
    y_ = y;
    shutdown();
    for (const MENU* item = menu_; item && item->text; ++item)
        item_places().erase(item);
    if (menu_)
        player_ = init_menu(menu_, x, y);
    // Allegro moved a menu that did not fit below up over its anchor: it goes above instead.
    if (player_ && anchorTop_ >= 0 && player_->y < y)
        player_->y = std::max(0, anchorTop_ - player_->h);
    return player_;
}

int AllegroMenu::shutdown() {
    if (!player_)
        return 0;
    MENU_PLAYER* player = player_;
    player_ = nullptr;
    return shutdown_menu(player);
}

void AllegroMenu::freeMenu() {
    if (owned_ && menu_) {
        for (MENU* item = menu_; item->text; ++item)
            if (item->flags & D_USER)
                delete[] item->text;
        delete[] menu_;
    }
    menu_ = nullptr;
    owned_ = false;
}

MenuEvent::MenuEvent(AllegroMenu* menu, int x, int y)
    : zul::Event(&g_menu_event_ids, eRunning), menu_(menu), x_(x), y_(y) {}

MenuEvent::~MenuEvent() { delete menu_; }

void MenuEvent::doAction() {
    if (!menu_) {
        setState(eProcessed);
        return;
    }
    if (!opened_) {
        menu_->init(x_, y_);
        opened_ = true;
    }
    int chosen = -1;
    if (menu_->step(chosen) == 0)
        setState(eProcessed);
}

MenuManager::MenuManager() : zul::EventManager<MenuEvent, zul::EventHandler>("MenuManager") {
    install_menu_drawing();
}

void MenuManager::postEvent(MenuEvent* event) {
    for (const auto* list : {&queuedEvents(), &postedEvents()})
        for (MenuEvent* queued : *list) {
            queued->setState(zul::Event::eNew);
            if (queued->getMenu())
                queued->getMenu()->shutdown();
        }
    zul::EventManager<MenuEvent, zul::EventHandler>::postEvent(event);
}

zul::EventHandler MenuManager::processEvents(zul::EventHandler handler) {
    takePostedEvents();
    if (!queuedEvents().empty())
        queuedEvents().back()->setState(zul::Event::eRunning);
    return zul::EventManager<MenuEvent, zul::EventHandler>::processEvents(handler);
}

bool MenuManager::isMouseOverMenu() const {
    const MENU_PLAYER* player = getOpenPlayer();
    return player && player->mouse_sel >= 0;
}

bool MenuManager::isPointerOverOpenMenu() const {
    const int mx = gui_mouse_x();
    const int my = gui_mouse_y();
    for (const MENU_PLAYER* player = getOpenPlayer(); player; player = player->child)
        if (mx >= player->x && my >= player->y && mx < player->x + player->w && my < player->y + player->h)
            return true;
    return false;
}

const MENU_PLAYER* MenuManager::getOpenPlayer() const {
    if (queuedEvents().empty())
        return nullptr;
    const MenuEvent* last = queuedEvents().back();
    if (!last->isOpened() || !last->getMenu())
        return nullptr;
    return last->getMenu()->getPlayer();
}

void MenuManager::redrawOpen() const {
    if (!gui_menu_draw_menu || !gui_menu_draw_menu_item)
        return;
    for (const MENU_PLAYER* player = getOpenPlayer(); player && !player->bar; player = player->child) {
        // Each item where the player drew it; before that, items of one height from one pixel
        // inside the frame.
        gui_menu_draw_menu(player->x, player->y, player->w, player->h);
        const int itemH = text_height(font) + 4;
        g_redrawing = true;
        for (int i = 0; i < player->size; ++i) {
            const auto drawn = item_places().find(&player->menu[i]);
            const ItemPlace place = drawn != item_places().end()
                                        ? drawn->second
                                        : ItemPlace{player->x + 1, player->y + 1 + i * itemH, player->w - 3, itemH};
            gui_menu_draw_menu_item(&player->menu[i], place.x, place.y, place.w, place.h, FALSE, i == player->sel);
        }
        g_redrawing = false;
    }
}

void install_menu_drawing() {
    static std::once_flag once;
    std::call_once(once, [] {
        gui_menu_draw_menu = draw_skinned_menu;
        gui_menu_draw_menu_item = draw_skinned_menu_item;
    });
}

void draw_skinned_menu(int x, int y, int w, int h) { draw_skin(menu_canvas(), x, y, w, h); }

void draw_skinned_menu_item(MENU* item, int x, int y, int w, int h, int bar, int selected) {
    if (!item)
        return;
    if (!g_redrawing)
        item_places()[item] = ItemPlace{x, y, w, h};
    BITMAP* canvas = menu_canvas();
    const bool blank = item->text && std::strcmp(item->text, " ") == 0;
    if (selected && !blank)
        draw_skin(canvas, x + 2, y + 2, w - 4, h - 4);
    else
        draw_skin(canvas, x, y, w, h);
    if (item->text) {
        // The GUI's text colour, made readable on the skin under the text.
        const zul::Rect box(x + 2, y + 2, x + 2 + gui_strlen(item->text), y + 2 + text_height(font));
        int colour = readable_on(canvas, box, gui_fg_color, kTextContrast);
        if (item->flags & D_DISABLED) {
            const DisabledText disabled = disabled_text_colours(canvas, box);
            gui_textout_ex(canvas, item->text, x + 3, y + 3, disabled.light, -1, FALSE);
            colour = disabled.ink;
        }
        gui_textout_ex(canvas, item->text, x + 2, y + 2, colour, -1, FALSE);
        tell_allegro_text(shown_text(item->text), canvas, x + 2, y + 2, colour);
    }
    // A checked item of a pop-up menu shows its tick at the right end, in the room Allegro's
    // layout keeps beside the text (the widest text leaves 11 pixels): 6 pixels wide, two
    // pixels clear of the text and of the item's frame (its last column).
    if (!bar && (item->flags & D_SELECTED)) {
        const int left = x + w - 9;
        const int middle = y + h / 2;
        tell_drawn_mark(canvas, zul::Rect(left, y + 3, left + 6, y + h - 2));
        for (int thick = 0; thick < 2; ++thick) {
            line(canvas, left, middle + thick, left + 2, y + h - 4 + thick, gui_fg_color);
            line(canvas, left + 2, y + h - 4 + thick, left + 5, y + 3 + thick, gui_fg_color);
        }
    }
}

}  // namespace alw
