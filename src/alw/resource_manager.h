// The registry of the game's named datafiles. Pictures are asked for by datafile name and object
// name; a lookup prefers the object made for the current screen width ("frame_1024" beside
// "frame") and falls back to the plain name.
#ifndef ALW_RESOURCE_MANAGER_H
#define ALW_RESOURCE_MANAGER_H

#include <list>
#include <map>
#include <memory>
#include <string>

#include "alw/allegro_fwd.h"

namespace alw {

class aldatafile;

class ResourceManager {
public:
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The one manager of the process.
    static std::shared_ptr<ResourceManager> getInstance();

    // Registers a loaded datafile under the name; one registered before under the same name is
    // unloaded and deleted first.
    void addDataFile(const std::string& name, std::unique_ptr<aldatafile> datafile);
    // The data of the object, preferring name + "_" + screen width; null when the datafile is not
    // registered or neither object exists. The object's type is not checked.
    void* getObject(const std::string& file, const std::string& name) const;
    // A new 32-bit copy of the picture getObject finds, owned by the caller; null when missing.
    BITMAP* getBitmapCopy(const std::string& file, const std::string& name) const;
    // Appends the names of the registered datafile's objects; nothing when it is not registered.
    void listObjectNames(const std::string& file, std::list<std::string>& names) const;
    // Logs and unloads every registered datafile.
    void cleanUp();

private:
    std::map<std::string, std::unique_ptr<aldatafile>> datafiles_;
};

}  // namespace alw

#endif
