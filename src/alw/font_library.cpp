/*
 * Keeps a single library behind a static pointer: init starts the TrueType layer and creates the
 * library, and deinit frees it before stopping that layer. scanFontFolder fills the face list from
 * a folder. getFont first looks the (name, size, style) triple up in the index, and otherwise
 * loads the first scanned face of that name through loadFont. Each loaded font is owned by a
 * shared pointer in cache_, while index_ maps its triple to the raw pointer handed out, so that
 * pointer stays valid until deinit.
 */
#include "alw/font_library.h"

#include "alw/allegro_config.h"
#include "alw/font.h"
#include "alw/ttf_layer.h"
#include "zul/format.h"
#include "zul/log.h"

namespace alw {

namespace {

// The only owner of the library; empty before init and after deinit.
std::unique_ptr<FontLibrary> instance;

}  // namespace

const std::vector<std::pair<std::string, std::string>>& FontLibrary::getFaceAliases() {
    // The game's faces are not free; DejaVu faces of the same kind take their places.
    static const std::vector<std::pair<std::string, std::string>> aliases = {
        {"DejaVuSansCondensed", "Philosopher"},            // headings: a narrow humanist sans
        {"DejaVuSans", "QuattrocentoSans-Regular"},         // play-screen information
        {"DejaVuSerifCondensed", "Sylfaen"},                // dialog text: a narrow book serif
    };
    return aliases;
}

void FontLibrary::init() {
    // A second init neither restarts the TrueType layer nor replaces the library and its fonts.
    if (instance)
        return;
    ZUL_LOG_INFO("alw::FontLibrary::init") << zul::Format("FontLibrary::init() : alfont_init() -> %1%") % ttf::init();
    ZUL_LOG_INFO("alw::FontLibrary::init")
        << zul::Format("FontLibrary::init() : alfont_text_mode() -> %1%") % ttf::text_mode(ttf::text_mode_transparent);
    instance.reset(new FontLibrary);
}

void FontLibrary::deinit() {
    instance.reset();  // the fonts destroy their faces
    // Stopped only after the fonts are gone, so that their faces are destroyed while the layer
    // still runs.
    ttf::exit();
}

FontLibrary* FontLibrary::getInstance() { return instance.get(); }

void FontLibrary::scanFontFolder(const std::string& folder) {
    faces_.clear();
    std::string path = folder;
    // An empty folder becomes "/"; "fonts" becomes "fonts/".
    if (path.empty() || path.back() != '/')
        path += '/';
    std::vector<std::string> files;
    find_files(path + "*.ttf", files);
    for (const std::string& file : files) {
        // A name shorter than the extension is skipped, which keeps the substr below from
        // underflowing.
        if (file.size() < 4)
            continue;
        // Drops the four characters of ".ttf": "serif.ttf" is known as "serif".
        const std::string name = file.substr(0, file.size() - 4);
        faces_.push_back(FaceEntry{path + file, name});
        for (const auto& alias : getFaceAliases())
            if (alias.first == name)
                faces_.push_back(FaceEntry{path + file, alias.second});
    }
}

Font* FontLibrary::getFont(const std::string& name, int size, int style) {
    ZUL_LOG_INFO("alw::FontLibrary::getFont")
        << zul::Format("FontLibrary::getFont -> searching for: name=%1% style=%2% size=%3%") % name % style % size;
    const auto cached = index_.find(FontKey(name, size, style));
    if (cached != index_.end()) {
        ZUL_LOG_INFO("alw::FontLibrary::getFont") << "Font found!";
        return cached->second;
    }
    ZUL_LOG_INFO("alw::FontLibrary::getFont") << "Font not found try loading font!";
    // Only the first entry of the name is tried; when its load fails, the result is null without
    // looking further.
    for (const FaceEntry& entry : faces_) {
        if (entry.name != name)
            continue;
        Font* font = loadFont(entry.path, entry.name, size, style);
        if (font)
            ZUL_LOG_INFO("alw::FontLibrary::getFont") << "Font created!";
        return font;
    }
    return nullptr;
}

Font* FontLibrary::loadFont(const std::string& path, const std::string& name, int size, int style) {
    ZUL_LOG_INFO("alw::FontLibrary::loadFont")
        << zul::Format("FontLibrary::loadFont(filename=%1%, fontname=%2%)") % path % name;
    ttf::Face* face = ttf::load_face(path);
    // A face that does not load leaves nothing cached.
    if (!face)
        return nullptr;
    std::shared_ptr<Font> font;
    try {
        font = std::make_shared<Font>(name, size, style, face);  // from here the font owns the face
        cache_.push_back(font);
        try {
            // A second font of the same triple (loaded directly) stays behind the first.
            index_.emplace(FontKey(name, size, style), font.get());
        } catch (...) {
            // Drops the cache's owner again so that the cache and the index stay in step; the font
            // itself lives on in `font` until the function returns.
            cache_.pop_back();
            throw;
        }
        return font.get();
    } catch (...) {
        ZUL_LOG_INFO("alw::FontLibrary::loadFont") << zul::Format("Exception in FontLibrary::loadFont(filename=%1%)") % path;
        // The face is destroyed here only when no Font took it over; otherwise it goes with the
        // Font when `font` is released.
        if (!font)
            ttf::destroy_face(face);
        return nullptr;
    }
}

}  // namespace alw
