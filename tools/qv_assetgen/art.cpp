#include "art.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

namespace {

struct Rgb {
    int r, g, b;
};

int col(const Rgb& c, int a = 255) { return makeacol32(c.r, c.g, c.b, a); }

Rgb shade(const Rgb& c, double f) {
    auto s = [f](int v) { return std::clamp(static_cast<int>(v * f), 0, 255); };
    return {s(c.r), s(c.g), s(c.b)};
}

Rgb lighten(const Rgb& c, double f) {
    auto s = [f](int v) { return std::clamp(static_cast<int>(v + (255 - v) * f), 0, 255); };
    return {s(c.r), s(c.g), s(c.b)};
}

std::uint32_t name_hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A clear, saturated colour picked from the text, the same on every run.
Rgb hashed_color(const std::string& text) {
    const std::uint32_t h = name_hash(text);
    int r, g, b;
    hsv_to_rgb(static_cast<float>(h % 360), 0.55f + (h >> 9) % 30 / 100.0f,
               0.65f + (h >> 17) % 25 / 100.0f, &r, &g, &b);
    return {r, g, b};
}

bool contains(const std::string& text, const char* word) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

// The terrain or site colour a name suggests, else one from its hash.
Rgb keyword_color(const std::string& name) {
    struct Keyword {
        const char* word;
        Rgb color;
    };
    static const Keyword keywords[] = {
        {"water", {40, 90, 190}},     {"sea", {40, 90, 190}},        {"woods", {30, 110, 40}},
        {"hills", {160, 130, 70}},    {"swamp", {85, 107, 47}},      {"mountain", {120, 120, 125}},
        {"plains", {120, 180, 80}},   {"road", {150, 110, 60}},      {"bridge", {130, 90, 50}},
        {"castle", {150, 150, 160}},  {"portal", {110, 40, 140}},    {"dark", {60, 50, 70}},
        {"village", {170, 120, 70}},  {"tower", {140, 140, 150}},    {"temple", {220, 210, 170}},
        {"mine", {200, 170, 40}},     {"abyss", {30, 20, 30}},       {"flower", {220, 60, 60}},
        {"mushroom", {230, 230, 220}}, {"field", {150, 190, 60}},    {"grave", {90, 90, 90}},
        {"web", {200, 200, 200}},     {"human", {40, 80, 170}},      {"dwar", {170, 90, 30}},
        {"orc", {70, 120, 40}},       {"undead", {120, 130, 110}},   {"guest", {130, 130, 130}},
    };
    for (const Keyword& k : keywords)
        if (contains(name, k.word))
            return k.color;
    return hashed_color(name);
}

std::vector<std::string> split_words(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (c == '_' || c == '-' || c == ' ' || c == '/' || c == '[' || c == ']') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Lines of at most `columns` characters made of the words; long words are cut.
std::vector<std::string> wrap(const std::string& text, int columns, int maxLines) {
    std::vector<std::string> lines;
    if (columns <= 0 || maxLines <= 0)
        return lines;
    std::string line;
    for (std::string word : split_words(text)) {
        if (static_cast<int>(word.size()) > columns)
            word.resize(columns);
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) <= columns) {
            line += " " + word;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line = word;
    }
    if (!line.empty())
        lines.push_back(line);
    if (static_cast<int>(lines.size()) > maxLines)
        lines.resize(maxLines);
    return lines;
}

void write_lines(BITMAP* bmp, const std::vector<std::string>& lines, int cx, int top, int color) {
    int y = top;
    for (const std::string& line : lines) {
        textout_centre_ex(bmp, font, line.c_str(), cx, y, color, -1);
        y += 10;
    }
}

// The label centred in the box, as many lines as fit.
void write_label(BITMAP* bmp, const std::string& text, int x, int y, int w, int h, int color) {
    const auto lines = wrap(text, w / 8, std::max(1, h / 10));
    const int height = static_cast<int>(lines.size()) * 10 - 2;
    write_lines(bmp, lines, x + w / 2, y + (h - height) / 2, color);
}

std::string last_word(const std::string& name) {
    const auto words = split_words(name);
    return words.empty() ? name : words.back();
}

std::string initials(const std::string& name, std::size_t count) {
    std::string out;
    for (const std::string& w : split_words(name))
        if (out.size() < count && std::isalpha(static_cast<unsigned char>(w[0])))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    return out;
}

// The label written on a picture: the listed one, none for "-", else the derived one.
std::string label_of(const PictureSpec& pic, const std::string& derived) {
    if (pic.label == "-")
        return std::string();
    return pic.label.empty() ? derived : pic.label;
}

std::vector<std::string> kind_parts(const std::string& kind) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : kind) {
        if (c == ':') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

void bevel(BITMAP* bmp, int x1, int y1, int x2, int y2, const Rgb& face, bool pressed) {
    rectfill(bmp, x1, y1, x2, y2, col(face));
    const int light = col(lighten(face, 0.45));
    const int dark = col(shade(face, 0.45));
    hline(bmp, x1, y1, x2, pressed ? dark : light);
    vline(bmp, x1, y1, y2, pressed ? dark : light);
    hline(bmp, x1, y2, x2, pressed ? light : dark);
    vline(bmp, x2, y1, y2, pressed ? light : dark);
    rect(bmp, x1, y1, x2, y2, col({30, 30, 30}));
}

Rgb button_face(const std::string& state) {
    if (state == "focus")
        return {150, 170, 195};
    if (state == "press")
        return {70, 82, 98};
    return {108, 123, 139};
}

void draw_panel(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    const Rgb paper{221, 204, 157};
    rectfill(bmp, 0, 0, w - 1, h - 1, col(paper));
    for (int y = 6; y < h - 6; y += 24)
        hline(bmp, 6, y, w - 7, col(shade(paper, 0.95)));
    rect(bmp, 0, 0, w - 1, h - 1, col({72, 32, 16}));
    rect(bmp, 1, 1, w - 2, h - 2, col({72, 32, 16}));
    rect(bmp, 4, 4, w - 5, h - 5, col({150, 120, 80}));
    const int corner = std::min(8, std::min(w, h) / 6);
    const int gold = col({190, 150, 60});
    rectfill(bmp, 2, 2, 2 + corner, 2 + corner, gold);
    rectfill(bmp, w - 3 - corner, 2, w - 3, 2 + corner, gold);
    rectfill(bmp, 2, h - 3 - corner, 2 + corner, h - 3, gold);
    rectfill(bmp, w - 3 - corner, h - 3 - corner, w - 3, h - 3, gold);
    if (h >= 30 && w >= 40) {
        const auto lines = wrap(label_of(pic, pic.name), (w - 16) / 8, 1);
        write_lines(bmp, lines, w / 2, h - 16, col({150, 120, 80}));
    }
}

void draw_button(BITMAP* bmp, const std::string& state) {
    bevel(bmp, 0, 0, bmp->w - 1, bmp->h - 1, button_face(state), state == "press");
}

// A compass arrow on the cleared picture: a shaft and a head pointing the way the name says,
// light with a dark rim, so that it reads on any terrain.
void draw_compass_arrow(BITMAP* bmp, int dx, int dy) {
    const double len = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    const double ux = dx / len, uy = dy / len, px = -uy, py = ux;
    const double cx = bmp->w / 2.0, cy = bmp->h / 2.0, r = std::min(bmp->w, bmp->h) / 2.0 - 3;
    auto at = [&](double along, double across, int* out) {
        out[0] = static_cast<int>(std::lround(cx + ux * along + px * across));
        out[1] = static_cast<int>(std::lround(cy + uy * along + py * across));
    };
    for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass == 0 ? 2 : 0;
        const int colour = pass == 0 ? col({60, 40, 20}) : col({240, 210, 80});
        int shaft[8], head[6];
        at(-r * 0.7 - grow, -3 - grow, shaft);
        at(r * 0.2, -3 - grow, shaft + 2);
        at(r * 0.2, 3 + grow, shaft + 4);
        at(-r * 0.7 - grow, 3 + grow, shaft + 6);
        polygon(bmp, 4, shaft, colour);
        at(r + grow, 0, head);
        at(r * 0.1 - grow, -r * 0.55 - grow, head + 2);
        at(r * 0.1 - grow, r * 0.55 + grow, head + 4);
        triangle(bmp, head[0], head[1], head[2], head[3], head[4], head[5], colour);
    }
}

void draw_arrow(BITMAP* bmp, const std::string& direction, const std::string& state) {
    // The eight directions of the compass, longest names first ("North-East" before "North").
    static const struct {
        const char* name;
        int dx, dy;
    } kCompass[] = {{"North-East", 1, -1}, {"North-West", -1, -1}, {"South-East", 1, 1}, {"South-West", -1, 1},
                    {"North", 0, -1},      {"South", 0, 1},        {"East", 1, 0},       {"West", -1, 0}};
    for (const auto& way : kCompass)
        if (direction == way.name) {
            draw_compass_arrow(bmp, way.dx, way.dy);
            return;
        }
    const int w = bmp->w, h = bmp->h;
    bevel(bmp, 0, 0, w - 1, h - 1, button_face(state), state == "press");
    const int m = std::max(3, std::min(w, h) / 4);
    const int tip = direction == "left" ? m : w - 1 - m;
    const int back = direction == "left" ? w - 1 - m : m;
    triangle(bmp, tip, h / 2, back, m, back, h - 1 - m, col({240, 230, 200}));
}

void draw_tile(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    const Rgb base = keyword_color(pic.name);
    rectfill(bmp, 0, 0, w - 1, h - 1, col(base));
    const int detail = col(shade(base, 0.7));
    if (contains(pic.name, "water") || contains(pic.name, "sea")) {
        for (int y = 6; y < h - 8; y += 9)
            for (int x = 3; x < w - 6; x += 12)
                arc(bmp, x + 3, y + 4, itofix(32), itofix(96), 3, col(lighten(base, 0.5)));
    } else if (contains(pic.name, "woods")) {
        for (int y = 8; y < h - 8; y += 12)
            for (int x = 7; x < w - 4; x += 13)
                circlefill(bmp, x, y, 4, detail);
    } else if (contains(pic.name, "mountain")) {
        triangle(bmp, 4, h - 12, w / 2, 4, w - 5, h - 12, detail);
        triangle(bmp, w / 2 - 4, 10, w / 2, 4, w / 2 + 4, 10, col({240, 240, 240}));
    } else if (contains(pic.name, "hills")) {
        arc(bmp, w / 2, h - 10, itofix(0), itofix(128), w / 3, detail);
    } else if (contains(pic.name, "swamp")) {
        for (int y = 6; y < h - 10; y += 8)
            for (int x = 5 + (y / 8 % 2) * 4; x < w - 4; x += 9)
                putpixel(bmp, x, y, detail);
    }
    rect(bmp, 0, 0, w - 1, h - 1, col(shade(base, 0.5)));
    const std::string label = label_of(pic, last_word(pic.name));
    const auto lines = wrap(label, w / 8, 1);
    rectfill(bmp, 1, h - 10, w - 2, h - 2, col(shade(base, 0.45)));
    write_lines(bmp, lines, w / 2, h - 9, col({255, 255, 255}));
}

// A building or a road piece on a clear background.
void draw_overlay(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    const Rgb base = keyword_color(pic.name);
    const int outline = col({20, 20, 20});
    if (contains(pic.name, "road") || contains(pic.name, "bridge")) {
        const int band = std::max(4, w / 4);
        const bool vertical = contains(pic.name, "vertical");
        const bool horizontal = contains(pic.name, "horizontal");
        if (!vertical)
            rectfill(bmp, 0, h / 2 - band / 2, w - 1, h / 2 + band / 2, col(base));
        if (!horizontal)
            rectfill(bmp, w / 2 - band / 2, 0, w / 2 + band / 2, h - 1, col(base));
    } else {
        const int x1 = w / 5, x2 = w - 1 - w / 5, y1 = h / 2 - 2, y2 = h - 4;
        rectfill(bmp, x1, y1, x2, y2, col(base));
        rect(bmp, x1, y1, x2, y2, outline);
        triangle(bmp, x1 - 2, y1, w / 2, h / 8, x2 + 2, y1, col(shade(base, 0.6)));
        rectfill(bmp, w / 2 - 2, y2 - h / 6, w / 2 + 2, y2, outline);
    }
    const std::string label = label_of(pic, initials(pic.name, w / 8));
    textout_centre_ex(bmp, font, label.c_str(), w / 2, std::max(0, h / 2), col({255, 255, 255}),
                      -1);
}

// A piece of a castle's wall for the battlefield, on the mask colour: stone courses with
// staggered joints and battlements. The name's number picks the piece, two levels in pairs
// (odd: level 1, even: level 2, the stronger and darker): 1/2 the front, 3/4 the left corner,
// 5/6 the right corner, 7/8 the left tower, 9/10 the right tower, 11/12 the top. Every piece
// covers the picture's middle.
void draw_wall(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    int number = 0;
    for (char c : pic.name)
        number = std::isdigit(static_cast<unsigned char>(c)) ? number * 10 + (c - '0') : 0;
    const int piece = std::max(0, number - 1) / 2;
    const bool strong = number > 0 && number % 2 == 0;
    const Rgb stone = strong ? Rgb{118, 116, 128} : Rgb{160, 156, 146};
    int x1 = 0, y1 = h * 3 / 10, x2 = w - 1, y2 = h - 1;  // the front
    bool merlons = true;
    switch (piece) {
    case 1:  // left corner
        x1 = w * 3 / 10;
        break;
    case 2:  // right corner
        x2 = w - 1 - w * 3 / 10;
        break;
    case 3:  // towers
    case 4:
        x1 = w / 6;
        x2 = w - 1 - w / 6;
        y1 = 0;
        merlons = false;
        break;
    case 5:  // the top: the wall walk seen from above
        y1 = h / 4;
        y2 = h - 1 - h / 4;
        merlons = false;
        break;
    default:
        break;
    }
    rectfill(bmp, x1, y1, x2, y2, col(stone));
    const int joint = col(shade(stone, 0.6));
    const int course = strong ? 5 : 7;
    for (int y = y1 + course, row = 0; y < y2; y += course, ++row) {
        hline(bmp, x1, y, x2, joint);
        for (int x = x1 + (row % 2 ? course : 0) + 4; x < x2; x += 2 * course)
            vline(bmp, x, y - course + 1, y - 1, joint);
    }
    if (piece == 3 || piece == 4) {
        const int slit = piece == 3 ? x2 - w / 5 : x1 + w / 5;
        rectfill(bmp, slit - 1, h / 3, slit + 1, h / 3 + h / 5, col({30, 30, 30}));
    }
    if (merlons) {
        const int top = std::max(0, y1 - h / 6);
        for (int x = x1; x <= x2; x += w / 4)
            rectfill(bmp, x, top, std::min(x2, x + w / 8), y1, col(stone));
    }
    rect(bmp, x1, y1, x2, y2, col(shade(stone, 0.45)));
}

// A standing figure: shadow, body, head; the rear view has no face.
void draw_figure(BITMAP* bmp, const PictureSpec& pic, bool alpha) {
    const int w = bmp->w, h = bmp->h;
    const std::string group = split_words(pic.name).empty() ? pic.name
                                                              : split_words(pic.name).front();
    const Rgb body = keyword_color(pic.name + group);
    const int outline = col({20, 20, 20});
    if (alpha)
        ellipsefill(bmp, w / 2, h - 4, w / 3, std::max(2, h / 14), col({0, 0, 0}, 90));
    const int headR = std::max(3, std::min(w, h) / 8);
    const int headY = h / 5 + headR / 2;
    const int top = headY + headR;
    const int bottom = h - 5;
    int points[8] = {w / 2 - w / 6, top, w / 2 + w / 6, top, w / 2 + w / 4, bottom,
                     w / 2 - w / 4, bottom};
    polygon(bmp, 4, points, col(body));
    line(bmp, points[0], points[1], points[6], points[7], outline);
    line(bmp, points[2], points[3], points[4], points[5], outline);
    hline(bmp, points[6], bottom, points[4], outline);
    circlefill(bmp, w / 2, headY, headR, col({230, 190, 150}));
    circle(bmp, w / 2, headY, headR, outline);
    if (!contains(pic.name, "_rear") && headR >= 4) {
        putpixel(bmp, w / 2 - headR / 3, headY - 1, outline);
        putpixel(bmp, w / 2 + headR / 3, headY - 1, outline);
    }
    if (contains(pic.name, "dismounted"))
        hline(bmp, w / 2 - w / 4, bottom - 3, w / 2 + w / 4, col({255, 255, 255}));
    const std::string label = label_of(pic, initials(pic.name, 2));
    textout_centre_ex(bmp, font, label.c_str(), w / 2, (top + bottom) / 2 - 4,
                      col({255, 255, 255}), -1);
}

void draw_army(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    const Rgb flag = keyword_color(pic.name);
    ellipsefill(bmp, w / 2, h - 4, w / 3, 3, col({0, 0, 0}, 90));
    vline(bmp, w / 4, 3, h - 4, col({72, 32, 16}));
    rectfill(bmp, w / 4 + 1, 3, w - 5, h / 2, col(flag));
    rect(bmp, w / 4 + 1, 3, w - 5, h / 2, col({20, 20, 20}));
    const std::string label = label_of(pic, last_word(pic.name));
    textout_centre_ex(bmp, font, label.substr(0, (w - w / 4 - 6) / 8).c_str(),
                      (w / 4 + w - 5) / 2, h / 4 - 3, col({255, 255, 255}), -1);
    circlefill(bmp, w / 2 + 4, h - 12, 5, col({230, 190, 150}));
}

void draw_icon(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    const Rgb base = keyword_color(pic.name);
    const int r = std::max(1, std::min(w, h) / 2 - 1);
    circlefill(bmp, w / 2, h / 2, r, col(base));
    circle(bmp, w / 2, h / 2, r, col({20, 20, 20}));
    // Initials, then the name's closing number ("team3" gives "T3").
    std::string digits;
    for (auto c = pic.name.rbegin(); c != pic.name.rend() && std::isdigit(static_cast<unsigned char>(*c)); ++c)
        digits.insert(digits.begin(), *c);
    std::string label = label_of(pic, initials(pic.name, 3) + digits);
    label = label.substr(0, std::max(1, (2 * r) / 8));
    if (h >= 8)
        textout_centre_ex(bmp, font, label.c_str(), w / 2, h / 2 - 4, col({255, 255, 255}), -1);
}

void draw_cursor(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    int points[14] = {0, 0, 0, h * 3 / 4, w / 5, h * 3 / 5, w * 2 / 5, h - 1,
                      w / 2, h - 4, w / 3, h / 2, w * 3 / 5, h / 2};
    polygon(bmp, 7, points, col(keyword_color(pic.name)));
    for (int i = 0; i < 7; ++i) {
        const int j = (i + 1) % 7;
        line(bmp, points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1],
             col({0, 0, 0}));
    }
}

void draw_banner(BITMAP* bmp, const PictureSpec& pic, const std::string& colour) {
    const int w = bmp->w, h = bmp->h;
    Rgb cloth{255, 255, 255};
    if (colour == "Red")
        cloth = {200, 20, 20};
    else if (colour == "Black")
        cloth = {30, 30, 30};
    else if (colour == "Yellow")
        cloth = {240, 220, 20};
    vline(bmp, 1, 0, h - 1, col({72, 32, 16}));
    vline(bmp, 2, 0, h - 1, col({72, 32, 16}));
    rectfill(bmp, 3, 1, w - 1, h * 2 / 3, col(cloth));
    rect(bmp, 3, 1, w - 1, h * 2 / 3, col({90, 90, 90}));
    const Rgb ink = colour == "Black" ? Rgb{240, 240, 240} : Rgb{20, 20, 20};
    const std::string letter = initials(pic.name, 1);
    textout_centre_ex(bmp, font, letter.c_str(), (3 + w) / 2, h / 3 - 4, col(ink), -1);
}

// A framed card with a vertical gradient; with alpha it floats over a soft shadow.
void draw_picture_kind(BITMAP* bmp, const PictureSpec& pic) {
    const int m = pic.alpha ? std::min(8, std::min(bmp->w, bmp->h) / 8) : 0;
    const int x1 = 0, y1 = 0, x2 = bmp->w - 1 - m, y2 = bmp->h - 1 - m;
    if (m > 0)
        rectfill(bmp, m, m, bmp->w - 1, bmp->h - 1, col({0, 0, 0}, 80));
    const Rgb base = hashed_color(pic.name);
    for (int y = y1; y <= y2; ++y)
        hline(bmp, x1, y, x2, col(shade(base, 0.45 + 0.55 * (y - y1) / std::max(1, y2 - y1))));
    rect(bmp, x1, y1, x2, y2, col({20, 20, 20}));
    rect(bmp, x1 + 3, y1 + 3, x2 - 3, y2 - 3, col(lighten(base, 0.6)));
    write_label(bmp, label_of(pic, pic.name), x1 + 6, y1 + 6, x2 - x1 - 11, y2 - y1 - 11,
                col({255, 255, 255}));
}

void draw_avatar(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    const auto words = split_words(pic.name);
    const Rgb cloth = keyword_color(words.empty() ? pic.name : words.front());
    const bool female = contains(pic.name, "female");
    const int headR = std::min(w, h) / 5;
    const int outline = col({20, 20, 20});
    ellipsefill(bmp, w / 2, h - 1, w / 2 - 2, h / 4, col(cloth));
    ellipse(bmp, w / 2, h - 1, w / 2 - 2, h / 4, outline);
    if (female)
        ellipsefill(bmp, w / 2, h / 2 - headR / 2, headR + headR / 2, headR * 3 / 2,
                    col({110, 60, 30}));
    circlefill(bmp, w / 2, h / 2 - headR / 2, headR, col({230, 190, 150}));
    circle(bmp, w / 2, h / 2 - headR / 2, headR, outline);
    const std::string label = label_of(pic, last_word(pic.name));
    textout_centre_ex(bmp, font, label.c_str(), w / 2, h - 10, col({255, 255, 255}), -1);
}

void draw_frame(BITMAP* bmp, const PictureSpec& pic) {
    const int w = bmp->w, h = bmp->h;
    const Rgb gold = keyword_color(pic.name + "mine");
    const int t = std::max(2, std::min(w, h) / 16);
    for (int i = 0; i < t; ++i)
        rect(bmp, i, i, w - 1 - i, h - 1 - i, col(i == 0 || i == t - 1 ? shade(gold, 0.6) : gold));
    for (int i = t; i < 2 * t; ++i)
        rect(bmp, i, i, w - 1 - i, h - 1 - i, col({0, 0, 0}, 60));
}

// The dark side's land mark over the terrain: sparse dark diagonal strokes on the mask colour,
// so that the ground shows between them.
void draw_hatch(BITMAP* bmp) {
    const int w = bmp->w, h = bmp->h;
    const int ink = col({40, 20, 40});
    for (int start = -h; start < w; start += 8)
        for (int y = 0; y < h; y += 2) {
            const int x = start + y;
            if (x >= 0 && x < w && (y / 2) % 3 != 2)
                putpixel(bmp, x, y, ink);
        }
}

// The map view's hovered-cell mark: one outline frame per 40-pixel-wide cell of the sheet, each
// frame brighter than the one before (the animation alternates them).
void draw_selection(BITMAP* bmp) {
    const int frames = std::max(1, bmp->w / 40);
    for (int i = 0; i < frames; ++i) {
        const int x = i * 40;
        const int shine = std::min(255, 170 + 85 * i);
        const int colour = col({shine, shine, 60});
        for (int t = 0; t < 2; ++t)
            rect(bmp, x + t, t, x + 39 - t, bmp->h - 1 - t, colour);
    }
}

// A strip of animation frames, columns x rows cells of the picture: one marker (a downward
// arrow, the name's colour) per cell, each frame brighter than the one before.
void draw_sheet(BITMAP* bmp, const PictureSpec& pic, int columns, int rows) {
    const int cw = bmp->w / columns, ch = bmp->h / rows;
    const Rgb base = keyword_color(pic.name);
    const int frames = columns * rows;
    for (int i = 0; i < frames; ++i) {
        const int x = (i % columns) * cw, y = (i / columns) * ch;
        const Rgb colour = shade(base, 0.5 + 0.8 * i / std::max(1, frames - 1));
        const int points[14] = {x + cw / 3, y + 2,          x + cw * 2 / 3, y + 2,          x + cw * 2 / 3, y + ch / 2,
                                x + cw - 4, y + ch / 2,     x + cw / 2,     y + ch - 3,     x + 3,          y + ch / 2,
                                x + cw / 3, y + ch / 2};
        polygon(bmp, 7, const_cast<int*>(points), col(colour));
        for (int p = 0; p < 7; ++p) {
            const int q = (p + 1) % 7;
            line(bmp, points[2 * p], points[2 * p + 1], points[2 * q], points[2 * q + 1], col({20, 20, 20}));
        }
    }
}

// The columns and rows of a "sheet:<columns>:<rows>" kind; false unless both are whole
// numbers from 1 to 64.
bool sheet_grid(const std::vector<std::string>& parts, int& columns, int& rows) {
    if (parts.size() != 3)
        return false;
    auto number = [](const std::string& text, int& value) {
        if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ::isdigit))
            return false;
        value = std::stoi(text);
        return value >= 1 && value <= 64;
    };
    return number(parts[1], columns) && number(parts[2], rows);
}

}  // namespace

bool is_known_kind(const std::string& kind) {
    const auto parts = kind_parts(kind);
    static const char* kinds[] = {"panel", "button", "arrow", "tile",  "overlay", "figure",
                                  "army",  "icon",   "cursor", "banner", "picture", "avatar",
                                  "frame", "wall", "hatch", "selection"};
    int columns = 0, rows = 0;
    if (parts[0] == "sheet")
        return sheet_grid(parts, columns, rows);
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&](const char* k) { return parts[0] == k; });
}

BITMAP* draw_picture(const PictureSpec& pic) {
    BITMAP* bmp = create_bitmap_ex(32, pic.w, pic.h);
    if (!bmp)
        return nullptr;
    const auto parts = kind_parts(pic.kind);
    const std::string& kind = parts[0];
    std::string arg1 = parts.size() > 1 ? parts[1] : std::string();
    std::string arg2 = parts.size() > 2 ? parts[2] : std::string();
    // Button states, arrow directions and banner colours may come from the name instead.
    const std::string state = contains(pic.name, "press")   ? "press"
                              : contains(pic.name, "focus") ? "focus"
                                                             : "idle";
    if (kind == "button" && arg1.empty())
        arg1 = state;
    if (kind == "arrow" && arg1.empty()) {
        arg1 = contains(pic.name, "left") ? "left" : "right";
        for (const char* way : {"North-East", "North-West", "South-East", "South-West", "North", "South", "East", "West"})
            if (pic.name.find(way) != std::string::npos) {
                arg1 = way;
                break;
            }
        arg2 = state;
    }
    if (kind == "banner" && arg1.empty()) {
        for (const char* colour : {"White", "Red", "Black", "Yellow"})
            if (pic.name.find(colour) != std::string::npos)
                arg1 = colour;
    }
    // Clear: fully transparent for alpha pictures, Allegro's mask colour for the others.
    clear_to_color(bmp, pic.alpha ? makeacol32(0, 0, 0, 0) : makeacol32(255, 0, 255, 255));
    if (kind == "panel")
        draw_panel(bmp, pic);
    else if (kind == "button")
        draw_button(bmp, arg1);
    else if (kind == "arrow")
        draw_arrow(bmp, arg1, arg2);
    else if (kind == "tile")
        draw_tile(bmp, pic);
    else if (kind == "overlay")
        draw_overlay(bmp, pic);
    else if (kind == "figure")
        draw_figure(bmp, pic, pic.alpha);
    else if (kind == "army")
        draw_army(bmp, pic);
    else if (kind == "icon")
        draw_icon(bmp, pic);
    else if (kind == "cursor")
        draw_cursor(bmp, pic);
    else if (kind == "banner")
        draw_banner(bmp, pic, arg1);
    else if (kind == "picture")
        draw_picture_kind(bmp, pic);
    else if (kind == "avatar")
        draw_avatar(bmp, pic);
    else if (kind == "frame")
        draw_frame(bmp, pic);
    else if (kind == "wall")
        draw_wall(bmp, pic);
    else if (kind == "hatch")
        draw_hatch(bmp);
    else if (kind == "selection")
        draw_selection(bmp);
    else if (int columns = 0, rows = 0; kind == "sheet" && sheet_grid(parts, columns, rows))
        draw_sheet(bmp, pic, columns, rows);
    return bmp;
}

}  // namespace assetgen
