// The saved games' reader archive: Boost's text reader with the checks of outside input. The
// text archive's implementation is instantiated here for it, as Boost does for its own.
#include "world/save_archive.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>

#include "zul/format.h"

namespace boost {
namespace archive {
template class detail::archive_serializer_map<qvx::SaveIArchive>;
template class basic_text_iarchive<qvx::SaveIArchive>;
template class text_iarchive_impl<qvx::SaveIArchive>;
}  // namespace archive
}  // namespace boost

namespace qvx {

// --- SaveIArchive ----------------------------------------------------------------------------

SaveIArchive::SaveIArchive(std::istream& in, MemoryBuffer& buffer, LoadedObjects& objects)
    : Base(in, 0), buffer_(buffer), objects_(objects) {
    init();
}

SaveIArchive::~SaveIArchive() = default;

void SaveIArchive::checkCount(std::uint64_t count, const char* what) const {
    if (count > bytesLeft())
        throw SaveFormatError((zul::Format("%1% of %2% is more than the %3% bytes left") % what % count %
                               bytesLeft())
                                  .str());
}

void SaveIArchive::load(std::string& s) {
    std::size_t size = 0;
    Base::load(size);
    checkCount(size, "a text length");
    // The one blank between the length and the text.
    is.get();
    s.resize(size);
    if (size > 0)
        is.read(&s[0], static_cast<std::streamsize>(size));
    if (!is)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

template <class T>
void SaveIArchive::loadFloat(T& t) {
    std::string token;
    if (!(is >> token))
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
    const char* first = token.data();
    const char* last = first + token.size();
    // "-nan" is a sign and a nan.
    bool negative = false;
    if (first != last && *first == '-' && last - first > 1 && (first[1] == 'n' || first[1] == 'N')) {
        negative = true;
        ++first;
    }
    T value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
    t = negative ? -value : value;
}

void SaveIArchive::load(float& t) { loadFloat(t); }
void SaveIArchive::load(double& t) { loadFloat(t); }

void SaveIArchive::noteClass(ClassInfo info, bool throughPointer) {
    const auto known = classIds_.find(info);
    if (known != classIds_.end()) {
        classes_[known->second].throughPointer = classes_[known->second].throughPointer || throughPointer;
        return;
    }
    classIds_.emplace(info, classes_.size());
    classes_.push_back(KnownClass{info, throughPointer});
}

// The class id of a pointer: null, a class the file has met that can be read through a
// pointer, or (for a pointer of a polymorphic class) the next class, whose name follows.
// Boost itself trusts the id and looks it up.
void SaveIArchive::load_override(boost::archive::class_id_type& t) {
    Base::load_override(t);
    if (pointer_.declared == nullptr)
        return;
    const PendingPointer pointer = pointer_;
    pointer_ = PendingPointer();
    const int id = t;
    if (id == -1)
        return;
    const std::string what = "a pointer of class " + std::to_string(id);
    if (id < 0 || static_cast<std::size_t>(id) > classes_.size())
        throw SaveFormatError(what + ", which the file has not met");
    if (static_cast<std::size_t>(id) == classes_.size()) {
        if (!pointer.polymorphic)
            throw SaveFormatError(what + ", which is not its own class");
        awaitingName_ = true;
        return;
    }
    const KnownClass& known = classes_[static_cast<std::size_t>(id)];
    if (!known.throughPointer &&
        boost::archive::detail::archive_serializer_map<SaveIArchive>::find(*known.info) == nullptr)
        throw SaveFormatError(what + ", which is read only in place");
}

// The name of a pointer's new class: a class of the game's saved classes, not met before.
void SaveIArchive::load_override(boost::archive::class_name_type& t) {
    Base::load_override(t);
    if (!awaitingName_)
        return;
    awaitingName_ = false;
    const boost::serialization::extended_type_info* info = boost::serialization::extended_type_info::find(t.t);
    if (info == nullptr || boost::archive::detail::archive_serializer_map<SaveIArchive>::find(*info) == nullptr)
        throw SaveFormatError(std::string("a pointer of the class named \"") + t.t +
                              "\", which no saved game holds");
    if (classIds_.count(info) != 0)
        throw SaveFormatError(std::string("a pointer of the class named \"") + t.t + "\" as a new class");
    noteClass(info, true);
}

void SaveIArchive::load_override(boost::serialization::collection_size_type& t) {
    Base::load_override(t);
    const std::size_t count = t;
    if (limit_ != static_cast<std::size_t>(-1)) {
        const std::size_t limit = limit_;
        limit_ = static_cast<std::size_t>(-1);
        if (count > limit)
            throw SaveFormatError((zul::Format("%1% %2% (at most %3%)") % count % limitWhat_ % limit).str());
    }
    checkCount(count, "a count");
}

}  // namespace qvx
