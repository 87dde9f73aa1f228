/*
 * Owns at most one Allegro datafile: load unloads any held file before loading, so a failed load
 * throws and leaves the handle empty. The destructor unloads whatever is still held.
 */
#include "alw/datafile.h"

#include <allegro.h>

namespace alw {

DataFileLoadException::DataFileLoadException(const std::string& path)
    : zul::BasicException("Failed to load datfile: " + path) {}

aldatafile::aldatafile(const std::string& path) { load(path); }

aldatafile::~aldatafile() { unload(); }

void aldatafile::load(const std::string& path) {
    unload();
    datafile_ = load_datafile(path.c_str());
    if (!datafile_)
        throw DataFileLoadException(path);
}

void aldatafile::unload() {
    if (datafile_) {
        unload_datafile(datafile_);
        datafile_ = nullptr;
    }
}

DATAFILE* aldatafile::find(const char* name) const {
    if (!datafile_ || !name)
        return nullptr;
    return find_datafile_object(datafile_, name);
}

void aldatafile::listObjectNames(std::list<std::string>& names) const {
    if (!datafile_)
        return;
    // Allegro ends the top-level object array with an entry of type DAT_END. Objects without a
    // name, or with an empty name, are skipped, and nested datafiles are not searched.
    for (const DATAFILE* object = datafile_; object->type != DAT_END; ++object) {
        const char* name = get_datafile_property(object, DAT_NAME);
        if (name && name[0] != '\0')
            names.push_back(name);
    }
}

}  // namespace alw
