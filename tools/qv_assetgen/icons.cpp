/*
 * Loads the package's icons.json, writes each wanted icon as an SVG into a cache folder, renders
 * them with rsvg-convert to 512-pixel PNGs and keeps their alpha as coverage masks, scaled on
 * request. prepare must get every name before mask is asked for it; it loads the package once per
 * IconSet, re-renders only icons whose SVG changed or whose PNG is gone, and throws IconError on a
 * missing name or failed render. Parsed bodies and aliases sit in file-level maps shared by all
 * IconSet objects, and drawing code reaches the installed set through current_icons.
 */
#include "icons.h"

#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// prepare rejects any rendered PNG of another size.
constexpr int kRenderSize = 512;

IconSet* g_icons = nullptr;

// Appended to package errors so the message says how to get the package.
const char* const kFetchHint =
    "; run `bash scripts/install-deps` to fetch the Game Icons package (npm "
    "@iconify-json/game-icons, checked against its pinned sha512), or point the build at it "
    "with -DQV_ICON_PACKAGE=<folder holding icons.json>";

// A reader of the JSON text that keeps just what the icon set needs: the objects "icons"
// (name to {"body": svg}) and "aliases" (name to {"parent": name}) of the top object.
class JsonReader {
public:
    // Holds a reference, so the text must outlive the reader; load_package's local does.
    explicit JsonReader(const std::string& text) : text_(text) {}

    // Takes one top-level object, reads the two wanted keys and skips every other value; any
    // unexpected character or early end throws through fail.
    void read(std::map<std::string, std::string>& bodies, std::map<std::string, std::string>& parents) {
        expect('{');
        if (peek() == '}')
            return;
        for (;;) {
            const std::string key = string();
            expect(':');
            if (key == "icons")
                members(bodies, "body");
            else if (key == "aliases")
                members(parents, "parent");
            else
                skip();
            // A comma leads to the next member; anything else must be the closing brace.
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect('}');
            return;
        }
    }

private:
    [[noreturn]] void fail() const {
        throw IconError("icons.json is damaged near byte " + std::to_string(pos_));
    }
    // Skips whitespace and fails at the end of text, so callers always get a real character.
    char peek() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ >= text_.size())
            fail();
        return text_[pos_];
    }
    void expect(char c) {
        if (peek() != c)
            fail();
        ++pos_;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c == '\\') {
                if (pos_ >= text_.size())
                    fail();
                c = text_[pos_++];
                if (c == 'n')
                    c = '\n';
                else if (c == 't')
                    c = '\t';
                else if (c == 'u') {
                    if (pos_ + 4 > text_.size())
                        fail();
                    const int code = std::stoi(text_.substr(pos_, 4), nullptr, 16);
                    pos_ += 4;
                    c = code < 128 ? static_cast<char>(code) : '?';
                }
            }
            out += c;
        }
        if (pos_ >= text_.size())
            fail();
        ++pos_;
        return out;
    }
    // Any value, read past.
    void skip() {
        // Strings, objects and arrays are read through recursively; anything else, such as
        // numbers, true or null, is consumed as a run of letters, digits, '-', '.' and '+'.
        const char c = peek();
        if (c == '"') {
            string();
        } else if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++pos_;
            if (peek() == close) {
                ++pos_;
                return;
            }
            for (;;) {
                if (c == '{') {
                    string();
                    expect(':');
                }
                skip();
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect(close);
                return;
            }
        } else {
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                           text_[pos_] == '-' || text_[pos_] == '.' || text_[pos_] == '+'))
                ++pos_;
        }
    }
    // An object of objects: for each member, the string field `field` of its value.
    void members(std::map<std::string, std::string>& out, const char* field) {
        // Each member's value must be an object. Only a string under field is kept, so a member
        // whose field is not a string gets no entry; a repeated name overwrites the earlier.
        expect('{');
        if (peek() == '}') {
            ++pos_;
            return;
        }
        for (;;) {
            const std::string name = string();
            expect(':');
            expect('{');
            if (peek() != '}')
                for (;;) {
                    const std::string key = string();
                    expect(':');
                    if (key == field && peek() == '"')
                        out[name] = string();
                    else
                        skip();
                    if (peek() == ',') {
                        ++pos_;
                        continue;
                    }
                    break;
                }
            expect('}');
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect('}');
            return;
        }
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

// An unopenable file gives empty text, which load_package treats like an empty one.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Shared by every IconSet; load_package clears and refills them.
std::map<std::string, std::string> g_bodies;
std::map<std::string, std::string> g_parents;

}  // namespace

// Only lowercase letters, digits and '-', under 80 characters; prepare counts any other name as
// missing, so none reaches a path or the shell command.
bool is_icon_name(const std::string& name) {
    return !name.empty() && name.size() < 80 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::islower(c) || std::isdigit(c) || c == '-';
           });
}

// Null until set_current_icons; icon_mask then returns null and nothing is stamped.
IconSet* current_icons() { return g_icons; }
void set_current_icons(IconSet* icons) { g_icons = icons; }

IconSet::IconSet(std::string package, std::string cache) : package_(std::move(package)), cache_(std::move(cache)) {}

// loaded_ stops repeat loads for this object, but the shared maps are cleared before parsing, so
// another IconSet loading replaces the data for all.
void IconSet::load_package() {
    if (loaded_)
        return;
    if (package_.empty())
        throw IconError(std::string("the lists name icons but no icon package was given") + kFetchHint);
    const fs::path file = fs::path(package_) / "icons.json";
    const std::string text = read_text(file);
    if (text.empty())
        throw IconError("the icon package is missing: cannot read " + file.string() + kFetchHint);
    g_bodies.clear();
    g_parents.clear();
    try {
        JsonReader(text).read(g_bodies, g_parents);
    } catch (const IconError& e) {
        throw IconError(file.string() + ": " + e.what() + kFetchHint);
    }
    // Fewer than 1000 parsed bodies is taken as a damaged package.
    if (g_bodies.size() < 1000)
        throw IconError(file.string() + " holds " + std::to_string(g_bodies.size()) +
                        " icons: the package is damaged" + kFetchHint);
    loaded_ = true;
}

// Follows aliases to a body for at most four hops, which also ends alias cycles; returns empty if
// no body is reached.
std::string IconSet::body_of(const std::string& name) const {
    std::string at = name;
    for (int hops = 0; hops < 4; ++hops) {
        const auto body = g_bodies.find(at);
        if (body != g_bodies.end())
            return body->second;
        const auto parent = g_parents.find(at);
        if (parent == g_parents.end())
            break;
        at = parent->second;
    }
    return {};
}

// The set drops duplicates; an empty list returns before loading, so a run naming no icons needs
// no package.
void IconSet::prepare(const std::vector<std::string>& names) {
    std::set<std::string> wanted(names.begin(), names.end());
    if (wanted.empty())
        return;
    load_package();
    fs::create_directories(cache_);
    std::vector<std::string> missing, render;
    for (const std::string& name : wanted) {
        const std::string body = body_of(name);
        if (!is_icon_name(name) || body.empty()) {
            missing.push_back(name);
            continue;
        }
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
                                "viewBox=\"0 0 512 512\" color=\"#ffffff\">" + body + "</svg>\n";
        const fs::path svgPath = fs::path(cache_) / (name + ".svg");
        const fs::path pngPath = fs::path(cache_) / (name + ".png");
        // The cache is reused only if the stored SVG text is identical and its PNG exists;
        // otherwise the SVG is rewritten and the old PNG removed, so a failed render leaves no
        // stale PNG.
        if (read_text(svgPath) != svg || !fs::exists(pngPath)) {
            std::ofstream(svgPath, std::ios::binary | std::ios::trunc) << svg;
            fs::remove(pngPath);
            render.push_back(name);
        }
    }
    // All missing names are reported at once, comma-separated.
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing)
            list += (list.empty() ? "" : ", ") + name;
        throw IconError("the icon package has no icon named " + list +
                        " (a list names it, or the package is damaged)" + kFetchHint);
    }
    if (!render.empty()) {
        // One rsvg-convert a picture, four at a time. The names are checked words, safe in
        // the command.
        const fs::path listPath = fs::path(cache_) / "to_render.txt";
        {
            // The block closes the list file before xargs reads it.
            std::ofstream list(listPath, std::ios::trunc);
            for (const std::string& name : render)
                list << name << "\n";
        }
        // In the cache folder, xargs puts each listed name in place of {}, rendering name.svg to
        // name.png at 512 by 512, up to four at once; any non-zero status throws.
        const std::string command = "cd '" + cache_ + "' && xargs -P 4 -I{} rsvg-convert -w " +
                                    std::to_string(kRenderSize) + " -h " + std::to_string(kRenderSize) +
                                    " -o {}.png {}.svg < to_render.txt";
        if (std::system(command.c_str()) != 0)
            throw IconError("rsvg-convert failed on the icons of " + listPath.string() +
                            " (Debian package librsvg2-bin; `bash scripts/install-deps` installs it)");
    }
    // Loads each wanted PNG not yet held; a bad one is deleted so the next run renders it again,
    // then IconError is thrown.
    for (const std::string& name : wanted) {
        if (full_.count(name))
            continue;
        const fs::path pngPath = fs::path(cache_) / (name + ".png");
        BITMAP* rendered = load_png(pngPath.c_str(), nullptr);
        if (!rendered || rendered->w != kRenderSize || rendered->h != kRenderSize ||
            bitmap_color_depth(rendered) != 32) {
            if (rendered)
                destroy_bitmap(rendered);
            fs::remove(pngPath);
            throw IconError("cannot read the rendered icon " + pngPath.string());
        }
        // Keeps only the alpha channel, row by row, as coverage 0..255.
        Mask m;
        m.w = m.h = kRenderSize;
        m.cover.resize(static_cast<std::size_t>(kRenderSize) * kRenderSize);
        for (int y = 0; y < kRenderSize; ++y)
            for (int x = 0; x < kRenderSize; ++x)
                m.cover[y * kRenderSize + x] = static_cast<std::uint8_t>(geta32(getpixel(rendered, x, y)));
        destroy_bitmap(rendered);
        full_.emplace(name, std::move(m));
    }
}

// Each name and size is scaled once and then served from scaled_.
const Mask& IconSet::mask(const std::string& name, int w, int h) {
    const auto key = std::make_tuple(name, w, h);
    const auto known = scaled_.find(key);
    if (known != scaled_.end())
        return known->second;
    const auto full = full_.find(name);
    if (full == full_.end())
        throw IconError("icon " + name + " was not prepared");
    const Mask& src = full->second;
    Mask out;
    // Sizes below 1 become 1, while the cache key keeps the asked values.
    out.w = std::max(1, w);
    out.h = std::max(1, h);
    out.cover.resize(static_cast<std::size_t>(out.w) * out.h);
    // Area averaging: each target pixel is the mean of the source pixels under it (at least one).
    for (int y = 0; y < out.h; ++y) {
        // Rows y0 up to y1 lie under target row y: 512 into 100 gives row 0 rows 0..4, row 1 rows
        // 5..9. When enlarging, max keeps one row, so 512 into 1024 uses each source row twice.
        const int y0 = y * src.h / out.h, y1 = std::max(y0 + 1, (y + 1) * src.h / out.h);
        for (int x = 0; x < out.w; ++x) {
            const int x0 = x * src.w / out.w, x1 = std::max(x0 + 1, (x + 1) * src.w / out.w);
            long sum = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    sum += src.cover[sy * src.w + sx];
            // Dividing by the span's area gives the mean coverage.
            out.cover[y * out.w + x] = static_cast<std::uint8_t>(sum / ((y1 - y0) * (x1 - x0)));
        }
    }
    return scaled_.emplace(key, std::move(out)).first->second;
}

}  // namespace assetgen
