// The objects that reading a saved game made through pointers, each recorded until someone
// owns it, and the error of a saved game that the reader refuses. Apart from the archive
// (world/save_archive.h) so that the loader's checks compile without Boost.
#ifndef QV_WORLD_LOADED_OBJECTS_H
#define QV_WORLD_LOADED_OBJECTS_H

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace qvx {

// A saved game refused by the reader's own checks.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The objects a reader made while reading pointers, each until someone owns it.
class LoadedObjects {
public:
    LoadedObjects() = default;
    LoadedObjects(const LoadedObjects&) = delete;
    LoadedObjects& operator=(const LoadedObjects&) = delete;
    // Deletes what nobody owns.
    ~LoadedObjects() { destroyUnowned(); }

    template <class T>
    void made(T* object) {
        record(object, typeid(T), [](void* p) { delete static_cast<T*>(p); });
    }
    // The object was made by this read as one of the classes (most derived) and nobody owns it
    // yet: from now on the caller owns it (true). Otherwise false, and nothing changes. Null is
    // never owned.
    bool claim(const void* object, std::initializer_list<const std::type_info*> classes);
    template <class T>
    bool claim(const T* object) {
        return claim(object, {&typeid(T)});
    }
    // A record held by shared pointers (an army's transport): the first time the object is
    // claimed as T and shared from then on; every later call for it returns the same share.
    // Refused (SaveFormatError) when the object is not a T this read made or is owned by
    // another.
    template <class T>
    std::shared_ptr<T> share(T* object) {
        if (object == nullptr)
            return nullptr;
        const auto it = shared_.find(object);
        if (it != shared_.end())
            return std::static_pointer_cast<T>(it->second);
        if (!claim(object))
            throw SaveFormatError(std::string("a shared record names no object of its class: ") +
                                  typeid(T).name());
        std::shared_ptr<T> record(object);
        shared_.emplace(object, record);
        return record;
    }
    // The objects nobody owns, in the order they were made ("class Unit", ...).
    std::vector<std::string> unowned() const;
    // Deletes every object nobody owns and forgets them all.
    void destroyUnowned();
    // Everything read is owned: forget the records.
    void release() {
        made_.clear();
        index_.clear();
        shared_.clear();
    }
    std::size_t size() const { return made_.size(); }

private:
    struct Made {
        void* object;
        const std::type_info* type;
        void (*destroy)(void*);
        bool owned;
    };
    void record(void* object, const std::type_info& type, void (*destroy)(void*));

    std::vector<Made> made_;
    std::unordered_map<const void*, std::size_t> index_;
    std::unordered_map<const void*, std::shared_ptr<void>> shared_;
};

}  // namespace qvx

#endif
