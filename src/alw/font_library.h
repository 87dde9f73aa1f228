// The registry of the TrueType faces the game may use and of the fonts made from them. Faces
// are found by scanning a folder of .ttf files; fonts are handed out by face name, pixel size
// and style, each combination loaded once and kept until the library is released.
#ifndef ALW_FONT_LIBRARY_H
#define ALW_FONT_LIBRARY_H

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace alw {

class Font;

class FontLibrary {
public:
    // A face file and the name fonts ask for it by.
    struct FaceEntry {
        std::string path;
        std::string name;
    };

    // Starts the TrueType layer, makes its text background transparent and creates the empty
    // library; does nothing when the library exists.
    static void init();
    // Destroys every font (pointers handed out become invalid) and the library, then stops
    // the TrueType layer.
    static void deinit();
    // The library; null before init and after deinit.
    static FontLibrary* getInstance();

    // Replaces the face list by the folder's .ttf files, sorted by file name, each known by its
    // file name without the extension. Fonts already made stay cached. Faces the game asks
    // for under other names are served by free stand-ins: such a file gets one more entry,
    // right after its own, under the name it stands in for.
    void scanFontFolder(const std::string& folder);
    // The font of the face at the pixel size and style (0 standard, 1 italic, 2 bold, 3 bold
    // italic); null when no face of that name was scanned or it cannot be loaded. The same
    // request again gives the same pointer.
    Font* getFont(const std::string& name, int size, int style);
    // Loads the face file as a new font under the name and caches it; null on failure.
    Font* loadFont(const std::string& path, const std::string& name, int size, int style);

    const std::vector<FaceEntry>& getFaces() const { return faces_; }
    std::size_t getFontCount() const { return cache_.size(); }

    // The stand-in table: (file name without extension, name it also serves).
    static const std::vector<std::pair<std::string, std::string>>& getFaceAliases();

private:
    FontLibrary() = default;

    typedef std::tuple<std::string, int, int> FontKey;

    std::vector<std::shared_ptr<Font>> cache_;
    std::map<FontKey, Font*> index_;
    std::vector<FaceEntry> faces_;
};

}  // namespace alw

#endif
