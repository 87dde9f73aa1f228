// qv_assetgen: draws the game's pictures and packs its Allegro datafiles.
//
//   qv_assetgen --lists <folder> --out <data root> [--record <file>] [--icons <folder>]
//               [--icon-cache <folder>]
//
// --icons names the folder of the Game Icons package's icons.json (needed as soon as a list
// names an icon); --icon-cache where the icons rendered by rsvg-convert are kept between runs
// (default: "icons" beside the record, else under the data root).
//
// Reads every *.txt of the list folder in name order (format in lists.h), writes the datafiles
// and picture files under the data root, then loads every datafile and picture file back through
// Allegro and checks that each listed object is found by name (and nested datafiles hold their
// counts). Files whose bytes would not change are left untouched, and new files are written
// beside their target and renamed over it, so several builds may share one data root.
#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "art.h"
#include "icons.h"
#include "lists.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put16(Bytes& out, std::int32_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

void putId(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }

// A bitmap object's body: depth (negative when the picture has alpha), width, height, then
// each pixel as R, G, B (and A), row by row.
Bytes bitmap_body(BITMAP* bmp, bool alpha) {
    Bytes out;
    put16(out, alpha ? -32 : 32);
    put16(out, bmp->w);
    put16(out, bmp->h);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            const int c = getpixel(bmp, x, y);
            out.push_back(static_cast<std::uint8_t>(getr32(c)));
            out.push_back(static_cast<std::uint8_t>(getg32(c)));
            out.push_back(static_cast<std::uint8_t>(getb32(c)));
            if (alpha)
                out.push_back(static_cast<std::uint8_t>(geta32(c)));
        }
    return out;
}

void put_objects(Bytes& out, const std::vector<DataObject>& objects);

// One object: its NAME property, its type, its size twice (stored, unpacked), its body.
void put_object(Bytes& out, const DataObject& object) {
    putId(out, "prop");
    putId(out, "NAME");
    put32(out, static_cast<std::uint32_t>(object.picture.name.size()));
    out.insert(out.end(), object.picture.name.begin(), object.picture.name.end());
    Bytes body;
    if (object.nested) {
        put_objects(body, object.children);
        putId(out, "FILE");
    } else {
        BITMAP* bmp = draw_picture(object.picture);
        if (!bmp)
            throw std::runtime_error("cannot draw " + object.picture.name);
        body = bitmap_body(bmp, object.picture.alpha);
        destroy_bitmap(bmp);
        putId(out, "BMP ");
    }
    put32(out, static_cast<std::uint32_t>(body.size()));
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

void put_objects(Bytes& out, const std::vector<DataObject>& objects) {
    put32(out, static_cast<std::uint32_t>(objects.size()));
    for (const DataObject& object : objects)
        put_object(out, object);
}

// An uncompressed datafile: the packfile magic, the datafile magic, the objects.
Bytes datafile_bytes(const DataFileSpec& pic) {
    Bytes out;
    putId(out, "slh.");
    putId(out, "ALL.");
    put_objects(out, pic.objects);
    return out;
}

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path temp_beside(const fs::path& target) {
    // Keeps the extension: Allegro's savers choose the format by it.
    return target.parent_path() /
           (target.stem().string() + ".tmp" + std::to_string(getpid()) +
            target.extension().string());
}

// Moves the new file over the target unless the target already holds the same bytes.
bool install(const fs::path& temp, const fs::path& target) {
    if (fs::exists(target) && read_file(temp) == read_file(target)) {
        fs::remove(temp);
        return false;
    }
    fs::rename(temp, target);
    return true;
}

bool write_bytes(const fs::path& target, const Bytes& bytes) {
    fs::create_directories(target.parent_path());
    const fs::path temp = temp_beside(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    return install(temp, target);
}

std::string lower_extension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool write_picture_file(const fs::path& target, const PictureSpec& pic) {
    fs::create_directories(target.parent_path());
    BITMAP* drawn = draw_picture(pic);
    if (!drawn)
        throw std::runtime_error("cannot draw " + target.string());
    const std::string ext = lower_extension(target);
    // PNG and TGA keep a 32-bit picture's alpha byte: pictures without alpha go through 24 bits.
    // BMP and PCX are written without alpha anyway.
    BITMAP* saved = drawn;
    if (!pic.alpha || ext == ".bmp" || ext == ".pcx") {
        saved = create_bitmap_ex(24, drawn->w, drawn->h);
        blit(drawn, saved, 0, 0, 0, 0, drawn->w, drawn->h);
    }
    PALETTE pal;
    get_palette(pal);
    const fs::path temp = temp_beside(target);
    const int failed = save_bitmap(temp.c_str(), saved, pal);
    if (saved != drawn)
        destroy_bitmap(saved);
    destroy_bitmap(drawn);
    if (failed)
        throw std::runtime_error("cannot write " + target.string());
    return install(temp, target);
}

// Loads the datafile through Allegro and finds every listed object by its name.
void check_datafile(const fs::path& path, const DataFileSpec& pic, std::vector<std::string>& errors) {
    DATAFILE* loaded = load_datafile(path.c_str());
    if (!loaded) {
        errors.push_back("load_datafile failed: " + path.string());
        return;
    }
    for (std::size_t i = 0; i < pic.objects.size(); ++i) {
        const DataObject& object = pic.objects[i];
        const DATAFILE* found = find_datafile_object(loaded, object.picture.name.c_str());
        if (!found) {
            errors.push_back(path.string() + ": no object " + object.picture.name);
            continue;
        }
        if (!object.nested)
            continue;
        const auto* nested = static_cast<const DATAFILE*>(found->dat);
        std::size_t count = 0;
        while (nested[count].type != DAT_END)
            ++count;
        if (count != object.children.size())
            errors.push_back(path.string() + ": nested " + object.picture.name + " holds " +
                             std::to_string(count) + " objects");
        for (const DataObject& child : object.children) {
            const std::string full = object.picture.name + "/" + child.picture.name;
            if (!find_datafile_object(loaded, full.c_str()))
                errors.push_back(path.string() + ": no object " + full);
        }
    }
    unload_datafile(loaded);
}

int run(const std::string& listsDir, const std::string& outDir, const std::string& recordPath,
        const std::string& iconsDir, std::string iconCache) {
    std::vector<fs::path> lists;
    for (const auto& entry : fs::directory_iterator(listsDir))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            lists.push_back(entry.path());
    std::sort(lists.begin(), lists.end());
    AssetPlan plan;
    for (const fs::path& list : lists)
        read_list(list.string(), outDir, plan);
    finish_plan(plan);
    if (iconCache.empty())
        iconCache = recordPath.empty() ? (fs::path(outDir) / ".icon-cache").string()
                                       : (fs::path(recordPath).parent_path() / "icons").string();
    IconSet icons(iconsDir, fs::absolute(iconCache).string());
    icons.prepare(icons_of(plan));
    set_current_icons(&icons);

    const fs::path root(outDir);
    int changed = 0;
    std::ostringstream record;
    for (const DataFileSpec& pic : plan.datafiles) {
        changed += write_bytes(root / pic.path, datafile_bytes(pic)) ? 1 : 0;
        record << "datafile " << pic.path << "\n";
    }
    for (const FileSpec& file : plan.files) {
        changed += write_picture_file(root / file.path, file.picture) ? 1 : 0;
        record << "file " << file.path << "\n";
    }

    std::vector<std::string> errors;
    for (const DataFileSpec& pic : plan.datafiles)
        check_datafile(root / pic.path, pic, errors);
    for (const FileSpec& file : plan.files) {
        PALETTE pal;
        BITMAP* loaded = load_bitmap((root / file.path).c_str(), pal);
        if (!loaded || loaded->w != file.picture.w || loaded->h != file.picture.h)
            errors.push_back("picture does not load back: " + file.path);
        if (loaded)
            destroy_bitmap(loaded);
    }
    for (const std::string& error : errors)
        std::cerr << "qv_assetgen: " << error << "\n";
    if (!errors.empty())
        return 1;

    if (!recordPath.empty()) {
        fs::path rec(recordPath);
        if (rec.has_parent_path())
            fs::create_directories(rec.parent_path());
        Bytes bytes;
        const std::string text = record.str();
        bytes.assign(text.begin(), text.end());
        write_bytes(rec, bytes);
    }
    std::cout << "qv_assetgen: " << plan.datafiles.size() << " datafiles, " << plan.files.size()
              << " picture files (" << changed
              << " written) under " << outDir << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string listsDir, outDir, recordPath, iconsDir, iconCache;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--lists")
            listsDir = argv[i + 1];
        else if (option == "--out")
            outDir = argv[i + 1];
        else if (option == "--record")
            recordPath = argv[i + 1];
        else if (option == "--icons")
            iconsDir = argv[i + 1];
        else if (option == "--icon-cache")
            iconCache = argv[i + 1];
    }
    if (listsDir.empty() || outDir.empty()) {
        std::cerr << "usage: qv_assetgen --lists <folder> --out <data root> [--record <file>] [--icons <folder>]"
                     " [--icon-cache <folder>]\n";
        return 2;
    }
    // No display: Allegro's null system driver is enough for memory pictures and files.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::cerr << "qv_assetgen: cannot start Allegro\n";
        return 1;
    }
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    register_png_file_type();
    try {
        return run(listsDir, outDir, recordPath, iconsDir, iconCache);
    } catch (const std::exception& e) {
        std::cerr << "qv_assetgen: " << e.what() << "\n";
        return 1;
    }
}
