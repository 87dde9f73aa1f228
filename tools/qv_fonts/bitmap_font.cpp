// qv_fontgen: Allegro's text font made from one of the game's TrueType faces.
//
//   qv_fontgen <face.ttf> <pixel size> <out.pcx>
//
// Allegro draws its pop-up menus, the radio buttons and check boxes and the map's path costs
// in its own text font (`font`), which start-up loads from "assets/fonts/default.pcx". Its
// built-in 8-pixel font reads poorly beside the game's TrueType texts, so the build draws that
// file from the game's sans face instead: characters 32 to 255, hinted for one-bit output (an
// Allegro font has no grey levels), in the grid that Allegro's load_font reads back. Each
// character stands in a cell as wide as its advance and as high as the face's line (ascender
// minus descender), framed by colour 255; ink is colour 1 on colour 0.
//
// The file is loaded back through Allegro before the tool ends. A file whose bytes would not
// change is left untouched, and a new one is written beside its target and renamed over it.
// Exit codes: 0 written or already up to date, 1 when the face cannot be read or the font does
// not load back, 2 on a bad command line.
#include <allegro.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFirst = 32;
constexpr int kLast = 255;
constexpr int kPerRow = 16;
constexpr int kBorder = 255;
constexpr int kInk = 1;

// One character's cell: its advance and the rows of its ink, line box coordinates.
struct Glyph {
    int advance = 0;
    std::vector<unsigned char> ink;  // advance x height, 1 for ink
};

int ceil26(long value) { return static_cast<int>((value + 63) >> 6); }

// Renders every character of the range at the pixel size; false with a message on failure.
bool render(const std::string& path, int pixels, std::vector<Glyph>& glyphs, int& height) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library)) {
        std::cerr << "qv_fontgen: FreeType does not start\n";
        return false;
    }
    if (FT_New_Face(library, path.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels))) {
        std::cerr << "qv_fontgen: cannot read the face " << path << " at " << pixels << " pixels\n";
        FT_Done_FreeType(library);
        return false;
    }
    const int ascender = ceil26(face->size->metrics.ascender);
    height = ascender + ceil26(-face->size->metrics.descender);
    const int space = ceil26(face->size->metrics.max_advance) / 3;
    glyphs.assign(kLast - kFirst + 1, Glyph());
    for (int c = kFirst; c <= kLast; ++c) {
        Glyph& glyph = glyphs[static_cast<std::size_t>(c - kFirst)];
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        // Control characters (127 to 159) and anything the face lacks take a blank of a
        // space's width rather than the missing-glyph box.
        if ((c >= 127 && c < 160) || index == 0 ||
            FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
            glyph.advance = std::max(1, space);
            glyph.ink.assign(static_cast<std::size_t>(glyph.advance * height), 0);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = std::max(1, static_cast<int>((slot->advance.x + 32) >> 6));
        // Ink reaching past the advance (an italic overhang) widens the cell.
        glyph.advance = std::max(glyph.advance, slot->bitmap_left + static_cast<int>(bitmap.width));
        glyph.ink.assign(static_cast<std::size_t>(glyph.advance * height), 0);
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const unsigned char byte = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column / 8];
                if (!(byte & (0x80 >> (column % 8))))
                    continue;
                const int x = slot->bitmap_left + static_cast<int>(column);
                const int y = ascender - slot->bitmap_top + static_cast<int>(row);
                if (x >= 0 && x < glyph.advance && y >= 0 && y < height)
                    glyph.ink[static_cast<std::size_t>(y * glyph.advance + x)] = 1;
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

// The grid: rows of sixteen cells, each framed by the border colour.
BITMAP* draw_grid(const std::vector<Glyph>& glyphs, int height) {
    const int rows = static_cast<int>((glyphs.size() + kPerRow - 1) / kPerRow);
    int width = 1;
    for (int row = 0; row < rows; ++row) {
        int w = 1;
        for (int i = row * kPerRow; i < std::min<int>((row + 1) * kPerRow, static_cast<int>(glyphs.size())); ++i)
            w += glyphs[static_cast<std::size_t>(i)].advance + 1;
        width = std::max(width, w);
    }
    BITMAP* sheet = create_bitmap_ex(8, width, rows * (height + 1) + 1);
    clear_to_color(sheet, kBorder);
    for (int row = 0; row < rows; ++row) {
        int x = 1;
        const int y = 1 + row * (height + 1);
        for (int i = row * kPerRow; i < std::min<int>((row + 1) * kPerRow, static_cast<int>(glyphs.size())); ++i) {
            const Glyph& glyph = glyphs[static_cast<std::size_t>(i)];
            rectfill(sheet, x, y, x + glyph.advance - 1, y + height - 1, 0);
            for (int gy = 0; gy < height; ++gy)
                for (int gx = 0; gx < glyph.advance; ++gx)
                    if (glyph.ink[static_cast<std::size_t>(gy * glyph.advance + gx)])
                        putpixel(sheet, x + gx, y + gy, kInk);
            x += glyph.advance + 1;
        }
    }
    return sheet;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The font file loads back as a font of the whole range and the line height.
bool loads_back(const fs::path& path, int height) {
    PALETTE pal;
    FONT* loaded = load_font(path.c_str(), pal, nullptr);
    const bool good = loaded && get_font_range_begin(loaded, -1) == kFirst && get_font_range_end(loaded, -1) == kLast &&
                      text_height(loaded) == height;
    if (loaded)
        destroy_font(loaded);
    return good;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: qv_fontgen <face.ttf> <pixel size> <out.pcx>\n";
        return 2;
    }
    char* end = nullptr;
    const long pixels = std::strtol(argv[2], &end, 10);
    if (!end || *end || pixels < 6 || pixels > 64) {
        std::cerr << "qv_fontgen: the pixel size must be a number from 6 to 64\n";
        return 2;
    }
    const fs::path target = argv[3];

    std::vector<Glyph> glyphs;
    int height = 0;
    if (!render(argv[1], static_cast<int>(pixels), glyphs, height))
        return 1;
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::cerr << "qv_fontgen: Allegro does not start\n";
        return 1;
    }
    BITMAP* sheet = draw_grid(glyphs, height);
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; ++i)
        pal[i] = RGB{0, 0, 0, 0};
    pal[kInk] = RGB{63, 63, 63, 0};
    pal[kBorder] = RGB{63, 0, 63, 0};

    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    fs::path temp = target;
    temp += ".new" + std::to_string(static_cast<long>(::getpid())) + ".pcx";
    const int failed = save_bitmap(temp.c_str(), sheet, pal);
    destroy_bitmap(sheet);
    if (failed || !loads_back(temp, height)) {
        std::cerr << "qv_fontgen: " << temp << " cannot be written or does not load back as a font\n";
        fs::remove(temp, error);
        return 1;
    }
    if (fs::exists(target) && read_file(target) == read_file(temp)) {
        fs::remove(temp, error);
        return 0;
    }
    fs::rename(temp, target, error);
    if (error) {
        std::cerr << "qv_fontgen: cannot write " << target << ": " << error.message() << "\n";
        fs::remove(temp, error);
        return 1;
    }
    std::cout << "qv_fontgen: " << target.string() << ", " << glyphs.size() << " characters, " << height
              << " pixels high\n";
    return 0;
}
