// A thin TrueType text layer over FreeType 2: faces loaded from files, sized in pixels, drawn
// onto Allegro pictures in one colour, plain or anti-aliased, with a per-face transparency.
// Texts are UTF-8. Neither FreeType's nor Allegro's headers are needed to use it.
//
// Rendered glyphs are cached per face, pixel size and style, so a text is rasterised once and
// then only blended. A face whose file has no bold or italic design gets them synthesised:
// bold by emboldening the outlines, italic by shearing them.
//
// Geometry of a text drawn at (x, y): (x, y) is the top-left corner of its line box; the
// baseline lies at y + ascender; the line box is text_length wide and text_height high, where
// text_height is the ascender minus the descender at the face's pixel size. Italic and bold
// glyphs may put ink a little outside the line box; ink_box reports where the ink really is.
#ifndef ALW_TTF_LAYER_H
#define ALW_TTF_LAYER_H

#include <string>

#include "alw/allegro_fwd.h"

namespace alw {
namespace ttf {

// One loaded face with its own size, style, transparency and glyph cache.
struct Face;

enum Style { style_normal = 0, style_italic = 1, style_bold = 2, style_bold_italic = 3 };

// The text background mode that draws nothing behind the glyphs.
constexpr int text_mode_transparent = -1;

// Starts FreeType; 0 on success (also when it already runs), FreeType's error code otherwise.
int init();
// Stops FreeType. Faces still alive stay valid objects but measure 0 and draw nothing; they
// must still be destroyed.
void exit();
bool is_running();

// Sets the background drawn behind texts: -1 (transparent) draws none, a colour value fills
// the line box first. Returns the previous mode. The mode is shared by all faces; it starts
// at 0 as Allegro's own text output did.
int text_mode(int mode);

// Loads the first face of the font file; null when FreeType does not run or cannot load it.
Face* load_face(const std::string& path);
// Frees the face and its glyphs; null is allowed.
void destroy_face(Face* face);

// Sets the pixel size (values below 1 count as 1); 0 on success, FreeType's error otherwise,
// in which case the face keeps its previous size.
int set_size(Face* face, int pixels);
int get_size(const Face* face);
// 0 normal, 1 italic, 2 bold, 3 bold italic; other values are clamped into 0..3.
void set_style(Face* face, int style);
int get_style(const Face* face);
// The opacity the face's texts are drawn with: 0 invisible to 255 solid (the initial level);
// levels outside 0..255, like the toolkit's -1 for "opaque", draw solid.
void set_transparency(Face* face, int level);
int get_transparency(const Face* face);

// Line height in pixels: ascender minus descender at the current size. 0 for a null face.
int text_height(const Face* face);
// Sum of the glyphs' advances in pixels. Control characters that the face has no glyph for
// (a newline, a tab) take no room; other characters without a glyph show the face's
// missing-glyph box. 0 for a null face.
int text_length(Face* face, const std::string& text);

// Draws the text with the top-left corner of its line box at (x, y), in the Allegro colour of
// the destination's depth, clipped to the destination's clipping rectangle.
void textout(BITMAP* destination, Face* face, const std::string& text, int x, int y, int color,
             bool antialias);
// The same with the line box centred on x: it starts at x - text_length / 2.
void textout_centre(BITMAP* destination, Face* face, const std::string& text, int x, int y,
                    int color, bool antialias);

// The smallest rectangle holding every pixel that textout at (0, 0) would touch (for the
// given output kind), relative to the line box's top-left corner. Empty (w = h = 0) for a
// text without ink.
struct InkBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};
InkBox ink_box(Face* face, const std::string& text, bool antialias);

// Decodes UTF-8 into code points. A byte that does not start a well-formed sequence stands
// for itself as a Latin-1 character, so texts saved in Latin-1 still show their accents.
std::u32string decode_utf8(const std::string& text);

}  // namespace ttf
}  // namespace alw

#endif
