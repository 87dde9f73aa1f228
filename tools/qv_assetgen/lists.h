// The list files that say which pictures and datafiles to make.
//
//   datafile <path>                 starts a datafile; its objects follow in order
//   nested <name>                   starts a nested datafile inside the current one ...
//   end                             ... and ends it
//   object <name> <w>x<h> <kind> [alpha] [<choice>...]
//   from-xml <xml path> <tag>[,<tag>...] <suffix>[,<suffix>...] <w>x<h> <kind> [alpha] [<choice>...]
//                                   one object per distinct text of the tags in the file (when
//                                   the file exists) and suffix ("-" for none)
//   file <path> <w>x<h> <kind> [alpha] [<choice>...]
//                                   a picture file (.bmp, .png, .tga, .pcx) loaded by path
//   look <name> <choice>...         choices for every picture of that name, or whose name is
//                                   that name followed by "_front", "_rear" or "_dismounted"
//                                   endings; a choice on the picture's own line wins
//
// Choices: icon=<Game Icons name>, icon2=<name> (a second icon: a mounted unit on foot, a
// sign), held=<name> (what a figure holds beside it), fg=RRGGBB (the icon's colour), bg=RRGGBB (ground or backdrop), fg2=RRGGBB (the second
// icon's colour, or the scene's ground), flip (mirrored), box=x,y,w,h (where the icon sits, in
// percent of the picture), as=<name> (drawn as the picture of that name listed before, in this
// picture's size). A picture never carries text: there is no choice that writes one.
//
// Names and paths expand braces: "tile_{000..174}" counts with the width of the first bound,
// "{a,b}" takes each alternative. '#' starts a comment.
#ifndef QV_ASSETGEN_LISTS_H
#define QV_ASSETGEN_LISTS_H

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace assetgen {

struct DataObject {
    PictureSpec picture;            // for a picture object
    bool nested = false;            // a nested datafile: its objects are in `children`
    std::vector<DataObject> children;
};

struct DataFileSpec {
    std::string path;
    std::vector<DataObject> objects;
};

struct FileSpec {
    std::string path;
    PictureSpec picture;
};

struct AssetPlan {
    std::map<std::string, PictureSpec> looks;   // by name, from look lines
    std::vector<DataFileSpec> datafiles;
    std::vector<FileSpec> files;
    std::vector<std::string> sources;   // files read, for the build's dependencies
};

class ListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every expansion of the braces in the text, in order.
std::vector<std::string> expand_braces(const std::string& text);

// Reads one list file into the plan; `dataRoot` is where from-xml paths are resolved.
void read_list(const std::string& path, const std::string& dataRoot, AssetPlan& plan);

// Once every list is read: gives each picture its look and its as= model, and checks that
// every picture whose kind shows an icon names one. Throws ListError.
void finish_plan(AssetPlan& plan);

// Every icon the plan's pictures show.
std::vector<std::string> icons_of(const AssetPlan& plan);

// Every picture of the plan (datafile objects, nested ones included, and files).
std::vector<const PictureSpec*> pictures_of(const AssetPlan& plan);

}  // namespace assetgen

#endif
