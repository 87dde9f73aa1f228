// The archives of saved games: Boost.Serialization's text archive to write, and a reader
// derived from its text reader that treats the file as outside input.
//
// Every class that a saved game holds has one serialize routine for both directions, kept in
// a header of its subsystem's own (world/world_archive.h, army/army_archive.h, ...), so that
// only the code that saves or loads compiles Boost.Serialization. A class adds its saved
// fields like this:
//
//     // in the class (its widely included header): a declaration only
//     template <class Archive>
//     void serialize(Archive& ar, const unsigned int version);
//
//     // in the subsystem's archive header: the fields in their saved order
//     template <class Archive>
//     void Hut::serialize(Archive& ar, const unsigned int) {
//         ar & boost::serialization::base_object<StaticMapObj>(*this);
//         ar & kind;
//         ar & population;
//     }
//
// then extends the saved-game round trip (tests/world/saved_game_test.cpp). What the reader
// guarantees, and what a class must do for it:
//  - No count or string length larger than the bytes left is believed (Boost sizes a
//    container before reading it): such a file is refused before anything is allocated. A
//    class that sizes something itself from a number it read checks it with checkCount.
//  - Objects read through pointers are made by the reader and recorded (LoadedObjects). After
//    the read every one of them must be owned exactly once: by the container that the loader
//    checks (pools, report list, command register, production queue), or by the object that
//    read the pointer, which says so with adopt right after reading it, into a local pointer:
//
//         Replay* read = nullptr;
//         ar & read;
//         adopt(ar, read);     // nothing for the writer
//         replay = read;
//
//    A file whose pointers name an object twice, an object of another class, or nothing that
//    the reader made is refused; on a refusal the reader deletes what nobody owns.
//  - The classes of the file are followed as Boost registers them, so that a pointer naming a
//    class the file has not met (or one read only in place, or a class name of no saved
//    class) is refused before Boost looks it up.
#ifndef QV_WORLD_SAVE_ARCHIVE_H
#define QV_WORLD_SAVE_ARCHIVE_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <istream>
#include <memory>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/array.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "world/loaded_objects.h"

namespace qvx {

// The bytes of an archive, read in place.
class MemoryBuffer : public std::streambuf {
public:
    MemoryBuffer(const char* data, std::size_t size) {
        char* begin = const_cast<char*>(data);
        setg(begin, begin, begin + size);
    }
    std::size_t left() const { return static_cast<std::size_t>(egptr() - gptr()); }
};

using SaveOArchive = boost::archive::text_oarchive;

class SaveIArchive : public boost::archive::text_iarchive_impl<SaveIArchive> {
    using Base = boost::archive::text_iarchive_impl<SaveIArchive>;
    friend class boost::archive::detail::interface_iarchive<SaveIArchive>;
    friend class boost::archive::basic_text_iarchive<SaveIArchive>;
    friend class boost::archive::load_access;

public:
    // Reads and checks the archive's header from the stream over the buffer; the objects the
    // read makes are recorded in objects.
    SaveIArchive(std::istream& in, MemoryBuffer& buffer, LoadedObjects& objects);
    ~SaveIArchive() override;

    LoadedObjects& objects() { return objects_; }
    // Bytes not read yet.
    std::size_t bytesLeft() const { return buffer_.left(); }
    // Refuses (SaveFormatError) a count that the bytes left cannot hold.
    void checkCount(std::uint64_t count, const char* what) const;
    // The next collection read may hold at most limit elements (refused before it is sized).
    void limitNextCollection(std::size_t limit, const char* what) {
        limit_ = limit;
        limitWhat_ = what;
    }

protected:
    template <class T>
    void load(T& t) {
        Base::load(t);
    }
    // Every item read passes here first: the classes Boost registers are followed.
    template <class T>
    void load_override(T& t) {
        using Item = std::remove_cv_t<T>;
        if constexpr (std::is_pointer_v<Item>) {
            // Boost registers the declared class of a pointer (unless abstract) before it reads
            // the pointer's class id.
            using Pointee = std::remove_cv_t<std::remove_pointer_t<Item>>;
            if constexpr (!std::is_abstract_v<Pointee>)
                noteClass(classInfo<Pointee>(), true);
            pointer_ = PendingPointer{classInfo<Pointee>(), std::is_polymorphic_v<Pointee>};
        } else if constexpr (registersClass<Item>()) {
            noteClass(classInfo<Item>(), false);
        }
        Base::load_override(t);
    }
    void load_override(boost::archive::class_id_type& t);
    void load_override(boost::archive::class_name_type& t);
    // A length beyond the bytes left is refused before the string is sized.
    void load(std::string& s);
    // Also "nan" and "inf", as the writer writes them.
    void load(float& t);
    void load(double& t);
    void load_override(boost::serialization::collection_size_type& t);

private:
    // A class as the archive knows it (Boost registers classes by this record).
    using ClassInfo = const boost::serialization::extended_type_info*;
    template <class T>
    static ClassInfo classInfo() {
        return &boost::serialization::type_info_implementation<T>::type::get_const_instance();
    }
    // Whether Boost registers T's class when it reads an object of T in place (the objects with
    // class information, and the tracked ones).
    template <class T>
    static constexpr bool registersClass() {
        using namespace boost::serialization;
        if constexpr (!std::is_class_v<T>) {
            return false;
        } else {
            constexpr int level = implementation_level<T>::value;
            if (level == primitive_type)
                return false;
            return level >= object_class_info || tracking_level<T>::value != track_never;
        }
    }
    void noteClass(ClassInfo info, bool throughPointer);

    struct PendingPointer {
        ClassInfo declared = nullptr;  // the class the pointer is declared as
        bool polymorphic = false;
    };
    struct KnownClass {
        ClassInfo info;
        bool throughPointer;
    };

    template <class T>
    void loadFloat(T& t);

    MemoryBuffer& buffer_;
    LoadedObjects& objects_;
    // The classes met, by class id.
    std::vector<KnownClass> classes_;
    std::unordered_map<ClassInfo, std::size_t> classIds_;
    // A pointer is being read (its class id comes next); a new class's name comes next.
    PendingPointer pointer_;
    bool awaitingName_ = false;
    std::size_t limit_ = static_cast<std::size_t>(-1);
    const char* limitWhat_ = nullptr;
};

// Whether the reader makes objects of T for pointers (and records them). Boost also makes
// objects in place for the elements of maps, on the stack: those are not recorded. Polymorphic
// classes are read through pointers; a class that is not polymorphic and is read through a
// pointer says so:
//     template <> struct qvx::ReadThroughPointer<TransportArmy> : std::true_type {};
template <class T>
struct ReadThroughPointer : std::is_polymorphic<T> {};

// The reader makes objects here; those it reads through pointers are recorded.
template <class T>
void load_construct_data(SaveIArchive& ar, T* object, const unsigned int /*version*/) {
    ::new (static_cast<void*>(object)) T();
    if constexpr (ReadThroughPointer<T>::value) {
        try {
            ar.objects().made(object);
        } catch (...) {
            object->~T();
            throw;
        }
    }
}

// The objects a reader made. Saved games are read with SaveIArchive only; Boost also compiles
// the serialize routines for its own text reader (its export keys cover every archive it
// knows), which never reads a game.
template <class Archive>
LoadedObjects& objects_of(Archive& ar) {
    if constexpr (std::is_same_v<Archive, SaveIArchive>)
        return ar.objects();
    else
        throw std::logic_error("a saved game is read with qvx::SaveIArchive");
}

// The reader: the object read through a pointer is owned by the caller from now on; refused
// when it was not made by this read as T (or is already owned). The writer: nothing.
template <class Archive, class T>
void adopt(Archive& ar, T* object) {
    if constexpr (Archive::is_loading::value) {
        if (object != nullptr && !objects_of(ar).claim(object))
            throw SaveFormatError(std::string("a pointer names no object of its class: ") + typeid(T).name());
    }
}

// The same for a pointer of a base class: the object may be of any of the classes.
template <class Archive, class T>
void adopt(Archive& ar, T* object, std::initializer_list<const std::type_info*> classes) {
    if constexpr (Archive::is_loading::value) {
        if (object != nullptr && !objects_of(ar).claim(object, classes))
            throw SaveFormatError(std::string("a pointer names no object of its class: ") + typeid(T).name());
    }
}

// The reader: checkCount; the writer: nothing.
template <class Archive>
void check_count(Archive& ar, std::uint64_t count, const char* what) {
    if constexpr (std::is_same_v<Archive, SaveIArchive>)
        ar.checkCount(count, what);
}

}  // namespace qvx

BOOST_SERIALIZATION_REGISTER_ARCHIVE(qvx::SaveIArchive)

#endif
