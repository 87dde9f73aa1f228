/*
 * Forwards drawing events to one process-wide watcher, with per-thread state for which widget is
 * drawing and whether texts are silenced. The watcher pointer and its serial are atomics shared by
 * all threads; the current widget and the quiet depth are thread-local, so one thread's scopes
 * never silence or label another's drawing. Each teller loads the pointer and returns at once when
 * none is installed.
 */
#include "alw/drawn_text.h"

#include <allegro.h>

#include <atomic>

namespace alw {

namespace {

std::atomic<DrawWatcher*> g_watcher{nullptr};
// Bumped on every set_draw_watcher, including removals and reinstalling the same watcher.
std::atomic<unsigned> g_watcher_serial{0};
thread_local const DialogComponent* t_drawing = nullptr;
// A depth, not a flag, so nested QuietText scopes keep texts silent until the outermost one
// closes.
thread_local int t_quiet = 0;

// The whole source drawn at (x, y).
void tell_whole(BITMAP* source, BITMAP* destination, int x, int y, PictureBlend blend, int opacity, bool background) {
    // Bails out before building the record, so an unwatched draw costs one atomic load.
    if (g_watcher.load() == nullptr || !source || !destination)
        return;
    DrawnPicture drawn;
    drawn.destination = destination;
    // For example, a 32x16 source at (10, 20) gives the box (10, 20) to (42, 36).
    drawn.box = zul::Rect(x, y, x + source->w, y + source->h);
    drawn.source = source;
    drawn.blend = blend;
    drawn.opacity = opacity;
    drawn.background = background;
    tell_drawn_picture(drawn);
}

}  // namespace

DrawWatcher* set_draw_watcher(DrawWatcher* watcher) {
    DrawWatcher* previous = g_watcher.exchange(watcher);
    ++g_watcher_serial;
    return previous;
}

unsigned draw_watcher_serial() { return g_watcher_serial.load(); }

bool is_text_watched() { return g_watcher.load() != nullptr && t_quiet == 0; }

void tell_drawn_text(const DrawnText& text) {
    DrawWatcher* watcher = g_watcher.load();
    if (watcher && t_quiet == 0)
        watcher->textDrawn(text);
}

void tell_drawn_component(const DialogComponent& component) {
    if (DrawWatcher* watcher = g_watcher.load())
        watcher->componentDrawn(component);
}

void tell_drawn_cover(const zul::Rect& box) {
    if (DrawWatcher* watcher = g_watcher.load())
        watcher->coverDrawn(box);
}

void tell_drawn_picture(BITMAP* source, BITMAP* destination, int x, int y, PictureBlend blend, int opacity) {
    tell_whole(source, destination, x, y, blend, opacity, false);
}

void tell_drawn_ground(BITMAP* source, BITMAP* destination, int x, int y, PictureBlend blend) {
    // Grounds are always told solid (-1), matching draw_ground's masked drawing without opacity.
    tell_whole(source, destination, x, y, blend, -1, true);
}

void tell_drawn_picture(const DrawnPicture& picture) {
    if (DrawWatcher* watcher = g_watcher.load())
        watcher->pictureDrawn(picture);
}

void tell_drawn_mark(BITMAP* destination, const zul::Rect& box) {
    if (g_watcher.load() == nullptr || !destination)
        return;
    DrawnPicture drawn;
    drawn.destination = destination;
    drawn.box = box;
    drawn.blend = PictureBlend::Mark;
    tell_drawn_picture(drawn);
}

void tell_renewed_picture(const BITMAP* picture) {
    if (DrawWatcher* watcher = g_watcher.load())
        if (picture)
            watcher->pictureRenewed(picture);
}

void tell_allegro_text(const std::string& text, BITMAP* destination, int x, int y, int colour, int outline,
                       FONT* allegroFont) {
    // The null argument itself is stored below, so a null allegroFont in the record means
    // Allegro's text font.
    FONT* drawnIn = allegroFont ? allegroFont : font;
    if (!is_text_watched() || !drawnIn)
        return;
    DrawnText drawn;
    drawn.text = text;
    drawn.destination = destination;
    drawn.allegroFont = allegroFont;
    drawn.box = zul::Rect(x, y, x + text_length(drawnIn, text.c_str()), y + text_height(drawnIn));
    drawn.colour = colour;
    drawn.outline = outline;
    tell_drawn_text(drawn);
}

const DialogComponent* drawing_component() { return t_drawing; }

// Keeps the outer widget so that nested scopes, ended in reverse order, restore it.
ComponentDrawing::ComponentDrawing(const DialogComponent* component) : previous_(t_drawing) { t_drawing = component; }

ComponentDrawing::~ComponentDrawing() { t_drawing = previous_; }

QuietText::QuietText() { ++t_quiet; }

QuietText::~QuietText() { --t_quiet; }

}  // namespace alw
