#include "alw/font.h"

#include <algorithm>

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

}  // namespace

Font::Font(const std::string& name, int size, int style, ttf::Face* face)
    : name_(name), size_(size), style_(style), face_(face) {
    ttf::set_style(face_, style_);
    ttf::set_size(face_, size_);
}

Font::~Font() { ttf::destroy_face(face_); }

int Font::getHeight() const { return ttf::text_height(face_); }

int Font::getTextWidth(const std::string& text) const { return ttf::text_length(face_, text); }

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

void Font::textout(const std::string& text, BITMAP* destination, int x, int y, int color,
                   bool antialias) const {
    ttf::textout(destination, face_, text, x, y, color, antialias);
}

void Font::textoutCentre(const std::string& text, BITMAP* destination, int x, int y, int color,
                         bool antialias) const {
    ttf::textout_centre(destination, face_, text, x, y, color, antialias);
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

}  // namespace alw
