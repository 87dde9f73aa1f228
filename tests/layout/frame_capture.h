// Test helper: one whole frame of the program as the player sees it, with every text, picture
// and widget that drew into it. Installed on a running scene, it hears the toolkit's draw
// watcher (alw/drawn_text.h) and keeps, in drawing order, the widgets drawn (their boxes,
// dialogs and boards), the texts drawn on the back buffer (their line boxes, colours and
// widgets) and the pictures drawn there (where their pixels landed, and whether they are
// figures with see-through pixels around them: icons, markers, unit pictures). A picture
// composed off the screen brings what was drawn on it: the texts and pictures of a sheet come
// into the frame, moved to where the sheet is shown, each text with the part of the sheet that
// shows (a text past the sheet's edge is cut there). A test asks for a capture from its own
// thread; the next frame to end fills it on the frames' thread, where the fonts may be used:
// each text's ink and background are read from the back buffer (the glyphs drawn again into a
// mask to tell one from the other) and its contrast is measured there, and the frame's pixels
// are kept for a screenshot.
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
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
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
    // For a text drawn on a picture off the screen (a sheet), the part of that picture that
    // shows on the screen, within its clipping: what of the text lies outside is lost. Empty
    // for a text drawn on the screen itself.
    zul::Rect canvas;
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

struct CapturedPicture {
    // Where the part drawn lies, and where its pixels landed within that (empty: none did).
    zul::Rect box;
    zul::Rect shape;
    // Some of its pixels let what lies under them show (the mask colour, a transparent alpha):
    // an icon, a figure, a marker or a mark drawn with lines. Else it is a ground: a board, a
    // plate, a tile, a sheet, and any picture told as the ground of what it is drawn on (a
    // map's terrain, a battle field's walls).
    bool figure = false;
    // -1 solid, else 0 (invisible) to 255.
    int opacity = -1;
    // Drawn on a picture that was shown as the ground of the screen's place (the map view's
    // picture): a unit or site of the map, where the player's path and marks go, not an icon
    // laid out beside a text.
    bool scenery = false;
    int widget = -1;  // index into CapturedFrame::widgets, -1 when drawn outside a widget
    int order = 0;
};

struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<CapturedWidget> widgets;
    std::vector<CapturedText> texts;
    std::vector<CapturedPicture> pictures;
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
inline zul::Rect overlap(const zul::Rect& a, const zul::Rect& b) {
    return zul::Rect(std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2));
}
inline zul::Rect grown(const zul::Rect& r, int by) { return zul::Rect(r.x1 - by, r.y1 - by, r.x2 + by, r.y2 + by); }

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
        std::lock_guard<std::mutex> lock(layersMutex_);
        shapes_.clear();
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
        if (!buffer || !drawn.destination)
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
        if (drawn.destination != buffer) {
            text.canvas = clipOf(drawn.destination);
            std::lock_guard<std::mutex> lock(layersMutex_);
            Layer& layer = layers_[drawn.destination];
            layer.add(LayerItem{true, text, CapturedPicture()});
            return;
        }
        if (!started_)
            return;
        text.widget = alw::drawing_component() ? widgetIndex(alw::drawing_component()) : -1;
        text.order = order_++;
        current_.texts.push_back(text);
    }

    void pictureDrawn(const alw::DrawnPicture& drawn) override {
        BITMAP* buffer = alw::DoubleBuffer::getBuffer();
        if (!buffer || !drawn.destination || empty(drawn.box))
            return;
        std::lock_guard<std::mutex> lock(layersMutex_);
        CapturedPicture picture;
        picture.box = drawn.box;
        const Shape shape = shapeOf(drawn);
        // Only what lands inside the destination's clipping rectangle is drawn.
        picture.shape = overlap(shape.landed, clipOf(drawn.destination));
        if (empty(picture.shape))
            picture.shape = zul::Rect();
        picture.figure = shape.figure && !drawn.background;
        picture.opacity = drawn.opacity;
        // What was drawn on the source, cut to the part drawn and moved to where it lies.
        const zul::Point by(drawn.box.x1 - drawn.from.x, drawn.box.y1 - drawn.from.y);
        const zul::Rect part(drawn.from.x, drawn.from.y, drawn.from.x + drawn.box.getWidth(),
                             drawn.from.y + drawn.box.getHeight());
        std::vector<LayerItem> brought;
        const auto found = drawn.source ? layers_.find(drawn.source) : layers_.end();
        if (found != layers_.end())
            for (LayerItem item : found->second.items) {
                zul::Rect& box = item.isText ? item.text.box : item.picture.box;
                if (!intersects(box, part))
                    continue;
                // A picture shows no further than the part drawn (a unit at the map window's
                // edge is cut there).
                if (!item.isText) {
                    item.picture.shape = overlap(item.picture.shape, part);
                    if (empty(item.picture.shape))
                        continue;
                }
                // A text shows no further than the part drawn either, and than where the
                // destination lets it land.
                if (item.isText) {
                    zul::Rect& canvas = item.text.canvas;
                    canvas = overlap(canvas, part);
                    canvas.move(by.x, by.y);
                    canvas = overlap(canvas, clipOf(drawn.destination));
                    if (empty(canvas))
                        continue;
                }
                box.move(by.x, by.y);
                item.picture.shape.move(by.x, by.y);
                brought.push_back(item);
            }
        if (drawn.destination != buffer) {
            Layer& layer = layers_[drawn.destination];
            // A ground over the whole picture leaves nothing of what was drawn on it.
            if (!picture.figure && drawn.box == zul::Rect(0, 0, drawn.destination->w, drawn.destination->h))
                layer.items.clear();
            if (empty(picture.shape))
                return;
            layer.add(LayerItem{false, CapturedText(), picture});
            for (const LayerItem& item : brought)
                layer.add(item);
            return;
        }
        if (!started_ || empty(picture.shape))
            return;
        const int widget = alw::drawing_component() ? widgetIndex(alw::drawing_component()) : -1;
        picture.widget = widget;
        picture.order = order_++;
        current_.pictures.push_back(picture);
        for (LayerItem& item : brought) {
            if (item.isText) {
                item.text.widget = widget;
                item.text.order = order_++;
                current_.texts.push_back(item.text);
            } else {
                item.picture.widget = widget;
                item.picture.order = order_++;
                item.picture.scenery = drawn.background;
                current_.pictures.push_back(item.picture);
            }
        }
    }

    void pictureRenewed(const BITMAP* picture) override {
        std::lock_guard<std::mutex> lock(layersMutex_);
        layers_.erase(picture);
        for (auto it = shapes_.begin(); it != shapes_.end();)
            it = it->first.source == picture ? shapes_.erase(it) : std::next(it);
    }

private:
    // What was drawn on a picture off the screen, in drawing order, in its own coordinates.
    struct LayerItem {
        bool isText;
        CapturedText text;
        CapturedPicture picture;
    };
    struct Layer {
        std::vector<LayerItem> items;
        // A picture drawn on again and again without being renewed (the map's own picture,
        // which is never shown through the toolkit) starts afresh rather than grow.
        void add(const LayerItem& item) {
            if (items.size() >= 4096)
                items.clear();
            items.push_back(item);
        }
    };
    struct Shape {
        zul::Rect landed;
        bool figure = false;
    };
    struct ShapeKey {
        const BITMAP* source;
        int x, y, w, h, blend;
        bool operator<(const ShapeKey& o) const {
            return std::tie(source, x, y, w, h, blend) < std::tie(o.source, o.x, o.y, o.w, o.h, o.blend);
        }
    };

    // The rectangle the picture's drawing reaches: its clipping rectangle, or all of it.
    static zul::Rect clipOf(const BITMAP* destination) {
        if (destination->clip)
            return zul::Rect(destination->cl, destination->ct, destination->cr, destination->cb);
        return zul::Rect(0, 0, destination->w, destination->h);
    }

    // Where the part drawn lands: the box of its pixels that are drawn (not the mask colour, an
    // alpha of at least a half), and whether some pixel of it is left out. A mark, and a
    // picture told without its source (a stretched skin), land whole; a mark is a figure. Kept
    // for the frame: the tiles of a map are the same few pictures.
    Shape shapeOf(const alw::DrawnPicture& drawn) {
        if (!drawn.source || drawn.blend == alw::PictureBlend::Mark) {
            Shape mark;
            mark.landed = drawn.box;
            mark.figure = true;
            return mark;
        }
        const int w = drawn.box.getWidth();
        const int h = drawn.box.getHeight();
        const ShapeKey key{drawn.source, drawn.from.x, drawn.from.y, w, h, static_cast<int>(drawn.blend)};
        const auto known = shapes_.find(key);
        if (known != shapes_.end()) {
            Shape shape = known->second;
            shape.landed.move(drawn.box.x1, drawn.box.y1);
            return shape;
        }
        BITMAP* source = drawn.source;
        const int depth = bitmap_color_depth(source);
        const int mask = bitmap_mask_color(source);
        const bool alpha = drawn.blend == alw::PictureBlend::Alpha && depth == 32;
        const bool masked = drawn.blend != alw::PictureBlend::Opaque;
        zul::Rect landed(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        bool leftOut = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = drawn.from.x + x;
                const int sy = drawn.from.y + y;
                bool lands = sx >= 0 && sy >= 0 && sx < source->w && sy < source->h;
                if (lands && masked) {
                    const int pixel = getpixel(source, sx, sy);
                    lands = alpha ? geta32(pixel) >= 128 : pixel != mask;
                }
                if (!lands) {
                    leftOut = true;
                    continue;
                }
                landed.x1 = std::min(landed.x1, x);
                landed.y1 = std::min(landed.y1, y);
                landed.x2 = std::max(landed.x2, x + 1);
                landed.y2 = std::max(landed.y2, y + 1);
            }
        Shape shape;
        shape.landed = landed.x1 < landed.x2 ? landed : zul::Rect();
        shape.figure = leftOut;
        shapes_[key] = shape;
        shape.landed.move(drawn.box.x1, drawn.box.y1);
        return shape;
    }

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
                measure(frame, text, ownBox(frame, text));
        }
        return frame;
    }

    static std::shared_ptr<alw::MenuManager> currentMenus() {
        return game::application ? game::application->getSceneManager().getMenuManager() : nullptr;
    }

    // A text is covered by a board of another dialog drawn after it, by the same text drawn
    // again later at the same place (an open menu is drawn twice a frame), by an open menu
    // when it is not one of the menu's items (the menu is drawn over the dialogs), and by a
    // ground drawn later over all of it.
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
            for (const auto& cover : frame.covers)
                if (cover.first > text.order && intersects(cover.second, text.box))
                    text.covered = true;
            // A ground drawn later over the whole text (a sheet over the map) hides it.
            for (const CapturedPicture& picture : frame.pictures)
                if (!picture.figure && picture.order > text.order && contains(picture.shape, text.box))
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

    // The box a text stands in: the last tooltip's or floating text's box drawn before it that
    // holds its line, less the box's frame; empty for a text on no box.
    static zul::Rect ownBox(const CapturedFrame& frame, const CapturedText& text) {
        zul::Rect own;
        int latest = -1;
        for (const auto& cover : frame.covers)
            if (cover.first < text.order && cover.first > latest && contains(cover.second, text.box)) {
                own = grown(cover.second, -1);
                latest = cover.first;
            }
        return own;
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

    // The background is read around the glyphs, inside the text's own box when it has one
    // (a box as high as its line leaves little room in it, and what lies outside is not
    // behind the text).
    static void measure(const CapturedFrame& frame, CapturedText& text, const zul::Rect& box) {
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
                if (!near && (empty(box) || contains(box, zul::Rect(sx, sy, sx + 1, sy + 1))))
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

    // The pictures off the screen and what was drawn on them, and the shapes of this frame's
    // pictures; a picture may be drawn on by any thread.
    std::mutex layersMutex_;
    std::map<const BITMAP*, Layer> layers_;
    std::map<ShapeKey, Shape> shapes_;

    std::mutex mutex_;
    std::condition_variable filled_;
    const std::function<void()>* work_ = nullptr;
    int requests_ = 0;
    int served_ = 0;
    CapturedFrame result_;
};

}  // namespace qvtest

#endif
