/*
 * Tracks the objects a saved-game reader allocates through pointers, keyed by address, until some
 * holder claims them. claim marks an entry owned only on an exact most-derived type match. Entries
 * still unowned at the end are deleted through the per-type deleter stored when they were
 * recorded.
 */
#include "world/loaded_objects.h"

namespace qvx {

void LoadedObjects::record(void* object, const std::type_info& type, void (*destroy)(void*)) {
    // Reserving first means the push_back after the index write does not need to reallocate made_.
    made_.reserve(made_.size() + 1);
    index_.reserve(index_.size() + 1);
    // The reader never makes two objects at one address while both live.
    index_[object] = made_.size();
    made_.push_back(Made{object, &type, destroy, false});
}

bool LoadedObjects::claim(const void* object, std::initializer_list<const std::type_info*> classes) {
    if (object == nullptr)
        return false;
    const auto it = index_.find(object);
    if (it == index_.end())
        return false;
    Made& entry = made_[it->second];
    // A second claim of the same object fails, so no object gets two owners.
    if (entry.owned)
        return false;
    for (const std::type_info* type : classes)
        if (*type == *entry.type) {
            entry.owned = true;
            return true;
        }
    return false;
}

std::vector<std::string> LoadedObjects::unowned() const {
    std::vector<std::string> names;
    for (const Made& entry : made_)
        if (!entry.owned)
            names.push_back(entry.type->name());
    return names;
}

void LoadedObjects::destroyUnowned() {
    std::vector<Made> made;
    // The records are taken out before any deleter runs, so a destructor that reaches back into
    // this object sees it empty. Shared objects were claimed, so they are not deleted here;
    // clearing shared_ only drops this holder's share.
    made.swap(made_);
    index_.clear();
    shared_.clear();
    for (const Made& entry : made)
        if (!entry.owned)
            entry.destroy(entry.object);
}

}  // namespace qvx
