// The list files that say which pictures, datafiles and fonts to make.
//
//   datafile <path>                 starts a datafile; its objects follow in order
//   nested <name>                   starts a nested datafile inside the current one ...
//   end                             ... and ends it
//   object <name> <w>x<h> <kind> [alpha] [label=<text>]
//   from-xml <xml path> <tag>[,<tag>...] <suffix>[,<suffix>...] <w>x<h> <kind> [alpha]
//                                   one object per distinct text of the tags in the file (when
//                                   the file exists) and suffix ("-" for none)
//   file <path> <w>x<h> <kind> [alpha] [label=<text>]
//                                   a picture file (.bmp, .png, .tga, .pcx) loaded by path
//   font <path>                     Allegro's built-in font as a bitmap font file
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
    std::vector<DataFileSpec> datafiles;
    std::vector<FileSpec> files;
    std::vector<std::string> fonts;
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

}  // namespace assetgen

#endif
