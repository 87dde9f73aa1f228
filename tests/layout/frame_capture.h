// Test helper: one whole frame of the program as the player sees it, with every text and widget
// that drew into it. Installed on a running scene, it hears the toolkit's draw watcher
// (alw/drawn_text.h) and keeps, in drawing order, the widgets drawn (their boxes, dialogs and
// boards) and the texts drawn on the back buffer (their line boxes, colours and widgets). A
// test asks for a capture from its own thread; the next frame to end fills it on the frames'
// thread, where the fonts may be used: each text's ink and background are read from the back
// buffer (the glyphs drawn again into a mask to tell one from the other) and its contrast is
// measured there, and the frame's pixels are kept for a screenshot.
//
// A modal dialog runs whole frames inside a frame: the inner frames are complete and captured;
// the rest of the outer frame, drawn after the modal run, is not a frame of its own and is
// never captured.
#ifndef QV_TESTS_LAYOUT_FRAME_CAPTURE_H
#define QV_TESTS_LAYOUT_FRAME_CAPTURE_H

#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/dialog.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/drawn_text.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/menu.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/scene.h"
#include "widget_looks.h"
#include "zul/geometry.h"
#include "zul/ticker.h"

namespace qvtest {

// What a widget is to the layout checks.
enum class WidgetKind {
    Board,     // the picture a dialog lies on (its first picture, at the dialog's corner)
    Picture,   // any other picture: a text is wholly on it or wholly off it
    Frame,     // a framed box: a text is wholly inside or wholly outside its edges
    Solid,     // buttons, lists, combo boxes, text fields, radio marks: no other text on them
    Text,      // labels and paged text: their texts stay in their boxes
    Other,     // lines, grids, invisible records
};

struct CapturedWidget {
    const alw::DialogComponent* component = nullptr;
    const alw::AllegroDialogBase* dialog = nullptr;
    std::string dialogName;
    std::string name;  // the widget's class and name, for messages
    WidgetKind kind = WidgetKind::Other;
    // The widget's record on the screen. The component is only an identity: it may be gone by
    // the time the frame is checked.
    zul::Rect box;
    // Where its own texts must stay: its box for buttons, lists, fields and paged text; empty
    // for widgets whose texts stand where they are put (a label's record is its text, a radio
    // button's caption stands beside its mark, a frame's title in its top edge).
    zul::Rect limit;
    // The dialog's board; empty for a dialog without one (a whole-screen menu).
    zul::Rect board;
    int order = 0;
    // A button's state and light, a framed picture's hole (widget_looks.h).
    WidgetLook look;
};

struct CapturedText {
    std::string text;
    zul::Rect box;
    int colour = 0;
    int outline = -1;
    int transparency = -1;
    const alw::Font* font = nullptr;
    // The Allegro font of a text drawn without an alw::Font; null for Allegro's text font.
    const FONT* allegroFont = nullptr;
    int widget = -1;  // index into CapturedFrame::widgets, -1 when drawn outside a widget
    int order = 0;
    // Drawn before a later dialog's board or an open menu that lies over it.
    bool covered = false;
    // Covered by nothing but a tooltip's or a floating text's box drawn after it.
    bool underCoverOnly = false;
    // Measured on the frame: where the glyphs' ink lies (the line box when the text has none),
    // the ink's colour, the background's (0xRRGGBB; -1 unknown) and their contrast (0 when it
    // could not be measured).
    zul::Rect ink;
    int inkRgb = -1;
    int backgroundRgb = -1;
    double contrast = 0;
};

struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<CapturedWidget> widgets;
    std::vector<CapturedText> texts;
    // Open menus' boxes (they cover what was drawn before them), and the boxes that tooltips
    // and floating texts drew over the screen, each with its place in the drawing order.
    std::vector<zul::Rect> menus;
    std::vector<std::pair<int, zul::Rect>> covers;
    std::vector<unsigned> pixels;  // 0xRRGGBB, row by row
    // The blocking dialog on the scene's top layer (an identity only) and its class; null and
    // empty without one.
    const alw::AllegroDialogBase* top = nullptr;
    std::string topType;

    template <class T>
    bool topIs() const {
        return !topType.empty() && topType == typeid(T).name();
    }

    // Writes the pixels as a PNG; false when it cannot. Runs beside the frames: the pixels go
    // in by _putpixel24, which ignores the drawing mode (putpixel follows the one the frames'
    // thread has set, and a translucent mode set there blended a band of the picture into noise).
    bool savePng(const std::string& path) const {
        if (width <= 0 || height <= 0)
            return false;
        BITMAP* shot = create_bitmap_ex(24, width, height);
        if (!shot)
            return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned p = pixels[static_cast<std::size_t>(y) * width + x];
                _putpixel24(shot, x, y, makecol24((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff));
            }
        const bool saved = save_png(path.c_str(), shot, nullptr) == 0;
        destroy_bitmap(shot);
        return saved;
    }
};

inline bool intersects(const zul::Rect& a, const zul::Rect& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}
inline bool contains(const zul::Rect& outer, const zul::Rect& inner) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}
inline bool empty(const zul::Rect& r) { return r.getWidth() <= 0 || r.getHeight() <= 0; }

class FrameCapture : public alw::DrawWatcher, public zul::Ticker {
public:
    FrameCapture() : end_(new EndOfFrame(this)) {}
    // An event never posted is this object's; a posted one the sprite manager's.
    ~FrameCapture() override {
        if (!posted_)
            delete end_;
    }

    // Call where no frame runs (before the loop or under the scene mutex): the watcher, the
    // ticker and the event that ends each frame. uninstall before the scene goes.
    template <class Scene>
    void install(Scene& scene) {
        alw::set_draw_watcher(this);
        scene.addTicker(this);
        scene.getSpriteManager()->postEvent(end_);
        posted_ = true;
    }
    template <class Scene>
    void uninstall(Scene& scene) {
        alw::set_draw_watcher(nullptr);
        scene.removeTicker(this);
        // The manager deletes the event at its next pass.
        end_->owner = nullptr;
    }

    // The next whole frame; an empty one (width 0) when none ends within the time.
    CapturedFrame capture(int milliseconds = 15000) {
        std::unique_lock<std::mutex> lock(mutex_);
        const int wanted = ++requests_;
        const bool done = filled_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return served_ >= wanted; });
        return done ? result_ : CapturedFrame();
    }

    // Runs the work on the frames' thread at the end of the next frame and waits for it; false
    // when no frame ran it within the time (it then never runs).
    bool inFrame(const std::function<void()>& work, int milliseconds = 15000) {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ = &work;
        const bool ran = filled_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return work_ == nullptr; });
        work_ = nullptr;
        return ran;
    }

    // A screen drawn outside the scene's frames (the battle screen draws and shows its own
    // pictures while no frame runs): start before it draws and finish once it is shown, both on
    // the thread that draws it.
    void startDrawing() { tick(); }
    CapturedFrame finishDrawing() {
        started_ = false;
        return collect();
    }

    // ---- the frames' thread

    void tick() override {
        started_ = true;
        current_ = CapturedFrame();
        known_.clear();
        order_ = 0;
    }

    void componentDrawn(const alw::DialogComponent& component) override {
        if (started_)
            widgetIndex(&component);
    }

    void coverDrawn(const zul::Rect& box) override {
        if (started_)
            current_.covers.emplace_back(order_++, box);
    }

    void textDrawn(const alw::DrawnText& drawn) override {
        BITMAP* buffer = alw::DoubleBuffer::getBuffer();
        if (!started_ || !buffer || drawn.destination != buffer)
            return;
        if (drawn.text.find_first_not_of(" \t\n") == std::string::npos)
            return;
        CapturedText text;
        text.text = drawn.text;
        text.box = drawn.box;
        text.colour = drawn.colour;
        text.outline = drawn.outline;
        text.transparency = drawn.transparency;
        text.font = drawn.font;
        text.allegroFont = drawn.allegroFont;
        text.widget = alw::drawing_component() ? widgetIndex(alw::drawing_component()) : -1;
        text.order = order_++;
        current_.texts.push_back(text);
    }

private:
    struct EndOfFrame : public alw::DisplayEvent {
        explicit EndOfFrame(FrameCapture* o) : alw::DisplayEvent(0, 0, -1, 0), owner(o) { setPriority(INT_MAX); }
        std::string getName() const override { return "FrameCapture"; }
        void doAction() override {
            if (owner)
                owner->endFrame();
            else
                setState(eProcessed);
        }
        FrameCapture* owner;
    };

    static WidgetKind kindOf(const alw::DialogComponent* c, const alw::AllegroDialogBase* dialog, zul::Rect& limit) {
        const zul::Rect box = c->getRect();
        // A combo box's own record stands for its field and list, which are drawn as widgets
        // of their own.
        if (dynamic_cast<const alw::ComboBox*>(c))
            return WidgetKind::Other;
        if (dynamic_cast<const alw::ButtonBase*>(c) || dynamic_cast<const alw::ListProc*>(c) ||
            dynamic_cast<const alw::TextInputProc*>(c)) {
            limit = box;
            return WidgetKind::Solid;
        }
        if (dynamic_cast<const alw::RadioButtonProc*>(c))
            return WidgetKind::Solid;
        // A paged text keeps to its width and page; a label's record is its text.
        if (dynamic_cast<const alw::StaticText*>(c)) {
            limit = box;
            return WidgetKind::Text;
        }
        if (dynamic_cast<const alw::Label*>(c))
            return WidgetKind::Text;
        if (dynamic_cast<const alw::StaticBoxProc*>(c))
            return WidgetKind::Frame;
        if (dynamic_cast<const alw::BitmapProc*>(c)) {
            if (dialog && box.x1 == dialog->getX() && box.y1 == dialog->getY() && boardOf(dialog) == c)
                return WidgetKind::Board;
            return WidgetKind::Picture;
        }
        return WidgetKind::Other;
    }

    // The dialog's board: its first picture standing at its corner, null without one.
    static const alw::DialogComponent* boardOf(const alw::AllegroDialogBase* dialog) {
        for (const alw::DialogComponent* c : dialog->getComponents())
            if (dynamic_cast<const alw::BitmapProc*>(c)) {
                const zul::Rect box = c->getRect();
                return box.x1 == dialog->getX() && box.y1 == dialog->getY() && box.getWidth() > 0 ? c : nullptr;
            }
        return nullptr;
    }

    int widgetIndex(const alw::DialogComponent* component) {
        const auto found = known_.find(component);
        if (found != known_.end())
            return found->second;
        CapturedWidget widget;
        widget.component = component;
        widget.dialog = component->getOwner();
        widget.dialogName = widget.dialog ? widget.dialog->getName() : std::string();
        widget.name = typeid(*component).name() + std::string(" \"") + component->getName() + "\"";
        if (auto* button = dynamic_cast<const alw::ButtonBase*>(component))
            widget.name += " caption \"" + button->getCaption() + "\"";
        widget.box = component->getRect();
        widget.kind = kindOf(component, widget.dialog, widget.limit);
        if (widget.dialog)
            if (const alw::DialogComponent* board = boardOf(widget.dialog))
                widget.board = board->getRect();
        widget.order = order_++;
        widget.look = look_of(*component);
        known_[component] = static_cast<int>(current_.widgets.size());
        current_.widgets.push_back(widget);
        return known_[component];
    }

    void endFrame() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (work_) {
                (*work_)();
                work_ = nullptr;
                filled_.notify_all();
            }
        }
        if (!started_)
            return;
        started_ = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (served_ >= requests_)
                return;
        }
        CapturedFrame frame = collect();
        if (frame.width == 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(frame);
        served_ = requests_;
        filled_.notify_all();
    }

    // The frame drawn since the last start, read from the back buffer; an empty one without it.
    CapturedFrame collect() {
        BITMAP* buffer = alw::DoubleBuffer::getBuffer();
        if (!buffer)
            return CapturedFrame();
        CapturedFrame frame = std::move(current_);
        current_ = CapturedFrame();
        frame.width = buffer->w;
        frame.height = buffer->h;
        frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                frame.pixels[static_cast<std::size_t>(y) * frame.width + x] =
                    static_cast<unsigned>(alw::colour_rgb(getpixel(buffer, x, y)));
        if (const auto menus = currentMenus())
            for (const MENU_PLAYER* player = menus->getOpenPlayer(); player; player = player->child)
                frame.menus.push_back(zul::Rect(player->x, player->y, player->x + player->w, player->y + player->h));
        if (game::application)
            if (const auto layer = game::application->getSceneManager().getUIManager())
                if (alw::AllegroDialogBase* top = layer->getBlockingDialog()) {
                    frame.top = top;
                    frame.topType = typeid(*top).name();
                }
        markCovered(frame);
        for (CapturedText& text : frame.texts) {
            text.ink = text.box;
            if (!text.covered)
                measure(frame, text);
        }
        return frame;
    }

    static std::shared_ptr<alw::MenuManager> currentMenus() {
        return game::application ? game::application->getSceneManager().getMenuManager() : nullptr;
    }

    // A text is covered by a board of another dialog drawn after it, by the same text drawn
    // again later at the same place (an open menu is drawn twice a frame), and by an open menu
    // when it is not one of the menu's items (the menu is drawn over the dialogs).
    static void markCovered(CapturedFrame& frame) {
        for (std::size_t i = 0; i < frame.texts.size(); ++i) {
            CapturedText& text = frame.texts[i];
            const alw::AllegroDialogBase* own = text.widget >= 0 ? frame.widgets[text.widget].dialog : nullptr;
            for (const CapturedWidget& w : frame.widgets)
                if (w.kind == WidgetKind::Board && w.order > text.order && w.dialog != own && intersects(w.box, text.box))
                    text.covered = true;
            for (std::size_t j = i + 1; j < frame.texts.size(); ++j)
                if (frame.texts[j].text == text.text && frame.texts[j].box == text.box)
                    text.covered = true;
            const bool menuItem = text.widget < 0 && !text.font && !text.allegroFont;
            for (const zul::Rect& menu : frame.menus)
                if (intersects(menu, text.box) && !(menuItem && contains(menu, text.box)))
                    text.covered = true;
            const bool hidden = text.covered;
            for (const auto& cover : frame.covers)
                if (cover.first > text.order && intersects(cover.second, text.box)) {
                    text.underCoverOnly = !hidden;
                    text.covered = true;
                }
        }
    }

    // The glyphs drawn again, white on black, into a mask of the text's box (one pixel more on
    // every side); the mask's red channel is the ink's coverage.
    static BITMAP* mask(const CapturedText& text) {
        const int w = text.box.getWidth() + 2;
        const int h = text.box.getHeight() + 2;
        BITMAP* m = create_bitmap_ex(32, w, h);
        clear_to_color(m, makecol32(0, 0, 0));
        const alw::QuietText quiet;
        if (text.font)
            text.font->textout(text.text, m, 1, 1, makecol32(255, 255, 255), true);
        else
            textout_ex(m, const_cast<FONT*>(text.allegroFont ? text.allegroFont : font), text.text.c_str(), 1, 1,
                       makecol32(255, 255, 255), -1);
        return m;
    }

    static int medianByLuminance(std::vector<int>& colours) {
        if (colours.empty())
            return -1;
        std::sort(colours.begin(), colours.end(),
                  [](int a, int b) { return alw::relative_luminance(a) < alw::relative_luminance(b); });
        return colours[colours.size() / 2];
    }

    static void measure(const CapturedFrame& frame, CapturedText& text) {
        BITMAP* m = mask(text);
        std::vector<int> ink;
        std::vector<int> background;
        const auto coverage = [m](int x, int y) {
            return x < 0 || y < 0 || x >= m->w || y >= m->h ? 0 : getr32(getpixel(m, x, y));
        };
        zul::Rect inked(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < m->h; ++y)
            for (int x = 0; x < m->w; ++x) {
                const int sx = text.box.x1 - 1 + x;
                const int sy = text.box.y1 - 1 + y;
                if (coverage(x, y) > 0) {
                    inked.x1 = std::min(inked.x1, sx);
                    inked.y1 = std::min(inked.y1, sy);
                    inked.x2 = std::max(inked.x2, sx + 1);
                    inked.y2 = std::max(inked.y2, sy + 1);
                }
                if (sx < 0 || sy < 0 || sx >= frame.width || sy >= frame.height)
                    continue;
                const int pixel = static_cast<int>(frame.pixels[static_cast<std::size_t>(sy) * frame.width + sx]);
                // Ink: pixels the glyphs cover whole (anti-aliased edges mix in the background).
                if (coverage(x, y) >= 250) {
                    ink.push_back(pixel);
                    continue;
                }
                // Background: no ink within two pixels (an outline's ring is one pixel wide).
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx)
                        near = coverage(x + dx, y + dy) > 0;
                if (!near)
                    background.push_back(pixel);
            }
        destroy_bitmap(m);
        if (inked.x1 < inked.x2)
            text.ink = inked;
        text.inkRgb = medianByLuminance(ink);
        if (text.inkRgb < 0)
            text.inkRgb = alw::colour_rgb(text.colour);
        text.backgroundRgb = text.outline >= 0 ? alw::colour_rgb(text.outline) : medianByLuminance(background);
        if (text.backgroundRgb >= 0)
            text.contrast = alw::contrast_ratio(text.inkRgb, text.backgroundRgb);
    }

    EndOfFrame* end_;
    bool posted_ = false;
    bool started_ = false;
    int order_ = 0;
    CapturedFrame current_;
    std::map<const alw::DialogComponent*, int> known_;

    std::mutex mutex_;
    std::condition_variable filled_;
    const std::function<void()>* work_ = nullptr;
    int requests_ = 0;
    int served_ = 0;
    CapturedFrame result_;
};

}  // namespace qvtest

#endif
