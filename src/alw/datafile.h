// Owning handle of one loaded Allegro datafile, and the error of a datafile that cannot be loaded.
#ifndef ALW_DATAFILE_H
#define ALW_DATAFILE_H

#include <list>
#include <string>

#include "alw/allegro_fwd.h"
#include "zul/exceptions.h"

namespace alw {

// "Failed to load datfile: " followed by the path.
class DataFileLoadException : public zul::BasicException {
public:
    explicit DataFileLoadException(const std::string& path);
};

class aldatafile {
public:
    aldatafile() = default;
    // Loads the datafile; throws DataFileLoadException when that fails.
    explicit aldatafile(const std::string& path);
    aldatafile(const aldatafile&) = delete;
    aldatafile& operator=(const aldatafile&) = delete;
    ~aldatafile();

    // Unloads the held datafile, then loads the path; throws DataFileLoadException (leaving the
    // handle empty) when that fails.
    void load(const std::string& path);
    void unload();

    DATAFILE* get() const { return datafile_; }
    bool empty() const { return datafile_ == nullptr; }
    // The object of that name (Allegro's search: case ignored, "nested/object" paths), or null.
    DATAFILE* find(const char* name) const;
    // Appends the name of every object that has one, in the datafile's order.
    void listObjectNames(std::list<std::string>& names) const;

private:
    DATAFILE* datafile_ = nullptr;
};

}  // namespace alw

#endif
