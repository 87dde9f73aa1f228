// Who drew which text where. The toolkit tells an installed watcher of every widget it draws
// and every text: the TrueType texts of alw::Font, the texts in Allegro's text font (menu items,
// radio buttons' captions, the map's path costs) and the captions that buttons carry on their
// pictures, told each time the button is drawn. Each text comes with its line box, its colour
// and its transparency; the watcher may ask which widget's drawing it is part of
// (drawing_component). It also tells of the pictures drawn through its routines (draw_bitmap,
// a sprite's frame, the pictures put on the back buffer, a menu's tick), on any picture, so
// that a watcher can tell a text from the icon beside it and follow a picture composed off the
// screen (a sheet with its texts and icons) to where it is shown. A picture drawn by Allegro's
// own calls is told beside the call; a ground (a map's terrain under its units) is told as one,
// so that the watcher does not take it for a figure. Left untold: the copy of the back buffer
// to the screen, the pointer, and the copies that make a picture before anything is drawn on
// it (a scaled or converted copy, a button's face). The program installs no
// watcher and pays one atomic load per text, picture or widget; the tests' layout and contrast
// checks install one.
//
// Texts drawn for decoration only (the outline or shadow around a text) are drawn inside a
// QuietText scope and are not told: the text they decorate is told once.
#ifndef ALW_DRAWN_TEXT_H
#define ALW_DRAWN_TEXT_H

#include <string>

#include "alw/allegro_fwd.h"
#include "zul/geometry.h"

namespace alw {

class DialogComponent;
class Font;

struct DrawnText {
    std::string text;
    BITMAP* destination = nullptr;
    // The line box: from (x, y) to (x + width, y + height) of the text's font.
    zul::Rect box;
    int colour = 0;
    // -1 solid, else 0 (invisible) to 255.
    int transparency = -1;
    // Null for a text in an Allegro font.
    const Font* font = nullptr;
    // The Allegro font of a text drawn without a Font; null for Allegro's text font (`font`).
    const FONT* allegroFont = nullptr;
    // The colour of the ring drawn around the text's strokes (Font::textoutOutlined), which is
    // what the text stands against; -1 for none.
    int outline = -1;
};

// How a picture's pixels land on what lies under them.
enum class PictureBlend {
    Opaque,  // every pixel (a blit)
    Masked,  // all but the mask colour (masked, translucent and lit drawing)
    Alpha,   // by the picture's alpha channel
    Mark,    // a shape drawn with lines: its whole box is ink
};

struct DrawnPicture {
    BITMAP* destination = nullptr;
    // Where it lies on the destination: the part drawn, from (x, y).
    zul::Rect box;
    // The picture and the top-left corner of the part drawn (a frame of a sheet); null for a
    // mark.
    BITMAP* source = nullptr;
    zul::Point from;
    PictureBlend blend = PictureBlend::Opaque;
    // -1 solid, else 0 (invisible) to 255.
    int opacity = -1;
    // The ground of what it is drawn on (a map's terrain, a battle field's tiles, a menu's
    // skin): never a figure standing on it, whatever pixels it leaves out. Null source: the
    // whole box is covered.
    bool background = false;
};

class DrawWatcher {
public:
    virtual ~DrawWatcher() = default;
    virtual void textDrawn(const DrawnText& text) = 0;
    // The widget is about to draw itself (the router's draw message).
    virtual void componentDrawn(const DialogComponent& component) = 0;
    // A box was drawn over whatever lay there (a tooltip's or a floating text's background).
    virtual void coverDrawn(const zul::Rect& /*box*/) {}
    // A picture was drawn on the screen or on another picture.
    virtual void pictureDrawn(const DrawnPicture& /*picture*/) {}
    // What was drawn on the picture is gone: it was made, cleared or destroyed (the address may
    // come back as another picture).
    virtual void pictureRenewed(const BITMAP* /*picture*/) {}
};

// Installs the watcher (null: none; not owned); answers the one before. The watcher is called
// on the thread that draws.
DrawWatcher* set_draw_watcher(DrawWatcher* watcher);
// A number that changes whenever a watcher is installed or taken away. A picture composed off
// the screen and kept between frames is composed again when it has changed, so that the
// watcher now installed hears what is drawn on it.
unsigned draw_watcher_serial();
// A watcher is installed and no QuietText scope is open on this thread.
bool is_text_watched();
// Tells the watcher, if there is one and no QuietText scope is open on this thread.
void tell_drawn_text(const DrawnText& text);
void tell_drawn_component(const DialogComponent& component);
void tell_drawn_cover(const zul::Rect& box);
// The whole source drawn with its top-left corner at (x, y), solid or at the opacity.
void tell_drawn_picture(BITMAP* source, BITMAP* destination, int x, int y, PictureBlend blend, int opacity = -1);
void tell_drawn_picture(const DrawnPicture& picture);
// The whole source drawn at (x, y) as the ground of the destination (DrawnPicture::background).
void tell_drawn_ground(BITMAP* source, BITMAP* destination, int x, int y, PictureBlend blend);
// A shape drawn with lines over the box.
void tell_drawn_mark(BITMAP* destination, const zul::Rect& box);
void tell_renewed_picture(const BITMAP* picture);
// A text drawn in an Allegro font (null: Allegro's text font) at (x, y) (left-aligned), with an
// outline colour or -1.
void tell_allegro_text(const std::string& text, BITMAP* destination, int x, int y, int colour,
                       int outline = -1, FONT* allegroFont = nullptr);

// The widget whose drawing runs on this thread now; null outside a widget's drawing.
const DialogComponent* drawing_component();

// Marks the widget as the one drawing for the scope's lifetime (the previous one after it).
class ComponentDrawing {
public:
    explicit ComponentDrawing(const DialogComponent* component);
    ~ComponentDrawing();
    ComponentDrawing(const ComponentDrawing&) = delete;
    ComponentDrawing& operator=(const ComponentDrawing&) = delete;

private:
    const DialogComponent* previous_;
};

// Texts drawn in the scope are not told.
class QuietText {
public:
    QuietText();
    ~QuietText();
    QuietText(const QuietText&) = delete;
    QuietText& operator=(const QuietText&) = delete;
};

}  // namespace alw

#endif
