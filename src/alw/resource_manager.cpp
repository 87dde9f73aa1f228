#include "alw/resource_manager.h"

#include <allegro.h>

#include <vector>

#include "alw/bitmap.h"
#include "alw/datafile.h"
#include "zul/format.h"
#include "zul/log.h"

namespace alw {

namespace {

const std::shared_ptr<ResourceManager> s_instance = std::make_shared<ResourceManager>();

std::string describe_first_object(const aldatafile& datafile) {
    const DATAFILE* first = datafile.get();
    if (!first)
        return std::string();
    std::string text = (zul::Format("dat=%1% size=%2% type=%3%") % first->dat % first->size %
                        first->type).str();
    // An empty datafile's only entry is its end mark, whose property pointer is not set:
    // properties are read only from a real object.
    if (first->type != DAT_END && first->prop && first->prop->type != DAT_END)
        text += (zul::Format(" prop.data=%1% prop.type=%2%") %
                 (first->prop->dat ? first->prop->dat : "") % first->prop->type).str();
    return text;
}

}  // namespace

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() {
    if (system_driver) {
        cleanUp();
        return;
    }
    // Allegro has shut down already: its exit handler runs before the one manager, made before
    // Allegro started, is destroyed at process end. Its pictures can no longer be freed then
    // (destroying one crashes), so the datafiles still registered are left to the ending
    // process, still reachable.
    static auto* const abandoned = new std::vector<std::unique_ptr<aldatafile>>();
    for (auto& entry : datafiles_)
        abandoned->push_back(std::move(entry.second));
    datafiles_.clear();
}

std::shared_ptr<ResourceManager> ResourceManager::getInstance() { return s_instance; }

void ResourceManager::addDataFile(const std::string& name, std::unique_ptr<aldatafile> datafile) {
    auto found = datafiles_.find(name);
    if (found != datafiles_.end()) {
        found->second->unload();
        found->second = std::move(datafile);
    } else {
        datafiles_.emplace(name, std::move(datafile));
    }
}

void* ResourceManager::getObject(const std::string& file, const std::string& name) const {
    auto found = datafiles_.find(file);
    if (found == datafiles_.end() || !found->second)
        return nullptr;
    const aldatafile& datafile = *found->second;
    const std::string sized = name + "_" + std::to_string(SCREEN_W);
    if (const DATAFILE* object = datafile.find(sized.c_str()))
        return object->dat;
    if (const DATAFILE* object = datafile.find(name.c_str()))
        return object->dat;
    return nullptr;
}

BITMAP* ResourceManager::getBitmapCopy(const std::string& file, const std::string& name) const {
    return create_copy(static_cast<BITMAP*>(getObject(file, name)));
}

void ResourceManager::listObjectNames(const std::string& file, std::list<std::string>& names) const {
    auto found = datafiles_.find(file);
    if (found != datafiles_.end() && found->second)
        found->second->listObjectNames(names);
}

void ResourceManager::cleanUp() {
    for (const auto& [name, datafile] : datafiles_) {
        if (!datafile)
            continue;
        ZUL_LOG_INFO("alw::ResourceManager::cleanUp")
            << zul::Format("scan %1% %2% (%3%)") % name % static_cast<const void*>(datafile.get()) %
                   describe_first_object(*datafile);
    }
    for (auto& [name, datafile] : datafiles_) {
        ZUL_LOG_INFO("alw::ResourceManager::cleanUp")
            << zul::Format("deleting %1% %2%") % name % static_cast<const void*>(datafile.get());
        if (datafile)
            datafile->unload();
        datafile.reset();
    }
    datafiles_.clear();
}

}  // namespace alw
