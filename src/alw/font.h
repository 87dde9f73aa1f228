// One TrueType face at one pixel size and style, with the text layout every widget uses:
// measuring, wrapping a text into lines of a pixel width and drawing a range of lines.
#ifndef ALW_FONT_H
#define ALW_FONT_H

#include <string>
#include <vector>

#include "alw/allegro_fwd.h"
#include "alw/colors.h"
#include "zul/geometry.h"
#include "zul/point.h"

namespace alw {

namespace ttf {
struct Face;
}

// One line of wrapped text with its width in pixels: the words' widths plus 1 for each space
// that joined two words (word mode), or the sum of its tokens' widths (token mode).
struct TextLine {
    std::string text;
    int width = 0;
};
typedef std::vector<TextLine> TextLines;

class Font {
public:
    // Takes the face over (null is allowed: such a font measures 0 and draws nothing) and sets
    // its style, then its size. The font keeps the style as asked; the face clamps it into
    // 0 (standard), 1 (italic), 2 (bold), 3 (bold italic).
    Font(const std::string& name, int size, int style, ttf::Face* face);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& getName() const { return name_; }
    int getSize() const { return size_; }
    int getStyle() const { return style_; }
    ttf::Face* getFace() const { return face_; }

    // Measuring.
    int getHeight() const;
    // Where the text's glyphs put ink, relative to its line box's top-left corner
    // (anti-aliased); empty for a text without ink.
    zul::Rect getInkBox(const std::string& text) const;
    int getTextWidth(const std::string& text) const;
    zul::Point getTextSize(const std::string& text) const;
    // n lines with s pixels between them: n x height + (n - 1) x s.
    int getTextBlockHeight(int lines, int spacing) const;
    // The fewest lines (at least 1) whose block with this spacing reaches h; 0 when h < 1.
    int getLinesPerHeight(int h, int spacing) const;
    // The widest of the strings, each measured with a newline appended when asked.
    int getLinesWidth(const std::vector<std::string>& lines, bool appendNewline) const;
    // The widest of the text's newline-separated lines.
    int getTextBlockWidth(const std::string& text) const;

    // Drawing, in an Allegro colour of the destination's depth. On the back buffer (the screen
    // being drawn) a text is always drawn solid, in its colour made readable (to the contrast
    // asked for) against the mean of what lies under its line box (alw::readable_on): the
    // transparency level and a colour too close to the background give way to a text that reads.
    void textout(const std::string& text, BITMAP* destination, int x, int y, int color, bool antialias,
                 double contrast = kTextContrast) const;
    void textoutCentre(const std::string& text, BITMAP* destination, int x, int y, int color,
                       bool antialias) const;
    // The text with a one-pixel ring of the outline colour around every stroke, so that it reads
    // over any background in its own colour (anti-aliased; the colour is kept as it is).
    // alw::outline_for gives the ring that suits a colour.
    void textoutOutlined(const std::string& text, BITMAP* destination, int x, int y, int color,
                         int outline) const;
    // textout at the given transparency level (off the back buffer); the face's previous level
    // is restored.
    void textoutAlpha(int transparency, const std::string& text, BITMAP* destination, int x,
                      int y, int color, bool antialias) const;
    // Draws lines[first..] one below the other from (x, y), `spacing` pixels apart. With a limit
    // above 0 only lines whose top lies within y .. y + limit are drawn. Returns how many were.
    int drawTextLines(BITMAP* destination, const TextLines& lines, int x, int y, int first,
                      int limit, int color, int spacing, bool antialias) const;
    // Wraps the text to the rectangle's width (token mode when the flag is set, else word
    // mode) and draws it anti-aliased from the rectangle's top-left corner, 2 pixels between
    // lines, limited to the rectangle's height, at the given transparency level.
    void drawTextInRect(BITMAP* destination, const std::string& text, const zul::Rect& rect,
                        int color, int transparency, bool tokenMode) const;

    // Appends the text's lines wrapped to the pixel width. "[\n]" in the text breaks a line
    // like a newline. A width below 1 means the text's own block width. Word mode (flag
    // false) breaks between words, collapses runs of spaces and never breaks a word; token
    // mode (flag true) keeps every space and breaks after the piece that crosses the width.
    void wrapText(const std::string& text, int width, TextLines& lines, bool tokenMode) const;

private:
    // Tells the text watcher (alw/drawn_text.h) of a text drawn with its line box at (x, y).
    void tell(const std::string& text, BITMAP* destination, int x, int y, int color, int outline = -1) const;
    void wrapWords(const std::string& paragraph, int width, TextLines& lines) const;
    void wrapTokens(const std::string& paragraph, int width, TextLines& lines) const;

    std::string name_;
    int size_;
    int style_;
    ttf::Face* face_;
};

// A text in an Allegro font (null: Allegro's text font) centred on x with its top at y, ringed
// like Font::textoutOutlined in the outline that suits its colour (alw::outline_for).
void allegro_textout_centre_outlined(BITMAP* destination, const std::string& text, int x, int y, int color,
                                     FONT* in = nullptr);

// A text made to fit a width (and, with a height above 0, its glyphs' ink to fit that height):
// in the font itself when it fits; else in the same face at the largest smaller size (down to
// `smallest` pixels) where it fits; else cut with "..." in the smallest of those sizes. `cut`
// tells that the text shown is not the whole text.
struct FittedText {
    Font* font = nullptr;
    std::string text;
    bool cut = false;
};
FittedText fit_text(Font* font, const std::string& text, int width, int smallest, int height = 0);
// A text wrapped to a width (word mode) made to fit a height as well, its lines `spacing`
// pixels apart: in the font itself when its lines fit; else in the same face at the largest
// smaller size (down to `smallest` pixels) where they do; else in the smallest of those sizes,
// as many lines as the height holds, the last ended with "..." (and a word wider than the width
// cut). The text comes back with its line breaks; `cut` tells that it is not the whole text.
FittedText fit_lines(Font* font, const std::string& text, int width, int height, int smallest, int spacing);
// The longest start of the text that fits the width with "..." after it (the text itself when
// it fits whole; "..." alone, or nothing, when not even that fits).
std::string cut_text(const Font& font, const std::string& text, int width);
// The same cut made in the text's middle: its start and its end kept about equally around
// "..." ("two_fords_ho...turn_12.sav"), for names that differ near their end.
std::string cut_text_middle(const Font& font, const std::string& text, int width);

}  // namespace alw

#endif
