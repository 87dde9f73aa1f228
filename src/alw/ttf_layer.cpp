/*
 * Draws and measures text with FreeType on Allegro bitmaps. init creates the one library object,
 * and load_face opens a font file's first face at 12 pixels and records it as live. Each Face
 * caches its glyphs under a key of size, style and glyph index, so switching sizes keeps earlier
 * entries. Measuring and drawing both go through walk, which decodes UTF-8, looks each code point
 * up and advances a pen by the cached advances. textout fills the optional background, then blends
 * each glyph's coverage image at the pen. exit frees the library and detaches every live face,
 * leaving only deletion to destroy_face.
 */
#include "alw/ttf_layer.h"

#include <allegro.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace alw {
namespace ttf {

namespace {

// One rendered glyph image, trimmed to its ink: coverage 0..255 per pixel, row by row.
struct GlyphImage {
    // Set after FreeType's render ran for this mode, whether or not it gave ink; w and h of 0 mean
    // no ink.
    bool rendered = false;
    int dx = 0;  // from the pen position to the image's left column
    int dy = 0;  // from the baseline to the image's top row (negative above the baseline)
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> coverage;
};

struct Glyph {
    int advance = 0;       // pixels
    GlyphImage images[2];  // [0] plain, [1] anti-aliased
};

}  // namespace

struct Face {
    FT_Face ft = nullptr;
    // Pixel height, clamped to 1..0xFFFF by set_size.
    int size = 12;
    int style = style_normal;
    // Opacity; values outside 0..255 draw as 255.
    int transparency = 255;
    int ascender = 0;   // pixels above the baseline at the current size
    int descender = 0;  // pixels below it, negative
    std::unordered_map<std::uint64_t, Glyph> glyphs;
};

namespace {

FT_Library library = nullptr;
std::unordered_set<Face*> live_faces;
// The colour textout fills behind the text, a negative value meaning no fill; shared by every face
// and reset to 0 by exit.
int background_mode = 0;

constexpr int max_size = 0xFFFF;

std::uint64_t glyph_key(const Face& face, FT_UInt index) {
    // Packs the size from bit 34 up, the style in bits 32 and 33 and the glyph index in the low 32
    // bits. The clamps in set_size and set_style keep the fields from overlapping. Size 12, style
    // 1 and index 5 give (12 << 34) | (1 << 32) | 5.
    return (static_cast<std::uint64_t>(face.size) << 34) |
           (static_cast<std::uint64_t>(face.style) << 32) | index;
}

// C0 controls, DEL and the C1 range 0x80..0x9F.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Loads the glyph's outline at the face's size into the glyph slot, with the synthetic
// emboldening and shear the style asks for and the face's own design lacks.
bool load_outline(Face& face, FT_UInt index) {
    // Embedded bitmaps are skipped so every size comes from the outline and can take the synthetic
    // styles.
    if (FT_Load_Glyph(face.ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    FT_GlyphSlot slot = face.ft->glyph;
    // A glyph that is not an outline counts as loaded, without synthetic style.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return true;
    const bool designedBold = (face.ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool designedItalic = (face.ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if ((face.style & style_italic) && !designedItalic)
        FT_GlyphSlot_Oblique(slot);
    if ((face.style & style_bold) && !designedBold)
        FT_GlyphSlot_Embolden(slot);
    return true;
}

// Copies the rendered bitmap of the slot into the image, trimmed to the pixels with ink.
void take_image(const FT_GlyphSlot slot, GlyphImage& image) {
    const FT_Bitmap& bm = slot->bitmap;
    const int rows = static_cast<int>(bm.rows);
    const int width = static_cast<int>(bm.width);
    // A negative pitch means the rows are stored bottom-up; value reads row y from the matching
    // end either way.
    const int stride = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    auto value = [&](int x, int y) -> std::uint8_t {
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * stride
                                                 : bm.buffer + static_cast<std::ptrdiff_t>(rows - 1 - y) * stride;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
            return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            if (bm.num_grays == 256)
                return row[x];
            // Gray levels other than 256 are stretched to 0..255: with 128 levels, 127 becomes
            // 255.
            return static_cast<std::uint8_t>(row[x] * 255 / (bm.num_grays - 1));
        }
        // Other pixel modes read as no ink.
        return 0;
    };
    // Starts with an inverted box so the first inked pixel sets all four bounds.
    int x1 = width, y1 = rows, x2 = -1, y2 = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            if (value(x, y)) {
                x1 = std::min(x1, x);
                x2 = std::max(x2, x);
                y1 = std::min(y1, y);
                y2 = std::max(y2, y);
            }
    image.rendered = true;
    // No inked pixel: the image stays empty but counts as rendered.
    if (x2 < 0) {
        image.w = image.h = 0;
        return;
    }
    image.dx = slot->bitmap_left + x1;
    // bitmap_top is the height of the bitmap's top row above the baseline, so the trimmed top lies
    // y1 rows below -bitmap_top: a top of 10 and y1 of 2 give dy -8.
    image.dy = -slot->bitmap_top + y1;
    image.w = x2 - x1 + 1;
    image.h = y2 - y1 + 1;
    image.coverage.resize(static_cast<std::size_t>(image.w) * image.h);
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x)
            image.coverage[static_cast<std::size_t>(y) * image.w + x] = value(x1 + x, y1 + y);
}

// The cached glyph at the face's size and style, measured (and rendered when `image` is 0 or
// 1, for plain or anti-aliased output); null when FreeType cannot load it.
const Glyph* get_glyph(Face& face, FT_UInt index, int image) {
    const std::uint64_t key = glyph_key(face, index);
    auto found = face.glyphs.find(key);
    if (found == face.glyphs.end()) {
        if (!load_outline(face, index))
            return nullptr;
        Glyph glyph;
        // The advance is in 26.6 fixed point; adding 32 before the shift rounds to the nearest
        // pixel, so 416 (6.5 pixels) becomes 7.
        glyph.advance = static_cast<int>((face.ft->glyph->advance.x + 32) >> 6);
        found = face.glyphs.emplace(key, std::move(glyph)).first;
    }
    Glyph& glyph = found->second;
    // Image -1 only measures; otherwise a render is done at most once per glyph and mode.
    if (image >= 0 && !glyph.images[image].rendered) {
        // The slot holds whichever glyph was loaded last, so the outline is loaded again before
        // rendering. If that load fails, the glyph is returned without an image and the render is
        // tried again on a later call.
        if (!load_outline(face, index))
            return &glyph;
        FT_GlyphSlot slot = face.ft->glyph;
        // Mode 1 renders 256-level coverage, mode 0 a one-bit bitmap.
        if (FT_Render_Glyph(slot, image ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0)
            take_image(slot, glyph.images[image]);
        else
            glyph.images[image].rendered = true;  // no ink rather than a retry on every draw
    }
    return &glyph;
}

// Calls visit(glyph, pen x) for every character of the text that takes part in the layout.
template <class Visit>
void walk(Face& face, const std::string& text, int image, Visit visit) {
    int pen = 0;
    for (char32_t c : decode_utf8(text)) {
        const FT_UInt index = FT_Get_Char_Index(face.ft, c);
        // A control character with no glyph in the face takes no room; any other unmapped
        // character goes through as glyph index 0.
        if (index == 0 && is_control(c))
            continue;
        const Glyph* glyph = get_glyph(face, index, image);
        if (!glyph)
            continue;
        visit(*glyph, pen);
        pen += glyph->advance;
    }
}

bool usable(const Face* face) { return face && face->ft; }

int opacity_of(const Face& face) {
    return face.transparency < 0 || face.transparency > 255 ? 255 : face.transparency;
}

// Blends two channel values with rounding: alpha 0 keeps from, 255 gives to, and from 0, to 255
// and alpha 128 give 128.
int mix(int from, int to, int alpha) { return (from * (255 - alpha) + to * alpha + 127) / 255; }

// Blends one glyph image with its top-left pixel at (left, top) into the destination.
void blend_image(BITMAP* bmp, const GlyphImage& image, int left, int top, int color, int opacity) {
    // The drawable area is the bitmap, cut to its clip rectangle when clipping is on; x2 and y2
    // below are exclusive.
    int cl = 0, ct = 0, cr = bmp->w, cb = bmp->h;
    if (bmp->clip) {
        cl = std::max(cl, bmp->cl);
        ct = std::max(ct, bmp->ct);
        cr = std::min(cr, bmp->cr);
        cb = std::min(cb, bmp->cb);
    }
    const int x1 = std::max(left, cl), x2 = std::min(left + image.w, cr);
    const int y1 = std::max(top, ct), y2 = std::min(top + image.h, cb);
    if (x1 >= x2 || y1 >= y2)
        return;
    const int depth = bitmap_color_depth(bmp);
    const int cr_ = getr_depth(depth, color), cg = getg_depth(depth, color), cbl = getb_depth(depth, color);
    const bool direct = depth == 32 && is_memory_bitmap(bmp);
    for (int y = y1; y < y2; ++y) {
        const std::uint8_t* src = &image.coverage[static_cast<std::size_t>(y - top) * image.w];
        std::uint32_t* row = direct ? reinterpret_cast<std::uint32_t*>(bmp->line[y]) : nullptr;
        for (int x = x1; x < x2; ++x) {
            // Coverage is scaled by the face's opacity with rounding, so a fully inked pixel at
            // opacity 128 gets alpha 128.
            const int alpha = (src[x - left] * opacity + 127) / 255;
            if (alpha == 0)
                continue;
            // 32-bit memory bitmaps are written through their line pointers. Their alpha channel
            // gains the glyph's alpha as in source-over compositing, so a destination alpha of 0
            // becomes the glyph's alpha.
            if (direct) {
                const std::uint32_t d = row[x];
                const int da = geta32(d);
                row[x] = static_cast<std::uint32_t>(
                    makeacol32(mix(getr32(d), cr_, alpha), mix(getg32(d), cg, alpha),
                               mix(getb32(d), cbl, alpha), da + ((255 - da) * alpha + 127) / 255));
            } else if (depth == 8) {
                // A palette bitmap cannot hold a blend, so a pixel takes the text colour only when
                // at least half covered.
                if (alpha >= 128)
                    putpixel(bmp, x, y, color);
            } else {
                // Other depths read, mix and write each pixel through Allegro's depth-generic
                // calls.
                const int d = getpixel(bmp, x, y);
                putpixel(bmp, x, y,
                         makecol_depth(depth, mix(getr_depth(depth, d), cr_, alpha),
                                       mix(getg_depth(depth, d), cg, alpha),
                                       mix(getb_depth(depth, d), cbl, alpha)));
            }
        }
    }
}

void update_metrics(Face& face) {
    const FT_Size_Metrics& m = face.ft->size->metrics;
    // The metrics are 26.6 fixed point; the ascender is rounded up, so 700 (about 10.9 pixels)
    // gives 11.
    face.ascender = static_cast<int>((m.ascender + 63) >> 6);
    face.descender = static_cast<int>(m.descender >> 6);
    if (face.descender > 0)  // a few faces store it as a positive depth
        face.descender = -face.descender;
}

}  // namespace

int init() {
    // A second call keeps the existing library and reports success; otherwise FreeType's error
    // code is returned, 0 meaning success.
    if (library)
        return 0;
    return static_cast<int>(FT_Init_FreeType(&library));
}

void exit() {
    if (!library)
        return;
    // Faces are detached rather than deleted, since the caller still holds them. With ft null they
    // fail usable(), and destroy_face only deletes them.
    for (Face* face : live_faces) {
        face->glyphs.clear();
        face->ft = nullptr;  // FT_Done_FreeType below frees it
    }
    live_faces.clear();
    FT_Done_FreeType(library);
    library = nullptr;
    background_mode = 0;
}

bool is_running() { return library != nullptr; }

int text_mode(int mode) {
    const int previous = background_mode;
    background_mode = mode;
    return previous;
}

Face* load_face(const std::string& path) {
    if (!library)
        return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &ft) != 0)
        return nullptr;
    Face* face = new Face;
    face->ft = ft;
    // The new face gets the default 12-pixel size; if FreeType rejects it the face is closed and
    // null returned.
    if (set_size(face, face->size) != 0) {
        FT_Done_Face(ft);
        delete face;
        return nullptr;
    }
    live_faces.insert(face);
    return face;
}

void destroy_face(Face* face) {
    if (!face)
        return;
    // A face detached by exit has ft null and is no longer in live_faces, so only the object is
    // deleted.
    if (face->ft) {
        live_faces.erase(face);
        FT_Done_Face(face->ft);
    }
    delete face;
}

int set_size(Face* face, int pixels) {
    if (!usable(face))
        return -1;
    // Clamping keeps the size within what glyph_key stores.
    pixels = std::clamp(pixels, 1, max_size);
    const FT_Error error = FT_Set_Pixel_Sizes(face->ft, 0, static_cast<FT_UInt>(pixels));
    if (error != 0) {
        // On failure the previous size is set back, so FreeType's size still matches face->size
        // and the stored ascender and descender.
        FT_Set_Pixel_Sizes(face->ft, 0, static_cast<FT_UInt>(face->size));
        return static_cast<int>(error);
    }
    face->size = pixels;
    update_metrics(*face);
    return 0;
}

int get_size(const Face* face) { return face ? face->size : 0; }

void set_style(Face* face, int style) {
    // Clamped to 0..3, the two bits glyph_key keeps for the style.
    if (face)
        face->style = std::clamp(style, 0, 3);
}

int get_style(const Face* face) { return face ? face->style : 0; }

void set_transparency(Face* face, int level) {
    if (face)
        face->transparency = level;
}

int get_transparency(const Face* face) { return face ? face->transparency : 0; }

// The descender is negative, so an ascender of 11 and a descender of -3 give a height of 14.
int text_height(const Face* face) { return usable(face) ? face->ascender - face->descender : 0; }

int text_length(Face* face, const std::string& text) {
    if (!usable(face))
        return 0;
    int length = 0;
    // Image -1 measures without rendering anything.
    walk(*face, text, -1, [&](const Glyph& glyph, int) { length += glyph.advance; });
    return length;
}

void textout(BITMAP* destination, Face* face, const std::string& text, int x, int y, int color,
             bool antialias) {
    if (!destination || !usable(face) || text.empty())
        return;
    const int image = antialias ? 1 : 0;
    // The background box spans the advance width and the line height from (x, y) and is filled
    // before any glyph, even when the opacity is 0.
    if (background_mode >= 0) {
        const int length = text_length(face, text);
        if (length > 0)
            rectfill(destination, x, y, x + length - 1, y + text_height(face) - 1, background_mode);
    }
    const int opacity = opacity_of(*face);
    if (opacity == 0)
        return;
    // Video bitmaps are acquired once around the whole run of glyphs.
    const bool video = !is_memory_bitmap(destination);
    if (video)
        acquire_bitmap(destination);
    // y is the top of the line; glyph images are placed relative to the baseline below it.
    const int baseline = y + face->ascender;
    walk(*face, text, image, [&](const Glyph& glyph, int pen) {
        const GlyphImage& img = glyph.images[image];
        if (img.w > 0)
            blend_image(destination, img, x + pen + img.dx, baseline + img.dy, color, opacity);
    });
    if (video)
        release_bitmap(destination);
}

void textout_centre(BITMAP* destination, Face* face, const std::string& text, int x, int y,
                    int color, bool antialias) {
    if (!destination || !usable(face))
        return;
    // Starts half the advance width left of x, rounded toward zero by integer division.
    textout(destination, face, text, x - text_length(face, text) / 2, y, color, antialias);
}

// The box is relative to the point textout takes as (x, y); with no inked glyph the default InkBox
// is returned.
InkBox ink_box(Face* face, const std::string& text, bool antialias) {
    InkBox box;
    if (!usable(face))
        return box;
    const int image = antialias ? 1 : 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    walk(*face, text, image, [&](const Glyph& glyph, int pen) {
        const GlyphImage& img = glyph.images[image];
        if (img.w <= 0)
            return;
        const int left = pen + img.dx, top = face->ascender + img.dy;
        if (!any) {
            // x2 and y2 are exclusive, so their differences from x1 and y1 are the width and
            // height.
            x1 = left, y1 = top, x2 = left + img.w, y2 = top + img.h;
            any = true;
        } else {
            x1 = std::min(x1, left), y1 = std::min(y1, top);
            x2 = std::max(x2, left + img.w), y2 = std::max(y2, top + img.h);
        }
    });
    if (any)
        box = InkBox{x1, y1, x2 - x1, y2 - y1};
    return box;
}

std::u32string decode_utf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int extra = 0;
        char32_t c = b;
        char32_t least = 0;
        // Lead bytes C0 and C1, which could only start overlong two-byte forms, and F5 and above
        // are left out, so they take the stray-byte path.
        if (b >= 0xC2 && b <= 0xDF)
            extra = 1, c = b & 0x1F, least = 0x80;
        else if (b >= 0xE0 && b <= 0xEF)
            extra = 2, c = b & 0x0F, least = 0x800;
        else if (b >= 0xF0 && b <= 0xF4)
            extra = 3, c = b & 0x07, least = 0x10000;
        // An ASCII byte is taken as it is. A multi-byte form needs all its continuation bytes
        // inside the text, so a lead byte cut off at the end is read as a stray byte.
        bool ok = extra == 0 ? b < 0x80 : i + static_cast<std::size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cont = s[i + k];
            if ((cont & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        // Overlong three- and four-byte forms, values above 0x10FFFF and surrogates are rejected;
        // E2 82 AC builds 2, then 0x82, then 0x20AC.
        if (ok && extra > 0 && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.push_back(c);
            i += static_cast<std::size_t>(extra) + 1;
        } else {
            out.push_back(b);  // Latin-1 reading of a stray byte
            ++i;
        }
    }
    return out;
}

}  // namespace ttf
}  // namespace alw
