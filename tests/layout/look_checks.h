// Test helper: more faults of a captured frame (frame_capture.h), each told in a line that
// names the dialog, the widget and the text:
// - a disabled button that does not look disabled at a glance: the picture it shows keeps more
//   than half the light (mean relative luminance) of its enabled face, the idle picture; or its
//   caption, measured on the frame, stands out from the face as much as a live text (the
//   toolkit's 5.5:1) rather than muted (its 4.5:1 is checked with every other text,
//   layout_checks.h);
// - a text that runs over a frame: a text on a framed picture lies wholly in the frame's clear
//   middle (widget_looks.h), never on the frame itself;
// - a text that a tooltip or a floating text (a pop-up message) hides: their boxes are drawn
//   over whatever lay there and keep off the texts of the screen.
// Widgets and texts that a later board or an open menu covers are left out.
#ifndef QV_TESTS_LAYOUT_LOOK_CHECKS_H
#define QV_TESTS_LAYOUT_LOOK_CHECKS_H

#include <cstdio>
#include <string>
#include <vector>

#include "frame_capture.h"
#include "layout_checks.h"

namespace qvtest {

// A disabled button's face keeps at most this share of its enabled face's light.
constexpr double kDisabledFaceLight = 0.5;

inline std::vector<std::string> disabled_button_faults(const CapturedFrame& frame) {
    std::vector<std::string> faults;
    for (const CapturedWidget& widget : frame.widgets) {
        const WidgetLook& look = widget.look;
        if (!look.disabled || look.face < 0 || look.enabledFace < 0 || widget_covered(frame, widget))
            continue;
        if (look.face > kDisabledFaceLight * look.enabledFace) {
            char figures[96];
            std::snprintf(figures, sizeof figures, "light %.3f against %.3f enabled (at most %.0f%%)", look.face,
                          look.enabledFace, 100 * kDisabledFaceLight);
            faults.push_back(widget.dialogName + " " + widget.name + " at " + describe(widget.box) +
                             " is disabled but looks enabled: " + figures);
        }
    }
    for (const CapturedText& text : frame.texts) {
        if (text.covered || text.widget < 0 || !frame.widgets[text.widget].look.disabled ||
            text.contrast < alw::kTextContrast)
            continue;
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2f", text.contrast);
        faults.push_back(describe(frame, text) + " on a disabled button stands out like a live caption: contrast " +
                         ratio + ":1 (muted below " + std::to_string(alw::kTextContrast).substr(0, 3) + ")");
    }
    return faults;
}

inline std::vector<std::string> frame_faults(const CapturedFrame& frame) {
    std::vector<std::string> faults;
    for (const CapturedWidget& widget : frame.widgets) {
        if (empty(widget.look.hole) || widget_covered(frame, widget))
            continue;
        for (const CapturedText& text : frame.texts) {
            if (text.covered || (text.widget >= 0 && frame.widgets[text.widget].component == widget.component))
                continue;
            if (intersects(widget.box, text.ink) && !contains(widget.look.hole, text.ink))
                faults.push_back(describe(frame, text) + " runs over the frame " + widget.name + " " +
                                 describe(widget.box) + " out of its middle " + describe(widget.look.hole));
        }
    }
    return faults;
}

inline std::vector<std::string> cover_faults(const CapturedFrame& frame) {
    std::vector<std::string> faults;
    for (const CapturedText& text : frame.texts) {
        if (!text.underCoverOnly)
            continue;
        for (const auto& cover : frame.covers)
            if (cover.first > text.order && intersects(cover.second, text.box))
                faults.push_back(describe(frame, text) + " is hidden under a tooltip or pop-up " +
                                 describe(cover.second));
    }
    return faults;
}

// Every fault of this header, for the fixture's check.
inline std::vector<std::string> look_faults(const CapturedFrame& frame) {
    std::vector<std::string> faults = disabled_button_faults(frame);
    for (const auto& more : {frame_faults(frame), cover_faults(frame)})
        faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

}  // namespace qvtest

#endif
