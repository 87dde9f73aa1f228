#include "alw/font.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/drawn_text.h"
#include "alw/font_library.h"
#include "alw/ttf_layer.h"
#include "zul/split.h"

namespace alw {

namespace {

// Puts a face's transparency level back when the drawing scope ends, thrown out of or not.
class TransparencyGuard {
public:
    TransparencyGuard(ttf::Face* face, int level) : face_(face), previous_(ttf::get_transparency(face)) {
        ttf::set_transparency(face_, level);
    }
    ~TransparencyGuard() { ttf::set_transparency(face_, previous_); }
    TransparencyGuard(const TransparencyGuard&) = delete;
    TransparencyGuard& operator=(const TransparencyGuard&) = delete;

private:
    ttf::Face* face_;
    int previous_;
};

// The data files mark a line break with these four characters.
const std::string line_break_mark = "[\\n]";

std::string replace_line_break_marks(std::string text) {
    for (std::size_t at = text.find(line_break_mark); at != std::string::npos;
         at = text.find(line_break_mark, at + 1))
        text.replace(at, line_break_mark.size(), "\n");
    return text;
}

// The face's next smaller sizes, one after another down to the smallest, until one fits: true
// with it in `chosen`; false with the last size tried in `chosen` (the font itself when the
// library has none smaller).
template <class Fits>
bool shrink_until_fits(Font& font, int smallest, Fits fits, Font*& chosen) {
    chosen = &font;
    FontLibrary* library = FontLibrary::getInstance();
    for (int size = font.getSize() - 1; library && size >= smallest; --size) {
        Font* smaller = library->getFont(font.getName(), size, font.getStyle());
        if (!smaller)
            break;
        chosen = smaller;
        if (fits(*smaller))
            return true;
    }
    return false;
}

}  // namespace

Font::Font(const std::string& name, int size, int style, ttf::Face* face)
    : name_(name), size_(size), style_(style), face_(face) {
    ttf::set_style(face_, style_);
    ttf::set_size(face_, size_);
}

Font::~Font() { ttf::destroy_face(face_); }

int Font::getHeight() const { return ttf::text_height(face_); }

int Font::getTextWidth(const std::string& text) const { return ttf::text_length(face_, text); }

zul::Rect Font::getInkBox(const std::string& text) const {
    const ttf::InkBox ink = ttf::ink_box(face_, text, true);
    return ink.empty() ? zul::Rect() : zul::Rect(ink.x, ink.y, ink.x + ink.w, ink.y + ink.h);
}

zul::Point Font::getTextSize(const std::string& text) const {
    return zul::Point(getTextWidth(text), getHeight());
}

int Font::getTextBlockHeight(int lines, int spacing) const {
    int height = lines * getHeight();
    if (lines > 1)
        height += (lines - 1) * spacing;
    return height;
}

int Font::getLinesPerHeight(int h, int spacing) const {
    if (h < 1 || getHeight() <= 0)
        return 0;  // a font without a face measures 0
    const int step = getHeight() + spacing;
    if (step <= 0)
        return 1;  // lines that do not move down never reach h; one is all that fits sensibly
    // The smallest n >= 1 with n x height + (n - 1) x spacing >= h.
    const int n = (h + spacing + step - 1) / step;
    return std::max(n, 1);
}

int Font::getLinesWidth(const std::vector<std::string>& lines, bool appendNewline) const {
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, getTextWidth(appendNewline ? line + "\n" : line));
    return widest;
}

int Font::getTextBlockWidth(const std::string& text) const {
    std::vector<std::string> pieces;
    zul::split(text, '\n', pieces);
    return getLinesWidth(pieces, true);
}

void Font::textout(const std::string& text, BITMAP* destination, int x, int y, int color, bool antialias,
                   double contrast) const {
    if (destination && destination == DoubleBuffer::getBuffer()) {
        // On the screen a text reads against what lies under it: solid, in its colour made
        // readable on the mean of those pixels.
        const int shown =
            readable_on(destination, zul::Rect(x, y, x + getTextWidth(text), y + getHeight()), color, contrast);
        TransparencyGuard solid(face_, 255);
        ttf::textout(destination, face_, text, x, y, shown, antialias);
        tell(text, destination, x, y, shown);
        return;
    }
    ttf::textout(destination, face_, text, x, y, color, antialias);
    tell(text, destination, x, y, color);
}

void Font::textoutCentre(const std::string& text, BITMAP* destination, int x, int y, int color,
                         bool antialias) const {
    textout(text, destination, x - getTextWidth(text) / 2, y, color, antialias);
}

void Font::textoutOutlined(const std::string& text, BITMAP* destination, int x, int y, int color,
                           int outline) const {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                ttf::textout(destination, face_, text, x + dx, y + dy, outline, true);
    ttf::textout(destination, face_, text, x, y, color, true);
    tell(text, destination, x, y, color, outline);
}

void Font::tell(const std::string& text, BITMAP* destination, int x, int y, int color, int outline) const {
    if (!is_text_watched() || text.empty())
        return;
    DrawnText drawn;
    drawn.text = text;
    drawn.destination = destination;
    drawn.box = zul::Rect(x, y, x + getTextWidth(text), y + getHeight());
    drawn.colour = color;
    const int level = ttf::get_transparency(face_);
    drawn.transparency = level >= 0 && level < 255 ? level : -1;
    drawn.font = this;
    drawn.outline = outline;
    tell_drawn_text(drawn);
}

void Font::textoutAlpha(int transparency, const std::string& text, BITMAP* destination, int x,
                        int y, int color, bool antialias) const {
    TransparencyGuard guard(face_, transparency);
    textout(text, destination, x, y, color, antialias);
}

int Font::drawTextLines(BITMAP* destination, const TextLines& lines, int x, int y, int first,
                        int limit, int color, int spacing, bool antialias) const {
    if (!destination || first < 0 || static_cast<std::size_t>(first) >= lines.size())
        return 0;
    const int height = getHeight();
    int drawn = 0;
    int top = y;
    for (std::size_t i = static_cast<std::size_t>(first); i < lines.size(); ++i) {
        if (limit <= 0 || (top >= y && top <= y + limit)) {
            textout(lines[i].text, destination, x, top, color, antialias);
            ++drawn;
        } else if (top > y + limit && height + spacing >= 0) {
            break;  // every further line lies lower still
        }
        top += height;
        if (i + 1 < lines.size())
            top += spacing;
    }
    return drawn;
}

void Font::drawTextInRect(BITMAP* destination, const std::string& text, const zul::Rect& rect,
                          int color, int transparency, bool tokenMode) const {
    TextLines lines;
    wrapText(text, rect.getWidth(), lines, tokenMode);
    TransparencyGuard guard(face_, transparency);
    drawTextLines(destination, lines, rect.x1, rect.y1, 0, rect.getHeight(), color, 2, true);
}

void Font::wrapText(const std::string& text, int width, TextLines& lines, bool tokenMode) const {
    const std::string plain = replace_line_break_marks(text);
    if (width < 1)
        width = getTextBlockWidth(plain);
    std::vector<std::string> paragraphs;
    zul::split(plain, '\n', paragraphs);
    for (const std::string& paragraph : paragraphs) {
        if (tokenMode)
            wrapTokens(paragraph, width, lines);
        else
            wrapWords(paragraph, width, lines);
    }
}

void Font::wrapWords(const std::string& paragraph, int width, TextLines& lines) const {
    lines.emplace_back();
    std::vector<std::string> words;
    zul::split(paragraph, ' ', words);
    const int space = getTextWidth(" ");
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        const int w = getTextWidth(word);
        TextLine& last = lines.back();
        const int gap = last.text.empty() ? 0 : space;
        if (gap + getTextWidth(last.text) + w <= width) {
            if (!last.text.empty()) {
                last.text += ' ';
                last.width += 1;
            }
            last.text += word;
            last.width += w;
        } else if (!last.text.empty()) {
            lines.push_back(TextLine{word, w});
        } else {
            // A word wider than the whole width stands alone; it is never broken.
            last.text = word;
            last.width = w;
            lines.emplace_back();
        }
    }
}

void Font::wrapTokens(const std::string& paragraph, int width, TextLines& lines) const {
    lines.emplace_back();
    std::size_t at = 0;
    while (at < paragraph.size()) {
        std::size_t end = at + 1;
        if (paragraph[at] != ' ')
            end = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string token = paragraph.substr(at, end - at);
        at = end;
        const int t = getTextWidth(token);
        TextLine& last = lines.back();
        const int before = getTextWidth(last.text);
        last.text += token;
        last.width += t;
        if (before + t > width)
            lines.emplace_back();
    }
}

void allegro_textout_centre_outlined(BITMAP* destination, const std::string& text, int x, int y, int color,
                                     FONT* in) {
    FONT* drawn = in ? in : font;
    if (!destination || !drawn)
        return;
    const int outline = outline_for(color);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                textout_centre_ex(destination, drawn, text.c_str(), x + dx, y + dy, outline, -1);
    textout_centre_ex(destination, drawn, text.c_str(), x, y, color, -1);
    tell_allegro_text(text, destination, x - text_length(drawn, text.c_str()) / 2, y, color, outline, in);
}

FittedText fit_text(Font* font, const std::string& text, int width, int smallest, int height) {
    FittedText fitted;
    fitted.font = font;
    fitted.text = text;
    const auto fits = [&](const Font& f) {
        return f.getTextBlockWidth(text) <= width && (height <= 0 || f.getInkBox(text).getHeight() <= height);
    };
    if (!font || fits(*font) || shrink_until_fits(*font, smallest, fits, fitted.font))
        return fitted;
    if (fitted.font->getTextBlockWidth(text) > width) {
        fitted.text = cut_text(*fitted.font, text, width);
        fitted.cut = true;
    }
    return fitted;
}

FittedText fit_lines(Font* font, const std::string& text, int width, int height, int smallest, int spacing) {
    FittedText fitted;
    fitted.font = font;
    fitted.text = text;
    if (!font)
        return fitted;
    TextLines lines;
    const auto fits = [&](const Font& f) {
        lines.clear();
        f.wrapText(text, width, lines, false);
        // A word wider than the width ends its line with an empty one after it.
        while (lines.size() > 1 && lines.back().text.empty())
            lines.pop_back();
        if (f.getTextBlockHeight(static_cast<int>(lines.size()), spacing) > height)
            return false;
        for (const TextLine& line : lines)
            if (f.getTextWidth(line.text) > width)
                return false;
        return true;
    };
    if (fits(*font) || shrink_until_fits(*font, smallest, fits, fitted.font))
        return fitted;
    // Too long even so: the lines the height holds, each within the width, the last with "...".
    const Font& f = *fitted.font;
    int shown = 0;
    while (shown < static_cast<int>(lines.size()) && f.getTextBlockHeight(shown + 1, spacing) <= height)
        ++shown;
    std::string result;
    for (int i = 0; i < shown; ++i) {
        std::string line = lines[static_cast<std::size_t>(i)].text;
        // The last line shown, with the next one after it, is wider than the width: cut, it
        // ends with "...".
        if (i == shown - 1 && shown < static_cast<int>(lines.size()))
            line += " " + lines[static_cast<std::size_t>(i) + 1].text;
        if (f.getTextWidth(line) > width) {
            line = cut_text(f, line, width);
            fitted.cut = true;
        }
        result += (i > 0 ? "\n" : "") + line;
    }
    fitted.text = result;
    fitted.cut = fitted.cut || shown < static_cast<int>(lines.size());
    return fitted;
}

namespace {

// The byte offsets at which the text's characters start, and its length after them: a cut never
// falls inside a UTF-8 sequence.
std::vector<std::size_t> character_starts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

// The largest count in [0, most] for which `fits` holds, `fits` holding for every count below
// one it holds for (binary search: a cut measures a handful of candidates, not every length).
template <typename Fits>
std::size_t largest_fitting(std::size_t most, const Fits& fits) {
    std::size_t low = 0, high = most;
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::string trimmed_end(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string trimmed_start(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The text itself when it fits the width; else the cut `cut_of(starts, kept)` that keeps the
// most characters (`kept` of them around "...", `starts` the text's character_starts) and fits;
// "..." alone, or nothing, when none does.
template <typename CutOf>
std::string longest_cut(const Font& font, const std::string& text, int width, const CutOf& cut_of) {
    if (font.getTextWidth(text) <= width)
        return text;
    const std::vector<std::size_t> starts = character_starts(text);
    const std::size_t characters = starts.size() - 1;
    const std::size_t kept = characters == 0 ? 0 : largest_fitting(characters - 1, [&](std::size_t count) {
        return count == 0 || font.getTextWidth(cut_of(starts, count)) <= width;
    });
    if (kept > 0)
        return cut_of(starts, kept);
    const std::string dots = "...";
    return font.getTextWidth(dots) <= width ? dots : std::string();
}

}  // namespace

std::string cut_text(const Font& font, const std::string& text, int width) {
    return longest_cut(font, text, width, [&](const std::vector<std::size_t>& starts, std::size_t kept) {
        return trimmed_end(text.substr(0, starts[kept])) + "...";
    });
}

std::string cut_text_middle(const Font& font, const std::string& text, int width) {
    // `kept` characters in all: the larger half from the start, the rest from the end.
    return longest_cut(font, text, width, [&](const std::vector<std::size_t>& starts, std::size_t kept) {
        const std::size_t head = (kept + 1) / 2;
        const std::size_t tail = kept - head;
        return trimmed_end(text.substr(0, starts[head])) + "..." +
               trimmed_start(text.substr(starts[starts.size() - 1 - tail]));
    });
}

}  // namespace alw
