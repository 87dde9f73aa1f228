// Placeholder art: every picture is drawn from its name, its size and a kind word, with flat
// colours, outlines, simple symbols and the name written on it.
#ifndef QV_ASSETGEN_ART_H
#define QV_ASSETGEN_ART_H

#include <string>

struct BITMAP;

namespace assetgen {

struct PictureSpec {
    std::string name;   // object name or file stem; also the label drawn on the picture
    int w = 40;
    int h = 40;
    std::string kind;   // "panel", "button:idle", "arrow:left:focus", "tile", "figure", ...
    bool alpha = false; // transparent background with a real alpha channel
    std::string label;  // text to write; empty: derived from the name
};

// A new 32-bit picture; the caller owns it. Pictures without alpha have alpha 255 everywhere
// but in masked areas, which are pure magenta.
BITMAP* draw_picture(const PictureSpec& pic);

// True when the kind word is one draw_picture knows.
bool is_known_kind(const std::string& kind);

}  // namespace assetgen

#endif
