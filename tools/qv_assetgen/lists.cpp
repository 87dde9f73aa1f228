/*
 * Turns the list files into an AssetPlan and then resolves it, in a fixed order. read_list is
 * called once per list file on one shared plan: datafiles named again gather more objects, and
 * looks and sources pile up. finish_plan runs once after the last list. It lays each look under
 * the pictures it matches, then copies as= models, then checks that icons are present. icons_of
 * and pictures_of read the finished plan through for_each_picture, which visits datafile objects
 * in order (entering nested ones) and then the files.
 */
#include "lists.h"

#include "icons.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace assetgen {

// Expands only the first brace group here and recurses on the text after its '}', so the result is
// every choice joined with every tail, choice-major: "a{1..2}_{x,y}" gives a1_x, a1_y, a2_x, a2_y.
std::vector<std::string> expand_braces(const std::string& text) {
    const auto open = text.find('{');
    if (open == std::string::npos)
        return {text};
    const auto close = text.find('}', open);
    if (close == std::string::npos)
        throw ListError("unclosed brace in \"" + text + "\"");
    const std::string head = text.substr(0, open);
    const std::string body = text.substr(open + 1, close - open - 1);
    const std::vector<std::string> tails = expand_braces(text.substr(close + 1));
    std::vector<std::string> choices;
    // A ".." in the body makes it a numeric range; any other body is a comma list.
    const auto dots = body.find("..");
    if (dots != std::string::npos) {
        const std::string from = body.substr(0, dots);
        const std::string to = body.substr(dots + 2);
        int first = 0, last = 0;
        try {
            first = std::stoi(from);
            last = std::stoi(to);
        } catch (const std::exception&) {
            throw ListError("bad range in \"" + text + "\"");
        }
        // A reversed range such as {5..3} is refused rather than producing nothing.
        if (last < first)
            throw ListError("empty range in \"" + text + "\"");
        for (int i = first; i <= last; ++i) {
            std::string number = std::to_string(i);
            // Pads to the character count of the lower bound as written: in {000..174}, 7 becomes
            // "007" while 174 stays as is.
            if (number.size() < from.size())
                number.insert(0, from.size() - number.size(), '0');
            choices.push_back(number);
        }
    } else {
        // getline drops a trailing empty part but keeps leading and inner ones: "{,a}" gives ""
        // and "a", "{a,}" gives only "a", and "{}" gives no choices, so the whole text expands to
        // nothing.
        std::stringstream parts(body);
        std::string part;
        while (std::getline(parts, part, ','))
            choices.push_back(part);
    }
    std::vector<std::string> out;
    for (const std::string& choice : choices)
        for (const std::string& tail : tails)
            out.push_back(head + choice + tail);
    return out;
}

namespace {

// Same getline rules as the brace lists: empty text yields no parts, and a trailing separator adds
// no empty part.
std::vector<std::string> split_at(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Carries the list path and current line number so each parse error can name its place.
struct Reader {
    std::string path;
    int lineNumber = 0;

    // Throws ListError formatted as "path:line: message".
    [[noreturn]] void fail(const std::string& message) const {
        throw ListError(path + ":" + std::to_string(lineNumber) + ": " + message);
    }

    // "64x32" gives w 64 and h 32; each side must fall within 1..4096.
    void parseSize(const std::string& text, PictureSpec& pic) const {
        const auto x = text.find('x');
        try {
            if (x == std::string::npos)
                throw std::invalid_argument(text);
            pic.w = std::stoi(text.substr(0, x));
            pic.h = std::stoi(text.substr(x + 1));
        } catch (const std::exception&) {
            fail("bad size \"" + text + "\"");
        }
        if (pic.w <= 0 || pic.h <= 0 || pic.w > 4096 || pic.h > 4096)
            fail("size out of range \"" + text + "\"");
    }

    // Exactly six hex digits, read as one number and split into bytes: "ff8000" gives 255, 128, 0.
    Rgb parseColour(const std::string& key, const std::string& text) const {
        const bool good = text.size() == 6 && std::all_of(text.begin(), text.end(), [](unsigned char ch) {
                              return std::isxdigit(ch);
                          });
        if (!good)
            fail("bad colour " + key + "=" + text + " (RRGGBB)");
        const long v = std::stol(text, nullptr, 16);
        return Rgb{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    }

    // The choices from the given word on, into the picture.
    void parseChoices(const std::vector<std::string>& words, std::size_t at, PictureSpec& pic) const {
        // Each choice also sets a bit in pic.set, so take_unset can later fill in only what this
        // line left out. alpha sets no bit, so a look can never supply it.
        for (std::size_t i = at; i < words.size(); ++i) {
            const std::string& word = words[i];
            const auto eq = word.find('=');
            const std::string key = word.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
            // Flags must match the whole word, so "alpha=1" falls through to the unexpected-word
            // error.
            if (word == "alpha") {
                pic.alpha = true;
            } else if (word == "flip") {
                pic.flip = true;
                pic.set |= kSetFlip;
            } else if (key == "icon" || key == "icon2" || key == "held") {
                if (!is_icon_name(value))
                    fail("bad icon name \"" + value + "\"");
                (key == "icon" ? pic.icon : key == "icon2" ? pic.icon2 : pic.held) = value;
                pic.set |= key == "icon" ? kSetIcon : key == "icon2" ? kSetIcon2 : kSetHeld;
            } else if (key == "fg" || key == "bg" || key == "fg2") {
                const Rgb c = parseColour(key, value);
                if (key == "fg")
                    pic.fg = c, pic.set |= kSetFg;
                else if (key == "bg")
                    pic.bg = c, pic.set |= kSetBg;
                else
                    pic.fg2 = c, pic.set |= kSetFg2;
            } else if (key == "box") {
                // Four parts of one to three digits each, with nonzero width and height. The
                // values are not compared against 100.
                const auto parts = split_at(value, ',');
                bool good = parts.size() == 4;
                for (std::size_t k = 0; good && k < 4; ++k) {
                    good = !parts[k].empty() && parts[k].size() <= 3 &&
                           std::all_of(parts[k].begin(), parts[k].end(), ::isdigit);
                    if (good)
                        pic.box[k] = std::stoi(parts[k]);
                }
                if (!good || pic.box[2] == 0 || pic.box[3] == 0)
                    fail("bad box \"" + value + "\" (x,y,w,h in percent)");
                pic.set |= kSetBox;
            } else if (key == "as" && !value.empty()) {
                pic.as = value;
            } else if (key == "label") {
                fail("a picture carries no text: draw it with an icon instead of " + word);
            } else {
                fail("unexpected \"" + word + "\"");
            }
        }
    }

    // <w>x<h> <kind> [alpha] [choices] from the given word on.
    PictureSpec parsePicture(const std::vector<std::string>& words, std::size_t at) const {
        if (words.size() < at + 2)
            fail("expected <w>x<h> <kind>");
        PictureSpec pic;
        parseSize(words[at], pic);
        pic.kind = words[at + 1];
        if (!is_known_kind(pic.kind))
            fail("unknown kind \"" + pic.kind + "\"");
        parseChoices(words, at + 2, pic);
        return pic;
    }
};

// The distinct texts of the tags in an XML file, in file order; none when the file is missing.
std::vector<std::string> xml_tag_texts(const std::string& file,
                                       const std::vector<std::string>& tags) {
    // A plain text scan, not an XML parse. Only the exact forms "<tag>" and "</tag>" match, so a
    // tag carrying attributes is missed. At each step the earliest opening tag among those given
    // is taken, and a tag left unclosed ends the scan.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> texts;
    if (!in)
        return texts;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string xml = buffer.str();
    std::set<std::string> seen;
    for (std::size_t pos = 0; pos < xml.size();) {
        std::size_t best = std::string::npos;
        std::string bestTag;
        for (const std::string& tag : tags) {
            const auto found = xml.find("<" + tag + ">", pos);
            // The strict < lets an earlier tag in the list win when two are found at the same
            // place. npos never beats npos.
            if (found < best) {
                best = found;
                bestTag = tag;
            }
        }
        if (best == std::string::npos)
            break;
        const auto start = best + bestTag.size() + 2;
        const auto end = xml.find("</" + bestTag + ">", start);
        if (end == std::string::npos)
            break;
        std::string text = xml.substr(start, end - start);
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        // Texts are trimmed; one that is empty after trimming, or already seen, is skipped.
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        if (!text.empty() && seen.insert(text).second)
            texts.push_back(text);
        // The next search starts at the closing tag, after the text just taken.
        pos = end;
    }
    return texts;
}

}  // namespace

// target is the vector that receives objects; outer is non-null only inside a nested block.
// namesInTarget holds the names already in target, for the duplicate check.
void read_list(const std::string& path, const std::string& dataRoot, AssetPlan& plan) {
    std::ifstream in(path);
    if (!in)
        throw ListError("cannot read " + path);
    plan.sources.push_back(path);
    Reader reader{path};
    DataFileSpec* datafile = nullptr;
    std::vector<DataObject>* target = nullptr;
    std::vector<DataObject>* outer = nullptr;
    std::set<std::string> namesInTarget;

    std::string line;
    while (std::getline(in, line)) {
        ++reader.lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto hash = line.find('#');
        // Everything after '#' is dropped before the line is split on whitespace.
        const std::string content = hash == std::string::npos ? line : line.substr(0, hash);
        std::vector<std::string> words;
        {
            std::stringstream split(content);
            std::string word;
            while (split >> word)
                words.push_back(word);
        }
        if (words.empty())
            continue;
        const std::string& command = words[0];
        if (command == "datafile") {
            if (words.size() != 2)
                reader.fail("expected: datafile <path>");
            if (outer)
                reader.fail("datafile inside a nested datafile");
            // Several lists may add to one datafile: later objects follow the earlier ones.
            datafile = nullptr;
            // Finds a datafile that an earlier line or list already started, so its objects
            // continue in order.
            for (DataFileSpec& known : plan.datafiles)
                if (known.path == words[1])
                    datafile = &known;
            if (!datafile) {
                plan.datafiles.push_back(DataFileSpec{words[1], {}});
                datafile = &plan.datafiles.back();
            }
            // target and datafile are set again at every datafile line, so a push_back to
            // plan.datafiles never leaves them pointing at a moved element.
            target = &datafile->objects;
            // The set is rebuilt from the objects already present, so a name repeated from another
            // list is still caught.
            namesInTarget.clear();
            for (const DataObject& o : *target)
                namesInTarget.insert(o.picture.name);
        } else if (command == "nested") {
            // Nesting goes one level deep: a second nested is refused while outer is set.
            if (!target || outer || words.size() != 2)
                reader.fail("expected: nested <name> inside a datafile");
            DataObject object;
            object.nested = true;
            object.picture.name = words[1];
            target->push_back(object);
            outer = target;
            // While the block is open only children grows, so outer's elements, including this
            // one, stay where they are.
            target = &target->back().children;
            namesInTarget.clear();
        } else if (command == "end") {
            if (!outer)
                reader.fail("end without nested");
            target = outer;
            outer = nullptr;
            // Returning to the enclosing list rebuilds its names, which now include the nested
            // block's own name.
            namesInTarget.clear();
            for (const DataObject& o : *target)
                namesInTarget.insert(o.picture.name);
        } else if (command == "object" || command == "from-xml") {
            if (!target)
                reader.fail(command + " outside a datafile");
            std::vector<std::string> names;
            PictureSpec pic;
            if (command == "object") {
                if (words.size() < 4)
                    reader.fail("expected: object <name> <w>x<h> <kind>");
                names = expand_braces(words[1]);
                pic = reader.parsePicture(words, 2);
            } else {
                if (words.size() < 6)
                    reader.fail("expected: from-xml <file> <tags> <suffixes> <w>x<h> <kind>");
                const std::string xmlPath = dataRoot + "/" + words[1];
                // The XML path is recorded even when the file is missing, since xml_tag_texts then
                // gives no names.
                plan.sources.push_back(xmlPath);
                std::vector<std::string> suffixes = split_at(words[3], ',');
                // "-" stands for no suffix: suffixes "-,_front" with the text "knight" give
                // "knight" and "knight_front".
                for (std::string& s : suffixes)
                    if (s == "-")
                        s.clear();
                for (const std::string& base : xml_tag_texts(xmlPath, split_at(words[2], ',')))
                    for (const std::string& suffix : suffixes)
                        names.push_back(base + suffix);
                pic = reader.parsePicture(words, 4);
            }
            for (const std::string& name : names) {
                // A name listed twice keeps its first place: lookups by name find that one.
                if (!namesInTarget.insert(name).second) {
                    // A duplicate from object lines is an error; one from XML texts is skipped
                    // without a word.
                    if (command == "object")
                        reader.fail("object \"" + name + "\" listed twice");
                    continue;
                }
                DataObject object;
                object.picture = pic;
                object.picture.name = name;
                target->push_back(object);
            }
        } else if (command == "file") {
            if (words.size() < 4)
                reader.fail("expected: file <path> <w>x<h> <kind>");
            const PictureSpec pic = reader.parsePicture(words, 2);
            for (const std::string& filePath : expand_braces(words[1])) {
                FileSpec file{filePath, pic};
                const auto slash = filePath.find_last_of('/');
                const auto dot = filePath.find_last_of('.');
                // Takes the file name without folder or extension: "gfx/tile_007.png" has slash 3
                // and dot 12, giving substr(4, 8), which is "tile_007".
                file.picture.name = filePath.substr(slash == std::string::npos ? 0 : slash + 1,
                                                    dot == std::string::npos ? std::string::npos
                                                                             : dot - slash - 1);
                plan.files.push_back(file);
            }
        } else if (command == "look") {
            if (words.size() < 3)
                reader.fail("expected: look <name> <choice>...");
            // A look gives choices only, with no size or kind. plan.looks is shared, so each name
            // may be given once across all lists.
            PictureSpec look;
            reader.parseChoices(words, 2, look);
            for (const std::string& name : expand_braces(words[1]))
                if (!plan.looks.emplace(name, look).second)
                    reader.fail("look \"" + name + "\" given twice");
        } else {
            reader.fail("unknown command \"" + command + "\"");
        }
    }
    // Only a nested block must be closed; a datafile simply runs until the next datafile line or
    // the end of the file.
    if (outer)
        reader.fail("nested datafile not ended");
}

namespace {

// Nested objects are entered but never visited themselves; only their children's pictures are.
void for_each_picture(std::vector<DataObject>& objects, const std::function<void(PictureSpec&)>& visit) {
    for (DataObject& object : objects)
        if (object.nested)
            for_each_picture(object.children, visit);
        else
            visit(object.picture);
}

void for_each_picture(AssetPlan& plan, const std::function<void(PictureSpec&)>& visit) {
    for (DataFileSpec& datafile : plan.datafiles)
        for_each_picture(datafile.objects, visit);
    for (FileSpec& file : plan.files)
        visit(file.picture);
}

// The look of the name: its own, else that of the name less its view endings.
const PictureSpec* look_of(const AssetPlan& plan, std::string name) {
    // An exact name is tried first. If it fails, one ending is cut per pass and the lookup
    // repeats: "knight_front_dismounted" tries itself, then "knight_front", then "knight". The
    // size check keeps a name that is only an ending from being cut to nothing.
    for (;;) {
        const auto found = plan.looks.find(name);
        if (found != plan.looks.end())
            return &found->second;
        bool cut = false;
        for (const char* ending : {"_dismounted", "_front", "_rear"}) {
            const std::string e = ending;
            if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
                name.resize(name.size() - e.size());
                cut = true;
                break;
            }
        }
        if (!cut)
            return nullptr;
    }
}

void take_unset(PictureSpec& pic, const PictureSpec& from) {
    // Only choices the look set and the picture did not are copied; afterwards the picture counts
    // both sets as given.
    const unsigned missing = from.set & ~pic.set;
    if (missing & kSetIcon)
        pic.icon = from.icon;
    if (missing & kSetIcon2)
        pic.icon2 = from.icon2;
    if (missing & kSetHeld)
        pic.held = from.held;
    if (missing & kSetFg)
        pic.fg = from.fg;
    if (missing & kSetBg)
        pic.bg = from.bg;
    if (missing & kSetFg2)
        pic.fg2 = from.fg2;
    if (missing & kSetFlip)
        pic.flip = from.flip;
    if (missing & kSetBox)
        std::copy(std::begin(from.box), std::end(from.box), std::begin(pic.box));
    pic.set |= from.set;
}

}  // namespace

void finish_plan(AssetPlan& plan) {
    // byName holds every picture after its look, whatever its place in the lists. emplace keeps
    // the first picture of a repeated name.
    std::map<std::string, PictureSpec> byName;
    for_each_picture(plan, [&](PictureSpec& pic) {
        if (const PictureSpec* look = look_of(plan, pic.name))
            take_unset(pic, *look);
        byName.emplace(pic.name, pic);
    });
    // The model is copied whole, kind and choices included, while the picture keeps its own name,
    // size, alpha and as. The model is taken as it stood after pass one, so if it uses as= itself,
    // that as= has not been applied to the copy.
    for_each_picture(plan, [&](PictureSpec& pic) {
        if (pic.as.empty())
            return;
        const auto model = byName.find(pic.as);
        if (model == byName.end())
            throw ListError(pic.name + ": as=" + pic.as + " names no listed picture");
        const PictureSpec own = pic;
        pic = model->second;
        pic.name = own.name;
        pic.w = own.w;
        pic.h = own.h;
        pic.alpha = own.alpha;
        pic.as = own.as;
    });
    // Runs after as=, so a picture can get its icon from its model.
    for_each_picture(plan, [&](PictureSpec& pic) {
        if (kind_needs_icon(pic.kind) && pic.icon.empty())
            throw ListError(pic.name + ": a " + pic.kind + " picture names no icon (icon=...)");
    });
}

std::vector<std::string> icons_of(const AssetPlan& plan) {
    // The set removes repeats and sorts the names.
    std::set<std::string> icons;
    for (const PictureSpec* pic : pictures_of(plan)) {
        if (!pic->icon.empty())
            icons.insert(pic->icon);
        if (!pic->icon2.empty())
            icons.insert(pic->icon2);
        if (!pic->held.empty())
            icons.insert(pic->held);
    }
    return {icons.begin(), icons.end()};
}

std::vector<const PictureSpec*> pictures_of(const AssetPlan& plan) {
    std::vector<const PictureSpec*> out;
    // The walker only reads here. The pointers point into the plan's vectors, so they last only
    // while those vectors are not changed.
    auto& mutablePlan = const_cast<AssetPlan&>(plan);
    for_each_picture(mutablePlan, [&](PictureSpec& pic) { out.push_back(&pic); });
    return out;
}

}  // namespace assetgen
