#include "alw/drawn_text.h"

#include <allegro.h>

#include <atomic>

namespace alw {

namespace {

std::atomic<DrawWatcher*> g_watcher{nullptr};
thread_local const DialogComponent* t_drawing = nullptr;
thread_local int t_quiet = 0;

}  // namespace

DrawWatcher* set_draw_watcher(DrawWatcher* watcher) { return g_watcher.exchange(watcher); }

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

void tell_allegro_text(const std::string& text, BITMAP* destination, int x, int y, int colour, int outline,
                       FONT* allegroFont) {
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

ComponentDrawing::ComponentDrawing(const DialogComponent* component) : previous_(t_drawing) { t_drawing = component; }

ComponentDrawing::~ComponentDrawing() { t_drawing = previous_; }

QuietText::QuietText() { ++t_quiet; }

QuietText::~QuietText() { --t_quiet; }

}  // namespace alw
