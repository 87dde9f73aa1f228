// A base that gives a class exactly one object, made during static initialisation and alive
// until the process exits:
//
//     class Plains : public Terrain, public zul::HasStaticInstance<Plains> { ... };
//     Terrain& plains = Plains::instance();
//
// T's default constructor must be reachable from this base (public, or befriend the base).
// The object is made on the first call of instance() or, at the latest, while the program's
// static objects are built, whichever comes first; so instance() is safe from other static
// initialisers. It is never destroyed, so it outlives every static object that uses it.
#ifndef ZUL_HAS_STATIC_INSTANCE_H
#define ZUL_HAS_STATIC_INSTANCE_H

namespace zul {

template <class T>
class HasStaticInstance {
public:
    static T& instance() {
        static T* const object = create();
        return *object;
    }

    HasStaticInstance(const HasStaticInstance&) = delete;
    HasStaticInstance& operator=(const HasStaticInstance&) = delete;

protected:
    HasStaticInstance() = default;
    ~HasStaticInstance() = default;

private:
    // Its initialiser makes the object among the static objects of the program.
    struct Maker {
        Maker() { HasStaticInstance::instance(); }
    };

    static T* create() {
        (void)&maker_;  // instantiates maker_, and so its initialiser
        return new T();
    }

    static inline Maker maker_;
};

}  // namespace zul

#endif
