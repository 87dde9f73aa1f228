// Test helper: the faults of a captured frame (frame_capture.h) that a player sees, each told in
// a line that names the dialog, the widget and the text. Where a text lies is where its glyphs'
// ink lies (the line box holds room above the capitals and below the baseline that no glyph of
// the text may use):
// - a text that leaves the screen, its dialog's board, or its own widget's box (a button's face,
//   a list's box, a paged text's page, a label's record);
// - a text cut by the edge of the picture it was printed on (a sheet's line running past the
//   sheet, whose last letters are lost);
// - two texts whose ink overlaps, or that stand side by side with less than two pixels
//   between them;
// - a text lying on another widget (a button, list, field or radio mark), or across the edge
//   of a picture or a framed box;
// - a text that stands out from what is behind it by less than 4.5:1 (measured on the frame);
// - a picture drawn over a text, and a text drawn across a figure (an icon, a marker, a unit's
//   picture) unless it lies wholly on it (a caption on its plate); a figure and a text side by
//   side with less than two pixels between them. A ringed text drawn over the map view may
//   cross the map's units and sites.
// Texts and widgets that a later board or an open menu covers are left out.
#ifndef QV_TESTS_LAYOUT_LAYOUT_CHECKS_H
#define QV_TESTS_LAYOUT_LAYOUT_CHECKS_H

#include <cstdio>
#include <string>
#include <vector>

#include "alw/colors.h"
#include "frame_capture.h"

namespace qvtest {

inline std::string describe(const zul::Rect& r) {
    return "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) + "," +
           std::to_string(r.y2) + ")";
}

inline std::string describe(const CapturedFrame& frame, const CapturedText& text) {
    std::string where = text.widget >= 0 ? frame.widgets[text.widget].dialogName + " " + frame.widgets[text.widget].name
                                         : std::string("(no widget)");
    return where + ": \"" + text.text + "\" at " + describe(text.ink);
}

inline bool widget_covered(const CapturedFrame& frame, const CapturedWidget& widget) {
    for (const CapturedWidget& w : frame.widgets)
        if (w.kind == WidgetKind::Board && w.order > widget.order && w.dialog != widget.dialog &&
            intersects(w.box, widget.box))
            return true;
    for (const zul::Rect& menu : frame.menus)
        if (intersects(menu, widget.box))
            return true;
    for (const auto& cover : frame.covers)
        if (cover.first > widget.order && intersects(cover.second, widget.box))
            return true;
    return false;
}

inline std::vector<std::string> layout_faults(const CapturedFrame& frame) {
    std::vector<std::string> faults;
    const zul::Rect screen(0, 0, frame.width, frame.height);
    std::vector<const CapturedText*> shown;
    for (const CapturedText& text : frame.texts)
        if (!text.covered)
            shown.push_back(&text);
    for (const CapturedText* text : shown) {
        if (!contains(screen, text->ink))
            faults.push_back(describe(frame, *text) + " leaves the screen");
        if (!empty(text->canvas) && !contains(text->canvas, text->ink))
            faults.push_back(describe(frame, *text) + " is cut by the edge of the picture it is printed on " +
                             describe(text->canvas));
        if (text->widget < 0)
            continue;
        const CapturedWidget& own = frame.widgets[text->widget];
        if (!empty(own.board) && !contains(own.board, text->ink))
            faults.push_back(describe(frame, *text) + " leaves its board " + describe(own.board));
        // A glyph may reach a pixel past its advance (a slanted or round letter at the start).
        const zul::Rect limit(own.limit.x1 - 1, own.limit.y1, own.limit.x2 + 1, own.limit.y2);
        if (!empty(own.limit) && !contains(limit, text->ink))
            faults.push_back(describe(frame, *text) + " leaves its widget " + describe(own.limit));
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            // Side by side, two texts need two pixels between them; one above the other they
            // may share a pixel row (a descender over an ascender rarely meets it).
            const zul::Rect& a = shown[i]->ink;
            const zul::Rect& b = shown[j]->ink;
            const int shared = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
            const int gap = std::max(a.x1, b.x1) - std::min(a.x2, b.x2);
            if (shared > 1 && gap < 2)
                faults.push_back(describe(frame, *shown[i]) + " overlaps " + describe(frame, *shown[j]));
        }
    for (const CapturedWidget& widget : frame.widgets) {
        if (widget.kind != WidgetKind::Solid && widget.kind != WidgetKind::Picture && widget.kind != WidgetKind::Frame)
            continue;
        if (empty(widget.box) || widget_covered(frame, widget))
            continue;
        for (const CapturedText* text : shown) {
            if (text->widget >= 0 && frame.widgets[text->widget].component == widget.component)
                continue;
            if (!intersects(widget.box, text->ink))
                continue;
            if (widget.kind == WidgetKind::Solid)
                faults.push_back(describe(frame, *text) + " lies on " + widget.name + " " + describe(widget.box));
            else if (!contains(widget.box, text->ink))
                faults.push_back(describe(frame, *text) + " crosses the edge of " + widget.name + " " +
                                 describe(widget.box));
        }
    }
    return faults;
}

// Something drawn between the figure and the text that keeps the figure from showing where
// they meet: a dialog's board or a ground nearly opaque over the place, or over the part of the
// figure under the text when the text stands in it (its glyphs may reach a pixel past its box);
// a dialog's picture laid over the whole figure (a shade over a portrait, a watermark under
// its texts); for an item of an open menu, the menu.
inline bool hidden_between(const CapturedFrame& frame, const CapturedPicture& picture, const CapturedText& text,
                           const zul::Rect& place) {
    for (const CapturedPicture& over : frame.pictures) {
        if (over.figure || over.order <= picture.order || over.order >= text.order)
            continue;
        if (over.widget >= 0 && contains(over.shape, picture.shape))
            return true;
        const bool board = over.widget >= 0 && frame.widgets[over.widget].kind == WidgetKind::Board;
        if (!board && over.opacity >= 0 && over.opacity < 200)
            continue;
        if (contains(over.shape, place))
            return true;
        if (contains(over.shape, text.box) && intersects(picture.shape, text.box) &&
            contains(over.shape, overlap(picture.shape, text.box)))
            return true;
    }
    for (const zul::Rect& menu : frame.menus)
        if (contains(menu, text.box) && contains(menu, place))
            return true;
    return false;
}

// A figure and a text meet when they overlap or stand side by side with less than two pixels
// between them (one above the other they may touch, as two texts may).
inline bool beside(const zul::Rect& a, const zul::Rect& b) {
    const int shared = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
    const int gap = std::max(a.x1, b.x1) - std::min(a.x2, b.x2);
    return shared > 1 && gap < 2;
}

inline std::vector<std::string> picture_faults(const CapturedFrame& frame) {
    std::vector<std::string> faults;
    for (const CapturedText& text : frame.texts) {
        if (text.covered)
            continue;
        for (const CapturedPicture& picture : frame.pictures) {
            const bool over = intersects(picture.shape, text.ink);
            if (!over && !(picture.figure && beside(picture.shape, text.ink)))
                continue;
            const std::string what = std::string(picture.figure ? "a figure" : "a picture") + " at " +
                                     describe(picture.shape) +
                                     (picture.widget >= 0 ? " (" + frame.widgets[picture.widget].name + ")" : "");
            if (picture.order > text.order) {
                faults.push_back(describe(frame, text) + (over ? " is cut by " : " touches ") + what);
                continue;
            }
            if (!picture.figure || contains(picture.shape, text.ink))
                continue;
            // A text ringed to read over any ground (a planned path's costs) stands on the map's
            // units and sites where the path goes.
            if (picture.scenery && text.outline >= 0)
                continue;
            if (hidden_between(frame, picture, text, overlap(picture.shape, grown(text.ink, 1))))
                continue;
            faults.push_back(describe(frame, text) + (over ? " lies over " : " touches ") + what);
        }
    }
    return faults;
}

inline std::string rgb(int colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", colour & 0xffffff);
    return text;
}

inline std::vector<std::string> contrast_faults(const CapturedFrame& frame) {
    std::vector<std::string> faults;
    for (const CapturedText& text : frame.texts) {
        if (text.covered || text.contrast <= 0 || text.contrast >= alw::kReadableContrast)
            continue;
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2f", text.contrast);
        faults.push_back(describe(frame, text) + " in " + rgb(text.inkRgb) + " on " + rgb(text.backgroundRgb) +
                         ": contrast " + ratio + ":1");
    }
    return faults;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

}  // namespace qvtest

#endif
